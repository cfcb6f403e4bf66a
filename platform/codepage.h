// The ANSI code page's double-byte lead bytes (IsDBCSLeadByte), so that a
// search for a separator never stops on a trail byte.
#pragma once

#include <string>

bool IsAnsiLeadByte(unsigned char byte);

// Converts text of the ANSI code page to UTF-8 (for JSON output).
std::string AnsiToUtf8(const std::string& ansi);
