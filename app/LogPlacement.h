// Where the unattended log may go: never onto a file of the package (a log
// that replaced a description would destroy what it reports on), and, for
// the default name, never onto the log of an earlier run of the same second.
#pragma once

#include <string>

// True when path names something inside folder or below it, however either
// is spelt (relative, "..", '/' or '\', letter case, a short name).
bool IsInsideFolder(const std::string& path, const std::string& folder);

// path when nothing has that name yet, else the first free one of
// "<path without .log>-2.log", "-3.log", ...
std::string FreeLogPath(const std::string& path);
