// --inspect FOLDER: how the wizard reads a package, as one JSON document.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Scans folder as the wizard scans its package folder, loads every
// description and returns the JSON report (UTF-8): the scan, every section,
// then the Setup plan into the installed update tools' roots ("plan") and
// what the package linter found ("problems").
std::string BuildInspectReport(const std::string& folder);
// The same with the firmware roots given; problemCount receives how many
// problems the linter found.
std::string BuildInspectReport(const std::string& folder, const std::vector<std::string>& roots,
                               std::size_t* problemCount = nullptr);

// Prints the report to standard output and returns 0; a folder that does not
// exist gives one line on standard error and 5. With strict, problems give 6.
int RunInspect(const std::string& folder, bool strict = false);
