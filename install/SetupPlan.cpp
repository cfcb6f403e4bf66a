/*
 * Turns loaded descriptions into Setup's ordered steps and predicts, without writing anything,
 * what each copy would meet in each firmware root. ListSetupSteps builds up to four steps per
 * description through MakeBifFileStep and MakeFileStep, and drops those whose plan comes back
 * empty. PlanSetup then walks steps and roots in that same order and classifies each copy. It
 * checks refusals and blockages first, and it remembers which source this run would already have
 * put at each destination, so later steps are judged against that rather than against the disk.
 */
#include "install/SetupPlan.h"

#include "install/CopyCheck.h"
#include "install/FileReplacer.h"
#include "kit/mbstring.h"
#include "platform/file_io.h"
#include "platform/files.h"

#include <map>

namespace {

// Returns -1 when the file cannot be opened, and PlannedCopy.size keeps that -1 as its unreadable
// value.
std::int64_t FileSize(const std::string& path) {
  CFileReader file;
  if (!file.Open(path)) return -1;
  return file.Size();
}

// A missing destination is New. Otherwise a byte comparison decides, and any CompareFiles result
// other than Identical counts as Replace.
PlanAction ActionAgainst(const std::string& source, const std::string& destination) {
  if (!PathExists(destination)) return PlanAction::New;
  return CompareFiles(source, destination) == CopyCheck::Identical ? PlanAction::Identical
                                                                   : PlanAction::Replace;
}

}  // namespace

const char* StepKindName(StepKind kind) {
  switch (kind) {
    case StepKind::Description:
      return "description";
    case StepKind::Fw:
      return "FW";
    case StepKind::Fwl:
      return "FWL";
    case StepKind::Param:
      return "PARAM";
  }
  // Reached only for a value outside the enum, which gets an empty name.
  return "";
}

std::optional<SetupStep> MakeBifFileStep(const std::string& packageDir, const std::string& bifFile,
                                         const std::string& couplerType,
                                         const std::vector<std::string>& roots,
                                         const std::string& section) {
  std::optional<FileCopyPlan> plan = PlanInstallBifFile(packageDir, bifFile, couplerType, roots);
  if (!plan) return std::nullopt;
  return SetupStep{bifFile, section, StepKind::Description, std::move(*plan)};
}

std::optional<SetupStep> MakeFileStep(const std::string& packageDir, const std::string& relPath,
                                      const std::vector<std::string>& roots, StepKind kind,
                                      const std::string& bifFile, const std::string& section) {
  std::optional<FileCopyPlan> plan = PlanInstallFile(packageDir, relPath, roots);
  if (!plan) return std::nullopt;
  return SetupStep{bifFile, section, kind, std::move(*plan)};
}

std::vector<SetupStep> ListSetupSteps(const std::string& packageDir,
                                      const std::vector<DescriptionFiles>& descriptions,
                                      const std::vector<std::string>& roots) {
  std::vector<SetupStep> steps;
  for (const DescriptionFiles& d : descriptions) {
    // The candidates are built in Setup's order (description file, FW, FWL, PARAM) and empty ones
    // are skipped, so each description yields zero to four steps.
    for (const std::optional<SetupStep>& step :
         {MakeBifFileStep(packageDir, d.bifFile, d.couplerType, roots, d.section),
          MakeFileStep(packageDir, d.fwFile, roots, StepKind::Fw, d.bifFile, d.section),
          MakeFileStep(packageDir, d.fwlFile, roots, StepKind::Fwl, d.bifFile, d.section),
          MakeFileStep(packageDir, d.paramFile, roots, StepKind::Param, d.bifFile, d.section)}) {
      if (step) steps.push_back(*step);
    }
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
    case PlanAction::Blocked:
      return "blocked";
  }
  return "";
}

std::vector<PlannedCopy> PlanSetup(const std::vector<SetupStep>& steps,
                                   const std::vector<std::string>& roots) {
  std::vector<PlannedCopy> copies;
  std::map<std::string, std::string> filledBy;  // destination key -> source
  for (const SetupStep& step : steps) {
    // Read once per step and shared by every root's row, because the source does not depend on the
    // root.
    const std::int64_t size = FileSize(step.plan.source);
    for (std::size_t i = 0; i < roots.size(); ++i) {
      PlannedCopy copy;
      copy.step = step;
      copy.root = roots[i];
      copy.size = size;
      // A refusal of the whole step gives one Refused row per root, each with an empty
      // destination.
      if (step.plan.refusal != InstallRefusal::None) {
        copy.action = PlanAction::Refused;
        copy.reason = DescribeRefusal(step.plan.refusal);
        copies.push_back(copy);
        continue;
      }
      copy.destination = step.plan.destinations[i];
      if (const InstallRefusal refusal = CheckDestination(copy.destination);
          refusal != InstallRefusal::None) {
        copy.action = PlanAction::Refused;
        copy.reason = DescribeRefusal(refusal);
        copies.push_back(copy);
        continue;
      }
      // Refused and blocked copies continue before filledBy is touched, so they never count as
      // filling their destination for later steps.
      if (std::string blocked = DestinationBlockage(copy.destination); !blocked.empty()) {
        copy.action = PlanAction::Blocked;
        copy.reason = std::move(blocked);
        copies.push_back(copy);
        continue;
      }
      // Upper-cased so that destinations differing only in ASCII letter case count as one file.
      const std::string key = AsciiUpper(copy.destination);
      const auto earlier = filledBy.find(key);
      if (earlier == filledBy.end()) {
        copy.action = ActionAgainst(step.plan.source, copy.destination);
      } else {
        // What an earlier copy of this run leaves there, not what is there now.
        const bool same = earlier->second == step.plan.source ||
                          CompareFiles(earlier->second, step.plan.source) == CopyCheck::Identical;
        // Example: two descriptions name the same FW file for one root. The first copy is judged
        // on disk; the second finds the same source path in filledBy and is Identical without
        // reading either file.
        copy.action = same ? PlanAction::Identical : PlanAction::Replace;
      }
      // Overwritten on each hit, so the next step at this destination is compared with the latest
      // source.
      filledBy[key] = step.plan.source;
      copies.push_back(copy);
    }
  }
  return copies;
}
