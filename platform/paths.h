// Paths given on the command line: whether they stand on their own, and the
// one full form of a path that two spellings of the same place share.
#pragma once

#include <string>

// True for a path that names the same place whatever the current folder and
// drive: "X:\..." or "\\server\share\..." ('/' also counts as a separator);
// the portable backend also takes a host path beginning with '/' or '\'.
bool IsAbsolutePath(const std::string& path);

// The path made absolute with "." and ".." resolved (GetFullPathNameA), in
// its long form where it exists (GetLongPathNameA), without a trailing
// separator unless it is a drive's root; the path unchanged when the system
// cannot make it full.
std::string FullPath(const std::string& path);
