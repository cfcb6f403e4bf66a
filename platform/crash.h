// How the program ends when something goes wrong that none of its code
// handles: a fault (an access violation inside a system function, say), a
// C++ exception that nothing catches, std::terminate or abort. It then ends
// with kExitCrashed, never with 0 or another of its own exit codes, after
// one line on standard error and, when a log is registered, in the log, so
// that a crashed run can never be taken for one that went well.
#pragma once

#include <string>

// The exit code of a crashed run (70: an internal software error, in the
// numbering in which 64 means bad usage).
constexpr int kExitCrashed = 70;

// Installs the handlers; called once by the program's entry point, before
// anything else runs (test programs keep the handlers of their own tools).
void InstallCrashHandlers();

// The file that gets the crash line, appended ("" for none). The unattended
// mode registers its log as soon as it has opened it. The file is opened
// here, once, so that a crash needs no more than a write.
void SetCrashLog(const std::string& path);

// The line a crash writes, for a cause such as "access violation
// (exception 0xC0000005 at 0x0000000140001234)".
std::string CrashLine(const std::string& cause);
