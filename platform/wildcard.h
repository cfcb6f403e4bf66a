// The file search's wildcard match: '*' any run of characters, '?' exactly
// one, every other character itself without regard to ASCII letter case.
// "*.*" matches every name, with or without a dot, as on the platform.
#pragma once

#include <string>

bool WildcardMatch(const std::string& pattern, const std::string& name);
