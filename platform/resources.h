// The executable's own resources.
#pragma once

#include <string>

// A string-table entry converted to the ANSI code page; false when missing.
bool LoadResString(unsigned id, std::string& text);
