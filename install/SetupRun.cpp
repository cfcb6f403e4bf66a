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
    for (const std::string& destination : plan.destinations) {
      RootCopy copy;
      copy.destination = destination;
      if (const InstallRefusal refusal = CheckDestination(destination);
          refusal != InstallRefusal::None) {
        copy.result = CopyResult::Refused;
        copy.reason = DescribeRefusal(refusal);
      } else {
        ReplaceResult replaced = m_replacer.Replace(plan.source, destination);
        copy.result = replaced.Succeeded() ? CopyResult::Installed : CopyResult::Failed;
        copy.reason = std::move(replaced.reason);
        copy.shellFailed = replaced.shellFailed;
        copy.unchanged = replaced.unchanged;
      }
      if (copy.result != CopyResult::Installed && outcome.result == CopyResult::Installed) {
        outcome.result = copy.result;
        outcome.reason = destination + ": " + copy.reason;
      }
      outcome.copies.push_back(std::move(copy));
    }
  }
  Record(plan.rowName, outcome.result, outcome.reason);
  return outcome;
}

void CSetupRun::Record(const std::string& name, CopyResult result, const std::string& reason) {
  const auto [found, added] = m_verdictIndex.emplace(AsciiUpper(name), m_verdicts.size());
  if (added) {
    m_verdicts.push_back({name, result, reason});
    return;
  }
  FileVerdict& verdict = m_verdicts[found->second];
  if (verdict.result == CopyResult::Installed && result != CopyResult::Installed) {
    verdict.result = result;
    verdict.reason = reason;
  }
}

const FileVerdict* CSetupRun::Verdict(const std::string& name) const {
  const auto found = m_verdictIndex.find(AsciiUpper(name));
  return found == m_verdictIndex.end() ? nullptr : &m_verdicts[found->second];
}
