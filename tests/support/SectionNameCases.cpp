/*
 * Builds, once, the table of section-name cases, each pairing a description file's bytes with the
 * longest section name the platform should list. Helpers put each name in brackets as ANSI, UTF-8
 * or UTF-16 text, with the matching byte-order mark in front and a key line after it.
 */
#include "tests/support/SectionNameCases.h"

namespace {

// Returns count copies of unit; reserving first keeps large results, such as 32767 two-byte units,
// from growing step by step.
std::string Repeat(const std::string& unit, std::size_t count) {
  std::string text;
  text.reserve(unit.size() * count);
  for (std::size_t i = 0; i < count; ++i) text += unit;
  return text;
}

// Encodes one code point as UTF-8, with the byte count chosen by range: one byte below 0x80, two
// below 0x800, three below 0x10000, four above. For example, U+00E9 gives 0xC3 (0xC0|3) and 0xA9
// (0x80|0x29).
std::string Utf8(char32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

// Text as UTF-16 bytes, little or big end first (no byte-order mark).
std::string Utf16(const std::u32string& text, bool bigEndian) {
  std::string out;
  auto unit = [&](unsigned value) {
    const char low = static_cast<char>(value & 0xFF);
    const char high = static_cast<char>(value >> 8);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  };
  // A code point above U+FFFF becomes a surrogate pair: U+1F600 less 0x10000 is 0xF600, so the
  // units are 0xD83D and then 0xDE00.
  for (const char32_t code : text) {
    if (code > 0xFFFF) {
      unit(0xD800 | ((code - 0x10000) >> 10));
      unit(0xDC00 | ((code - 0x10000) & 0x3FF));
    } else {
      unit(code);
    }
  }
  return out;
}

const std::string kBomUtf8 = "\xEF\xBB\xBF";
const std::string kBomUtf16Le = "\xFF\xFE";
const std::string kBomUtf16Be = "\xFE\xFF";
// Ends the header line and adds one key line after it.
const std::string kKeys = "\r\nFW=.\\bus\\ab-12\\fw\\a.hex\r\n";

std::string Header(const std::string& name) { return "[" + name + "]" + kKeys; }

// The more text follows the repeated character, so 16383 characters above U+FFFF plus "x" reach a
// listed length of 32767.
std::string Utf8Header(char32_t code, std::size_t count, const std::string& more = "") {
  return kBomUtf8 + "[" + Repeat(Utf8(code), count) + more + "]" + kKeys;
}

// Unlike the other headers, the whole text is encoded here, key line included, with its own short
// key.
std::string Utf16Header(char32_t code, std::size_t count, bool bigEndian,
                        const std::u32string& more = U"") {
  std::u32string text = U"[" + std::u32string(count, code) + more + U"]\r\nFW=x\r\n";
  return (bigEndian ? kBomUtf16Be : kBomUtf16Le) + Utf16(text, bigEndian);
}

const std::string kA32765(32765, 'A');
const std::string kA32766(32766, 'A');
const std::string kA32767(32767, 'A');

}  // namespace

const std::vector<SectionNameCase>& SectionNameCases() {
  // longest runs from '[' to the last ']' on the line. "[" plus 32765 A plus "]]tail" therefore
  // lists 32765 A and one ']', a length of 32766. In CrAloneEndsTheLine the lone CR ends the first
  // line, so only "X" (length 1) is listed.
  static const std::vector<SectionNameCase> cases = {
      {"Plain32766", Header(kA32766), 32766},
      {"Plain32767", Header(kA32767), 32767},
      {"BlanksInsideTheBracketsAreDropped", Header(" \t\x0B" + kA32766 + " \t\x1A"), 32766},
      {"BlanksBeforeTheLineDoNotCount", "  \t[" + kA32767 + "]" + kKeys, 32767},
      {"ToTheLastBracket", "[" + kA32765 + "]]tail" + kKeys, 32766},
      {"ToTheLastBracketOver", "[" + kA32766 + "]]" + kKeys, 32767},
      {"CutAtNul", "[AAAAA" + std::string(1, '\0') + kA32767 + "]" + kKeys, 5},
      {"NoClosingBracket", "[" + kA32767 + kKeys, 0},
      {"CrAloneEndsTheLine", "[X]\r[" + kA32767 + "\r]" + kKeys, 1},
      {"AnsiHighBytes", Header(std::string(32767, '\xE9')), 32767},
      {"Utf8Mappable", Utf8Header(U'\u00E9', 32766), 32766},
      {"Utf8MappableOver", Utf8Header(U'\u00E9', 32767), 32767},
      // A character the code page lacks comes back as one '?'.
      {"Utf8Unmappable", Utf8Header(U'\u4E00', 32767), 32767},
      // One above U+FFFF comes back as two.
      {"Utf8AboveFFFF", Utf8Header(U'\U0001F600', 16383), 32766},
      {"Utf8AboveFFFFOver", Utf8Header(U'\U0001F600', 16383, "x"), 32767},
      // Each invalid byte is one U+FFFD; a sequence cut short is one as well.
      {"Utf8InvalidBytes", kBomUtf8 + "[" + std::string(32767, '\xFF') + "]" + kKeys, 32767},
      {"Utf8CutSequences", kBomUtf8 + "[" + Repeat("\xE2\x82", 32767) + "]" + kKeys, 32767},
      {"Utf8CutSequencesHalf", kBomUtf8 + "[" + Repeat("\xE2\x82", 16384) + "]" + kKeys, 16384},
      {"Utf16Le", Utf16Header(U'\u00E9', 32766, false), 32766},
      {"Utf16LeOver", Utf16Header(U'\u00E9', 32767, false), 32767},
      {"Utf16BeOver", Utf16Header(U'\u4E00', 32767, true), 32767},
      {"Utf16Surrogates", Utf16Header(U'\U0001F600', 16383, false, U"x"), 32767},
      // Without a byte-order mark the same bytes are ANSI text: no name at all.
      {"Utf16WithoutMark", Utf16(U"[" + std::u32string(32767, U'A') + U"]", false), 0},
  };
  return cases;
}
