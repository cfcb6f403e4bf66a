// /S: the wizard's discovery, scan, load and Setup with no window and no
// message box, for every installed update tool; a line per file on the
// console and in the log; the exit code tells how it went.
#pragma once

#include <string>

struct UnattendedOptions {
  std::string strLogPath;    // "" for %TEMP%\Tolvane-YYYYMMDD-HHMMSS.log
  bool bLaunchTool = false;  // /LAUNCH: start the update tool as Finish does
  bool bNoRollback = false;  // /NOROLLBACK: keep what did succeed, file by file
};

int RunUnattended(const UnattendedOptions& options);
