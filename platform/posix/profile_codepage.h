// Text conversions of the profile reader. Profile files are single-byte text in
// the ANSI code page (1252); a file that starts with a UTF-8 or UTF-16
// byte-order mark is read as Unicode instead, and its names and values come
// back converted to the ANSI code page the way the platform converts them.
// (UTF-8 is decoded by platform/utf8.h.)
#pragma once

#include <cstddef>
#include <string>

namespace profile {

// MultiByteToWideChar(1252) of one byte: every byte has its own character.
char16_t AnsiToUnicode(unsigned char byte);

// WideCharToMultiByte(1252) of one UTF-16 unit: the byte of the character, its
// closest Latin look-alike where the code page has a "best fit", else '?'.
// Each half of a surrogate pair becomes its own '?'.
char UnicodeToAnsi(char16_t unit);

}  // namespace profile
