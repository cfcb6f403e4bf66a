// What Setup does, file by file, before it does it: the steps in Setup's
// order (per description: the description file, then FW, FWL and PARAM), and
// for the dry run what each copy would find at its destination.
#pragma once

#include "install/InstallRules.h"

#include <cstdint>
#include <optional>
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

// Which file of a description a step installs.
enum class StepKind { Description, Fw, Fwl, Param };
// "description", "FW", "FWL", "PARAM".
const char* StepKindName(StepKind kind);

// One file Setup installs (empty values give no step).
struct SetupStep {
  std::string bifFile;  // the description it comes from ("" when not known)
  std::string section;
  StepKind kind = StepKind::Fw;
  FileCopyPlan plan;
};

// The step for the description file itself; nullopt for an empty path.
std::optional<SetupStep> MakeBifFileStep(const std::string& packageDir, const std::string& bifFile,
                                         const std::string& couplerType,
                                         const std::vector<std::string>& roots,
                                         const std::string& section = {});
// The step for a value of FW, FWL or PARAM; nullopt for an empty value.
std::optional<SetupStep> MakeFileStep(const std::string& packageDir, const std::string& relPath,
                                      const std::vector<std::string>& roots, StepKind kind,
                                      const std::string& bifFile = {},
                                      const std::string& section = {});

std::vector<SetupStep> ListSetupSteps(const std::string& packageDir,
                                      const std::vector<DescriptionFiles>& descriptions,
                                      const std::vector<std::string>& roots);

enum class PlanAction { New, Replace, Identical, Refused, Blocked };
// "new", "replace", "identical", "refused", "blocked".
const char* PlanActionName(PlanAction action);

// One copy of the dry run: one file into one root.
struct PlannedCopy {
  SetupStep step;
  std::string root;
  std::string destination;  // "" when the step is refused
  std::int64_t size = -1;   // the source's size; -1 when it cannot be read
  PlanAction action = PlanAction::New;
  std::string reason;  // why it is refused or blocked
};

// For each step and each root, in Setup's order. A destination that an
// earlier step of the same run fills counts as filled by it. Only looks.
std::vector<PlannedCopy> PlanSetup(const std::vector<SetupStep>& steps,
                                   const std::vector<std::string>& roots);
