// Carrying out one file's copy plan: the shell's copy to every destination,
// then a check of each copy against its source.
#pragma once

#include "install/CopyCheck.h"
#include "install/InstallRules.h"
#include "platform/files.h"

#include <string>
#include <vector>

struct CopyOutcome {
  std::string destination;
  bool copied = false;  // the shell reported success
  CopyCheck check = CopyCheck::DestinationUnreadable;
  bool Succeeded() const { return copied && check == CopyCheck::Identical; }
  std::string Reason() const;  // "" when it succeeded
};

// One outcome per destination, in order. Nothing is done for a refused plan.
std::vector<CopyOutcome> CarryOutPlan(const FileCopyPlan& plan, ShellCopyMode mode);

// True when there was at least one destination and every copy succeeded.
bool AllSucceeded(const std::vector<CopyOutcome>& outcomes);
