/*
 * Copies one source to each destination of a plan through the shell. A copy counts only if the
 * shell reports success and the copy then compares identical to the source.
 */
#include "install/FileInstaller.h"

#include "kit/FileSystem.h"

std::string CopyOutcome::Reason() const {
  // A copy that never happened keeps its default check, so this gives the shell's failure rather
  // than a misleading check.
  if (!copied) return "the copy failed";
  return DescribeCopyCheck(check);
}

std::vector<CopyOutcome> CarryOutPlan(const FileCopyPlan& plan, ShellCopyMode mode) {
  std::vector<CopyOutcome> outcomes;
  // A refused plan yields no outcomes, which AllSucceeded reports as failure.
  if (plan.refusal != InstallRefusal::None) return outcomes;
  for (const std::string& destination : plan.destinations) {
    CopyOutcome outcome;
    outcome.destination = destination;
    outcome.copied = ShellCopyFiles(plan.source, destination, mode).Succeeded();
    // A copy the shell calls done still counts only once it matches its source.
    if (outcome.copied) outcome.check = CompareFiles(plan.source, destination);
    outcomes.push_back(outcome);
  }
  return outcomes;
}

bool AllSucceeded(const std::vector<CopyOutcome>& outcomes) {
  if (outcomes.empty()) return false;
  for (const CopyOutcome& outcome : outcomes) {
    if (!outcome.Succeeded()) return false;
  }
  return true;
}
