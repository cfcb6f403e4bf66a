// What Setup does, file by file, before it does it: the steps in Setup's
// order (per description: the description file, then FW, FWL and PARAM), and
// for the dry run what each copy would find at its destination.
#pragma once

#include "install/InstallRules.h"

#include <cstdint>
#include <string>
#include <vector>

// The values of one loaded description that Setup installs.
struct DescriptionFiles {
  std::string bifFile;  // GetBifFile
  std::string section;
  std::string couplerType;  // GetCouplerType
  std::string fwFile;       // GetFwFile
  std::string fwlFile;      // GetFwlFile
  std::string paramFile;    // GetParamFile
};

// One file Setup installs (empty values give no step).
struct SetupStep {
  std::string bifFile;
  std::string section;
  std::string kind;  // "description", "FW", "FWL" or "PARAM"
  FileCopyPlan plan;
};

std::vector<SetupStep> ListSetupSteps(const std::string& packageDir,
                                      const std::vector<DescriptionFiles>& descriptions,
                                      const std::vector<std::string>& roots);

enum class PlanAction { New, Replace, Identical, Refused };
// "new", "replace", "identical", "refused".
const char* PlanActionName(PlanAction action);

// One copy of the dry run: one file into one root.
struct PlannedCopy {
  const SetupStep* step = nullptr;
  std::string root;
  std::string destination;  // "" when refused
  std::int64_t size = -1;   // the source's size; -1 when it cannot be read
  PlanAction action = PlanAction::New;
  std::string reason;  // why it is refused
};

// For each step and each root, in Setup's order. A destination that an
// earlier step of the same run fills counts as filled by it. Only looks.
// The steps must outlive the result.
std::vector<PlannedCopy> PlanSetup(const std::vector<SetupStep>& steps,
                                   const std::vector<std::string>& roots);
