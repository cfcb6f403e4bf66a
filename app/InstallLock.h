// One install at a time: two runs that copied into the same firmware roots
// at once would each report the other's half-made folders and temporary
// files as failures. The second run waits for the first, a bounded time.
#pragma once

#include "platform/named_lock.h"

constexpr const char* kInstallLockName = "Tolvane.Install";
// Long enough for a first run of a large package (100 files of 10 MB take a
// few seconds under Wine), short against a fleet tool's own time limit
// (commonly an hour) and its retry after 1618.
constexpr unsigned kDefaultLockWaitSeconds = 60;

struct InstallLockOutcome {
  CNamedLock::Result result = CNamedLock::Result::Failed;
  bool waited = false;  // another run held it when this one came
  double waitedSeconds = 0;
};

// Takes the install lock into lock, waiting up to waitSeconds when another
// run holds it; while it waits, standard error says so.
InstallLockOutcome TakeInstallLock(CNamedLock& lock, unsigned waitSeconds);
