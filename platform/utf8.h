// UTF-8 read the way the platform's MultiByteToWideChar(CP_UTF8) reads it, bad
// input included: the profile functions decode a file that starts with a
// UTF-8 byte-order mark this way, so both the portable profile reader and the
// description check use it to see the names and values the platform sees.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What NextUtf8Character gives for a sequence that is invalid, overlong or cut
// off: the platform puts one U+FFFD in its place.
constexpr std::uint32_t kInvalidUtf8 = 0xFFFFFFFFu;

// The character at pos, which is moved past the bytes it takes (as many as
// the platform takes for it, also when it is invalid; a sequence cut off by
// end swallows the rest). pos must be before end.
std::uint32_t NextUtf8Character(const unsigned char*& pos, const unsigned char* end);

// The whole text as UTF-16: a character above U+FFFF becomes a surrogate
// pair, an invalid sequence one U+FFFD.
std::u16string DecodeUtf8(const char* data, std::size_t size);
