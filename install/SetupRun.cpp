/*
 * Carries out Setup's steps and keeps a verdict per file over the whole run. InstallBifFile and
 * InstallFile build a step from the package folder and roots given at construction. CarryOut then
 * copies the step into every allowed root through the one CFileReplacer and yields a StepOutcome
 * with a RootCopy per destination. Each outcome, and each refusal from RefuseDescriptionFile,
 * passes its row name and result to Record, whose verdicts only get worse.
 */
#include "install/SetupRun.h"

#include "kit/mbstring.h"

const char* CopyResultName(CopyResult result) {
  switch (result) {
    case CopyResult::Installed:
      return "installed";
    case CopyResult::Failed:
      return "failed";
    case CopyResult::Refused:
      return "refused";
  }
  return "";
}

CSetupRun::CSetupRun(std::string packageDir, std::vector<std::string> roots, CopyMethod method)
    : m_packageDir(std::move(packageDir)), m_roots(std::move(roots)), m_replacer(method) {}

std::optional<StepOutcome> CSetupRun::InstallBifFile(const std::string& bifFile,
                                                     const std::string& couplerType,
                                                     const std::string& section) {
  std::optional<SetupStep> step =
      MakeBifFileStep(m_packageDir, bifFile, couplerType, m_roots, section);
  if (!step) return std::nullopt;
  // A nullopt step (empty path) skips CarryOut, so nothing is recorded for it.
  return CarryOut(std::move(*step));
}

std::optional<StepOutcome> CSetupRun::InstallFile(const std::string& relPath, StepKind kind,
                                                  const std::string& bifFile,
                                                  const std::string& section) {
  std::optional<SetupStep> step =
      MakeFileStep(m_packageDir, relPath, m_roots, kind, bifFile, section);
  if (!step) return std::nullopt;
  return CarryOut(std::move(*step));
}

// Each step is carried out even after an earlier one failed, and empty values drop out.
std::vector<StepOutcome> CSetupRun::InstallDescription(const DescriptionFiles& d) {
  std::vector<StepOutcome> outcomes;
  const auto add = [&outcomes](std::optional<StepOutcome> outcome) {
    if (outcome) outcomes.push_back(std::move(*outcome));
  };
  add(InstallBifFile(d.bifFile, d.couplerType, d.section));
  add(InstallFile(d.fwFile, StepKind::Fw, d.bifFile, d.section));
  add(InstallFile(d.fwlFile, StepKind::Fwl, d.bifFile, d.section));
  add(InstallFile(d.paramFile, StepKind::Param, d.bifFile, d.section));
  return outcomes;
}

StepOutcome CSetupRun::RefuseDescriptionFile(const std::string& bifFile,
                                             const std::string& reason) {
  StepOutcome outcome;
  outcome.step.bifFile = bifFile;
  outcome.step.kind = StepKind::Description;
  // No plan is built, so the row name comes from the given path's file name, and the outcome holds
  // no copies.
  outcome.step.plan.rowName = FileNameOf(bifFile);
  outcome.step.plan.source = bifFile;
  outcome.result = CopyResult::Refused;
  outcome.reason = reason;
  Record(outcome.step.plan.rowName, outcome.result, outcome.reason);
  return outcome;
}

StepOutcome CSetupRun::CarryOut(SetupStep step) {
  StepOutcome outcome;
  outcome.step = std::move(step);
  const FileCopyPlan& plan = outcome.step.plan;
  if (plan.refusal != InstallRefusal::None) {
    outcome.result = CopyResult::Refused;
    outcome.reason = DescribeRefusal(plan.refusal);
  } else if (plan.destinations.empty()) {
    outcome.result = CopyResult::Failed;
    outcome.reason = "no firmware update tool is installed to receive it";
  } else {
    // Every root's copy that may be made is made in one go, so that the
    // source is read once for all of them.
    std::vector<RootCopy> copies(plan.destinations.size());
    // Destinations refused here stay out of allowed and keep their Refused result. The rest are
    // handed to the replacer together.
    std::vector<std::string> allowed;
    for (std::size_t i = 0; i < plan.destinations.size(); ++i) {
      copies[i].destination = plan.destinations[i];
      if (const InstallRefusal refusal = CheckDestination(plan.destinations[i]);
          refusal != InstallRefusal::None) {
        copies[i].result = CopyResult::Refused;
        copies[i].reason = DescribeRefusal(refusal);
      } else {
        allowed.push_back(plan.destinations[i]);
      }
    }
    std::vector<ReplaceResult> replaced = m_replacer.ReplaceEach(plan.source, allowed);
    std::size_t next = 0;
    // Relies on ReplaceEach giving one result per allowed destination, in the order given, so that
    // next moves in step with the copies that were not refused.
    for (RootCopy& copy : copies) {
      if (copy.result != CopyResult::Refused) {
        ReplaceResult& result = replaced[next++];
        copy.result = result.Succeeded() ? CopyResult::Installed : CopyResult::Failed;
        copy.reason = std::move(result.reason);
        copy.shellFailed = result.shellFailed;
        copy.unchanged = result.unchanged;
      }
      // Only the first copy that is not installed sets the step's result and its
      // destination-prefixed reason; later failures stay only in copies.
      if (copy.result != CopyResult::Installed && outcome.result == CopyResult::Installed) {
        outcome.result = copy.result;
        outcome.reason = copy.destination + ": " + copy.reason;
      }
      outcome.copies.push_back(std::move(copy));
    }
  }
  Record(plan.rowName, outcome.result, outcome.reason);
  return outcome;
}

void CSetupRun::Record(const std::string& name, CopyResult result, const std::string& reason) {
  // emplace leaves an existing index in place, so added tells whether the name, ignoring ASCII
  // case, is new.
  const auto [found, added] = m_verdictIndex.emplace(AsciiUpper(name), m_verdicts.size());
  if (added) {
    m_verdicts.push_back({name, result, reason});
    return;
  }
  FileVerdict& verdict = m_verdicts[found->second];
  // Example: Installed then Failed becomes Failed. Failed then Installed stays Failed. Refused
  // then Failed keeps the first Refused and its reason.
  if (verdict.result == CopyResult::Installed && result != CopyResult::Installed) {
    verdict.result = result;
    verdict.reason = reason;
  }
}

const FileVerdict* CSetupRun::Verdict(const std::string& name) const {
  const auto found = m_verdictIndex.find(AsciiUpper(name));
  // The pointer is into m_verdicts, which grows when Record meets a new name.
  return found == m_verdictIndex.end() ? nullptr : &m_verdicts[found->second];
}
