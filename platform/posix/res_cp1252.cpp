// Unicode to code page 1252, the ANSI code page the installer's texts are
// shown in. 0x00-0x7F and 0xA0-0xFF are the same in both; 0x80-0x9F hold the
// typographic characters below, and the five unassigned bytes map to the C1
// controls of the same value, as the platform's table does.
#include "platform/posix/res_reader.h"

#include <cstdint>

namespace resdata {
namespace {

constexpr char16_t kHighHalf[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char ToAnsi(char16_t unit) {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<char>(unit);
  for (unsigned i = 0; i < 32; ++i)
    if (kHighHalf[i] == unit) return static_cast<char>(0x80 + i);
  return '?';
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string Utf16ToAnsi(const std::u16string& text) {
  std::string ansi;
  ansi.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A character beyond the basic plane is one character, so one '?'.
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ++i;
    ansi.push_back(ToAnsi(text[i]));
  }
  return ansi;
}

}  // namespace resdata
