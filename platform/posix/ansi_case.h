// Letter case in the ANSI code page (1252), for the comparisons that the
// platform's controls make without regard to case (the list view's sort and
// its exact-text search).
#pragma once

#include <string>

// The lower-case form of a code page 1252 character (A-Z, the accented
// capitals 0xC0-0xDE but 0xD7, and the four capitals of 0x8A-0x9F).
unsigned char AnsiToLower(unsigned char ch);

// <0, 0, >0 as a compares with b, both taken in lower case, byte by byte.
int AnsiCompareNoCase(const std::string& a, const std::string& b);
