// Planting symbolic links the way a hostile user would, for tests that must
// show that the installer never follows one. On the portable backend a POSIX
// link; under Wine a link of the host's file system (Wine has none of its
// own), made by the host's ln; on Windows a Windows symbolic link.
#pragma once

#include <string>

// Makes a symbolic link at linkPath that points at target (both in the
// program's form, '\' separators). The target need not exist. False when the
// link cannot be made here.
bool PlantSymbolicLink(const std::string& target, const std::string& linkPath);

// True when path itself is a symbolic link (not what it points at).
bool IsSymbolicLink(const std::string& path);
