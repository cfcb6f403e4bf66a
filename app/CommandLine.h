// The command line beyond the wizard: package inspection and, later, the
// unattended modes. Options are accepted as --name and /NAME.
#pragma once

#include <string>
#include <vector>

// Exit codes of the command line.
constexpr int kExitOk = 0;
constexpr int kExitUsage = 64;

// Runs the command the arguments name; returns the process exit code.
int RunCommandLine(const std::vector<std::string>& args);
