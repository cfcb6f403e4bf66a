#include "install/SetupPlan.h"

#include "install/CopyCheck.h"
#include "platform/file_io.h"
#include "platform/files.h"

#include <map>

namespace {

void AddStep(std::vector<SetupStep>& steps, const DescriptionFiles& description, const char* kind,
             bool planned, FileCopyPlan& plan) {
  if (!planned) return;
  steps.push_back({description.bifFile, description.section, kind, std::move(plan)});
}

std::int64_t FileSize(const std::string& path) {
  CFileReader file;
  if (!file.Open(path)) return -1;
  return file.Size();
}

// The platform's paths ignore ASCII letter case.
std::string PathKey(std::string path) {
  for (char& ch : path)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return path;
}

PlanAction ActionAgainst(const std::string& source, const std::string& destination) {
  if (!PathExists(destination)) return PlanAction::New;
  return CompareFiles(source, destination) == CopyCheck::Identical ? PlanAction::Identical
                                                                   : PlanAction::Replace;
}

}  // namespace

std::vector<SetupStep> ListSetupSteps(const std::string& packageDir,
                                      const std::vector<DescriptionFiles>& descriptions,
                                      const std::vector<std::string>& roots) {
  std::vector<SetupStep> steps;
  for (const DescriptionFiles& description : descriptions) {
    FileCopyPlan plan;
    AddStep(
        steps, description, "description",
        PlanInstallBifFile(packageDir, description.bifFile, description.couplerType, roots, plan),
        plan);
    AddStep(steps, description, "FW", PlanInstallFile(packageDir, description.fwFile, roots, plan),
            plan);
    AddStep(steps, description, "FWL",
            PlanInstallFile(packageDir, description.fwlFile, roots, plan), plan);
    AddStep(steps, description, "PARAM",
            PlanInstallFile(packageDir, description.paramFile, roots, plan), plan);
  }
  return steps;
}

const char* PlanActionName(PlanAction action) {
  switch (action) {
    case PlanAction::New:
      return "new";
    case PlanAction::Replace:
      return "replace";
    case PlanAction::Identical:
      return "identical";
    case PlanAction::Refused:
      return "refused";
  }
  return "";
}

std::vector<PlannedCopy> PlanSetup(const std::vector<SetupStep>& steps,
                                   const std::vector<std::string>& roots) {
  std::vector<PlannedCopy> copies;
  std::map<std::string, std::string> filledBy;  // destination key -> source
  for (const SetupStep& step : steps) {
    const std::int64_t size = FileSize(step.plan.source);
    for (std::size_t i = 0; i < roots.size(); ++i) {
      PlannedCopy copy;
      copy.step = &step;
      copy.root = roots[i];
      copy.size = size;
      if (step.plan.refusal != InstallRefusal::None) {
        copy.action = PlanAction::Refused;
        copy.reason = DescribeRefusal(step.plan.refusal);
        copies.push_back(copy);
        continue;
      }
      copy.destination = step.plan.destinations[i];
      const std::string key = PathKey(copy.destination);
      const auto earlier = filledBy.find(key);
      if (earlier == filledBy.end()) {
        copy.action = ActionAgainst(step.plan.source, copy.destination);
      } else {
        // What an earlier copy of this run leaves there, not what is there now.
        const bool same = earlier->second == step.plan.source ||
                          CompareFiles(earlier->second, step.plan.source) == CopyCheck::Identical;
        copy.action = same ? PlanAction::Identical : PlanAction::Replace;
      }
      filledBy[key] = step.plan.source;
      copies.push_back(copy);
    }
  }
  return copies;
}
