// Paths as the program names them ('\' separators, perhaps a drive "X:"),
// made absolute the way the platform's GetFullPathNameA does.
#pragma once

#include <string>

// The folder made absolute against the current folder: separators become
// one '\', "." and ".." are resolved, a drive given stays in front. The
// root is "\" (or "X:\").
std::string MakeAbsoluteAppPath(const std::string& folder);
