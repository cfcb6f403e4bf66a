// The command line beyond the wizard: unattended installs, the dry-run plan
// and package inspection. Options are accepted as --name and /NAME (any
// letter case after '/'); values as "--name VALUE", "--name=VALUE",
// "/NAME=VALUE" or "/NAME VALUE".
#pragma once

#include <string>
#include <vector>

// Exit codes of the command line (the README's table).
constexpr int kExitOk = 0;                // everything was installed and verified / printed
constexpr int kExitFilesFailed = 1;       // some files failed or were refused
constexpr int kExitNoUpdateTool = 2;      // no update tool installed
constexpr int kExitNothingToInstall = 3;  // no package folder, no description or no section
constexpr int kExitLogFailed = 4;         // the log cannot be written
constexpr int kExitFolderUnreadable = 5;  // --inspect / --plan: the folder cannot be read
constexpr int kExitProblemsFound = 6;     // --inspect --strict: the linter found problems
constexpr int kExitLaunchFailed = 7;      // --launch: no update tool could be started
constexpr int kExitNotInstalled = 8;      // --verify: a file is missing or different
constexpr int kExitUsage = 64;            // bad usage
// Another Tolvane install held the lock for the whole wait: retry later
// (the number msiexec gives for ERROR_INSTALL_ALREADY_RUNNING).
constexpr int kExitBusy = 1618;

// Runs the command the arguments name; returns the process exit code.
int RunCommandLine(const std::vector<std::string>& args);
