// --plan: what Setup would do, file by file and root by root, without doing
// it; as text or as JSON. The same entries are the "plan" of --inspect.
#pragma once

#include "app/Json.h"
#include "app/ReportJson.h"
#include "install/SetupPlan.h"

#include <string>
#include <vector>

// The entries as one JSON array value, the package's files relative to its folder.
void WritePlanJson(JsonWriter& json, const CPackagePaths& paths,
                   const std::vector<PlannedCopy>& copies);

// One line per copy and a summary line.
std::string FormatPlanText(const std::string& packageDir, const std::vector<std::string>& roots,
                           const std::vector<PlannedCopy>& copies);

// Plans Setup for the package in folder into the installed tools' roots (or
// into givenRoots, when there are any, without reading the registry) and
// prints it. 0 when printed, 2 without a root, 3 when there is nothing to
// install, 5 when the folder cannot be read.
int RunPlan(const std::string& folder, bool asJson,
            const std::vector<std::string>& givenRoots = {});
