// /S: the wizard's discovery, scan, load and Setup with no window and no
// message box, for every installed update tool; a line per file on the
// console and in the log; the exit code tells how it went.
#pragma once

#include "app/InstallLock.h"

#include <string>
#include <vector>

struct UnattendedOptions {
  std::string strLogPath;              // "" for %TEMP%\Tolvane-YYYYMMDD-HHMMSS.log
  bool bLaunchTool = false;            // /LAUNCH: start the update tool as Finish does
  bool bNoRollback = false;            // /NOROLLBACK: keep what did succeed, file by file
  bool bQuick = false;  // /QUICK: trust the receipts' stamps instead of reading installed files
  std::string strPackageDir;           // /SOURCE; "" for %TEMP%\FWSetup
  std::vector<std::string> astrRoots;  // /ROOT: instead of the update tools' roots
  unsigned nLockWaitSeconds = kDefaultLockWaitSeconds;  // /LOCKTIMEOUT
  bool bJsonLines = false;                              // /LOGFORMAT=jsonl
};

int RunUnattended(const UnattendedOptions& options);
