// The check that stands before every read of a description file: which files
// it refuses, measured the way the platform's profile functions measure
// them. In the Windows runner the same cases run against the platform, whose
// functions crash on a section name of 32,767 characters.
#include "package/DescriptionCheck.h"

#include "platform/files.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

std::string Repeat(const std::string& unit, std::size_t count) {
  std::string text;
  text.reserve(unit.size() * count);
  for (std::size_t i = 0; i < count; ++i) text += unit;
  return text;
}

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
const std::string kKeys = "\r\nFW=.\\bus\\ab-12\\fw\\a.hex\r\n";

std::string Header(const std::string& name) { return "[" + name + "]" + kKeys; }

std::string Utf8Header(char32_t code, std::size_t count, const std::string& more = "") {
  return kBomUtf8 + "[" + Repeat(Utf8(code), count) + more + "]" + kKeys;
}

std::string Utf16Header(char32_t code, std::size_t count, bool bigEndian,
                        const std::u32string& more = U"") {
  std::u32string text = U"[" + std::u32string(count, code) + more + U"]\r\nFW=x\r\n";
  return (bigEndian ? kBomUtf16Be : kBomUtf16Le) + Utf16(text, bigEndian);
}

struct NameCase {
  const char* name;
  std::string bytes;
  std::size_t longest;  // as the platform hands the name back, in ANSI characters
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

const std::string kA32765(32765, 'A');
const std::string kA32766(32766, 'A');
const std::string kA32767(32767, 'A');

const std::vector<NameCase>& NameCases() {
  static const std::vector<NameCase> cases = {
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

class SectionNameLength : public ::testing::TestWithParam<NameCase> {};

TEST_P(SectionNameLength, IsMeasuredAsThePlatformHandsItBackAndRefusedFrom32767) {
  const NameCase& c = GetParam();
  EXPECT_EQ(c.longest, LongestSectionName(c.bytes));
  const std::optional<DescriptionRefusal> refusal = CheckDescriptionBytes(c.bytes);
  EXPECT_EQ(c.longest > 32766, refusal.has_value());
  if (refusal) {
    EXPECT_EQ(DescriptionRefusalKind::SectionNameTooLong, refusal->kind);
    EXPECT_NE(std::string::npos, refusal->reason.find(std::to_string(c.longest / 1000) + ","))
        << refusal->reason;
  }
  // The file is read in pieces; the answer is the same.
  TempFolder dir;
  dir.WriteFile("a.bif", c.bytes);
  const std::optional<DescriptionRefusal> fromFile = CheckDescriptionFile(dir.WinPath("a.bif"));
  ASSERT_EQ(refusal.has_value(), fromFile.has_value());
  if (refusal) {
    EXPECT_EQ(refusal->reason, fromFile->reason);
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, SectionNameLength, ::testing::ValuesIn(NameCases()),
                         [](const ::testing::TestParamInfo<NameCase>& param) {
                           return std::string(param.param.name);
                         });

TEST(DescriptionCheck, TheReasonNamesTheLineAndTheLength) {
  const std::optional<DescriptionRefusal> refusal =
      CheckDescriptionBytes("; a note\r\n[X]\r\nHW=1\r\n\r\n" + Header(kA32767));
  ASSERT_TRUE(refusal);
  EXPECT_EQ(
      "the section name on line 5 has 32,767 characters; the system's profile functions crash on "
      "a section name of 32,767 characters or more",
      refusal->reason);
}

TEST(DescriptionCheck, RealDescriptionsPass) {
  const std::string description =
      "; firmware description\r\n[AB-12 Application]\r\nHW=AB-12 rev. C\r\nFW_VERSION=2.14\r\n"
      "FW=.\\bus\\ab-12\\firmware\\ab12_app.hex\r\nFASTCODE=0x100,0x80,5\r\n\r\n"
      "[CD-34 Application]\r\nFW=.\\bus\\cd-34\\firmware\\cd34_app.hex\r\n"
      "CODEROM_00=0x0000,1,2,0x8000,300\r\n";
  EXPECT_FALSE(CheckDescriptionBytes(description));
  EXPECT_FALSE(CheckDescriptionBytes(""));
  EXPECT_FALSE(CheckDescriptionBytes(kBomUtf8));
  EXPECT_FALSE(CheckDescriptionBytes(Repeat(description, 256)));
}

TEST(DescriptionCheck, SizeLimitIs16MiB) {
  EXPECT_EQ(16u * 1024 * 1024, kMaxDescriptionBytes);
  std::string bytes = "[X]\r\nFW=.\\bus\\ab-12\\fw\\a.hex\r\n";
  bytes.resize(kMaxDescriptionBytes, ';');
  TempFolder dir;
  dir.WriteFile("limit.bif", bytes);
  EXPECT_FALSE(CheckDescriptionBytes(bytes));
  EXPECT_FALSE(CheckDescriptionFile(dir.WinPath("limit.bif")));

  bytes.push_back(';');
  dir.WriteFile("over.bif", bytes);
  for (const std::optional<DescriptionRefusal>& refusal :
       {CheckDescriptionBytes(bytes), CheckDescriptionFile(dir.WinPath("over.bif"))}) {
    ASSERT_TRUE(refusal);
    EXPECT_EQ(DescriptionRefusalKind::TooLarge, refusal->kind);
    EXPECT_EQ(
        "the file has 16,777,217 bytes; a description file may have at most 16,777,216 (16 MiB)",
        refusal->reason);
  }
}

struct NameOfFileCase {
  const char* fileName;
  std::optional<DescriptionRefusalKind> refused;
};

TEST(DescriptionCheck, DeviceNamesAndNamesOutsideTheCodePageAreRefusedUnread) {
  // Refused names are never created: on the platform they would open the device.
  const NameOfFileCase cases[] = {
      {"con.bif", DescriptionRefusalKind::DeviceName},
      {"NUL.bif", DescriptionRefusalKind::DeviceName},
      {"aux.old.bif", DescriptionRefusalKind::DeviceName},
      {"com1 .bif", DescriptionRefusalKind::DeviceName},
      {"LPT9.bif", DescriptionRefusalKind::DeviceName},
      {"Com0.bif", DescriptionRefusalKind::DeviceName},
      {"conout$.bif", DescriptionRefusalKind::DeviceName},
      {"prn.bif", DescriptionRefusalKind::DeviceName},
      {"com\xB9.bif", DescriptionRefusalKind::DeviceName},
      {"??.bif", DescriptionRefusalKind::NameNotInCodePage},
      {"console.bif", std::nullopt},
      {"com10.bif", std::nullopt},
      {"nul_.bif", std::nullopt},
      {"lpt.bif", std::nullopt},
      {"a.con.bif", std::nullopt},
  };
  TempFolder dir;
  for (const NameOfFileCase& c : cases) {
    SCOPED_TRACE(c.fileName);
    if (!c.refused) dir.WriteFile(c.fileName, Header("X"));
    const std::optional<DescriptionRefusal> refusal = CheckDescriptionFile(dir.WinPath(c.fileName));
    ASSERT_EQ(c.refused.has_value(), refusal.has_value());
    if (refusal) {
      EXPECT_EQ(*c.refused, refusal->kind);
    }
  }
}

TEST(DescriptionCheck, FullPathOf260CharactersIsRefused) {
  TempFolder dir;
  // A folder that brings the file's full path to exactly 259 characters.
  const std::string base = dir.WinPath();
  const std::size_t baseLength = FullPathLength(base);
  ASSERT_LT(baseLength + 12, kMaxDescriptionPathLength);
  const std::string folder(kMaxDescriptionPathLength - baseLength - 7,
                           'd');  // "\" + folder + "\a.bif"
  dir.WriteFile(folder + "/a.bif", Header("X"));
  const std::string fits = dir.WinPath(folder + "\\a.bif");
  ASSERT_EQ(259u, FullPathLength(fits));
  EXPECT_FALSE(CheckDescriptionFile(fits));

  const std::string over = dir.WinPath(folder + "\\ab.bif");
  ASSERT_EQ(260u, FullPathLength(over));
  const std::optional<DescriptionRefusal> refusal = CheckDescriptionFile(over);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(DescriptionRefusalKind::PathTooLong, refusal->kind);
  EXPECT_EQ(
      "its full path has 260 characters; the system's profile functions read no section from a "
      "path of 260 characters or more",
      refusal->reason);
}

TEST(DescriptionCheck, FoldersAndMissingFilesAreRefused) {
  TempFolder dir;
  dir.MakeFolder("old.bif");
  const std::optional<DescriptionRefusal> folder = CheckDescriptionFile(dir.WinPath("old.bif"));
  ASSERT_TRUE(folder);
  EXPECT_EQ(DescriptionRefusalKind::NotRegularFile, folder->kind);
  EXPECT_EQ("it is a folder, not a file", folder->reason);

  const std::optional<DescriptionRefusal> missing = CheckDescriptionFile(dir.WinPath("gone.bif"));
  ASSERT_TRUE(missing);
  EXPECT_EQ(DescriptionRefusalKind::Unreadable, missing->kind);
}

}  // namespace
