// The ANSI code page's double-byte lead bytes (IsDBCSLeadByte), so that a
// search for a separator never stops on a trail byte.
#pragma once

#include <optional>
#include <string>

bool IsAnsiLeadByte(unsigned char byte);

// Converts text of the ANSI code page to UTF-8 (for JSON output).
std::string AnsiToUtf8(const std::string& ansi);

// Converts UTF-8 back to the ANSI code page (for paths read from JSON);
// nullopt when the text is not valid UTF-8 or holds a character that the code
// page cannot hold (a best fit would name another file).
std::optional<std::string> Utf8ToAnsi(const std::string& utf8);
