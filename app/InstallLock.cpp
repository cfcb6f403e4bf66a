/*
 * Takes the install lock, first without waiting. Only when another run holds it and a wait is
 * allowed does it announce the wait and try again with a timeout.
 */
#include "app/InstallLock.h"

#include "platform/console.h"

#include <chrono>

InstallLockOutcome TakeInstallLock(CNamedLock& lock, unsigned waitSeconds) {
  InstallLockOutcome outcome;
  outcome.result = lock.Acquire(kInstallLockName, 0);
  if (outcome.result != CNamedLock::Result::Busy || waitSeconds == 0) return outcome;
  outcome.waited = true;
  WriteStderr("Tolvane: another Tolvane install is running; waiting up to " +
              std::to_string(waitSeconds) + " s for it to finish\n");
  const auto start = std::chrono::steady_clock::now();
  // Seconds to milliseconds: 60 gives 60000.
  outcome.result = lock.Acquire(kInstallLockName, waitSeconds * 1000);
  outcome.waitedSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return outcome;
}
