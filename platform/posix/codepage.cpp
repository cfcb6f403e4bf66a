// The ANSI code page of the portable backend is 1252, a single-byte code
// page: no byte leads a double-byte character. The five bytes that 1252
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 control
// characters of the same value, as the platform's conversion makes them.
#include "platform/codepage.h"

#include <cstdint>

namespace {

// 0x80-0x9F; the rest of the code page is Latin-1.
constexpr std::uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

bool IsAnsiLeadByte(unsigned char) { return false; }

std::string AnsiToUtf8(const std::string& ansi) {
  std::string utf8;
  utf8.reserve(ansi.size());
  for (const char ch : ansi) {
    const auto byte = static_cast<unsigned char>(ch);
    const std::uint32_t code = (byte >= 0x80 && byte < 0xA0) ? kHighControls[byte - 0x80] : byte;
    AppendUtf8(utf8, code);
  }
  return utf8;
}

std::optional<std::string> Utf8ToAnsi(const std::string& utf8) {
  std::string ansi;
  ansi.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      length = 1;
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0Fu;
    } else {
      return std::nullopt;  // beyond the code page, or not UTF-8
    }
    if (i + length > utf8.size()) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
      const auto trail = static_cast<unsigned char>(utf8[i + k]);
      if ((trail & 0xC0) != 0x80) return std::nullopt;
      code = (code << 6) | (trail & 0x3Fu);
    }
    // Overlong forms name no character of their own.
    if ((length == 2 && code < 0x80) || (length == 3 && code < 0x800)) return std::nullopt;
    i += length;
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
      ansi += static_cast<char>(code);
      continue;
    }
    bool found = false;
    for (std::uint32_t k = 0; k < 32 && !found; ++k) {
      if (kHighControls[k] == code) {
        ansi += static_cast<char>(0x80 + k);
        found = true;
      }
    }
    if (!found) return std::nullopt;
  }
  return ansi;
}
