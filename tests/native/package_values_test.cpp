// Numbers of comma lists and paths of description files.
#include "package/BifSection.h"
#include "package/ProfileValues.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

struct NumberCase {
  const char* item;
  int expected;
};

TEST(PackageParseNumber, ReadsHexAfterPrefixAndDecimalOtherwise) {
  const NumberCase cases[] = {
      // Prefix in either letter case.
      {"0x1F", 31},
      {"0x1f", 31},
      {"0X1F", 31},
      {"0X1f", 31},
      {"0x0000", 0},
      {"0x8000", 32768},
      // Decimal: leading blanks and a sign, reading stops at the first non-digit.
      {"42", 42},
      {" 42", 42},
      {"\t\n42", 42},
      {"-5", -5},
      {"+7", 7},
      {"12abc", 12},
      {"5,3", 5},
      {"- 5", 0},
      // No trimming before the prefix test: a blank makes it decimal, stopping at 'x'.
      {" 0x1F", 0},
      // Items without digits all give 0.
      {"", 0},
      {"0", 0},
      {"x", 0},
      {"abc", 0},
      {"0x", 0},
      {"0xg", 0},
      {"-", 0},
      // The hexadecimal conversion takes blanks, a sign and its own prefix.
      {"0x 5", 5},
      {"0x+1F", 31},
      {"0x-5", -5},
      {"0x0x1F", 31},
      {"0x1Fz", 31},
      // 32-bit unsigned conversion: the full range, overflow gives the largest value.
      {"0xFFFFFFFF", -1},
      {"0x80000000", INT_MIN},
      {"0x100000000", -1},
      {"0x123456789", -1},
      {"0x-FFFFFFFF", 1},
      {"0x-100000000", 1},
      {"0x-123456789", 1},
      // 32-bit signed conversion: overflow gives the nearest limit.
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"99999999999", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-2147483649", INT_MIN},
  };
  for (const NumberCase& c : cases)
    EXPECT_EQ(ParseNumber(c.item), c.expected) << '"' << c.item << '"';
}

TEST(PackageCommaList, CutsItemsFromTheFrontAndLeavesTheLastWhole) {
  std::string rest = "0x10, 0x20,3";
  EXPECT_EQ(TakeListItem(rest), "0x10");
  EXPECT_EQ(TakeListItem(rest), " 0x20");
  EXPECT_EQ(rest, "3");

  // Too few commas: the missing items come out empty and the last one keeps its place.
  rest = "7,9";
  std::vector<std::string> items;
  for (int i = 0; i < 4; ++i) items.push_back(TakeListItem(rest));
  EXPECT_EQ(items, (std::vector<std::string>{"7", "", "", ""}));
  EXPECT_EQ(rest, "9");

  rest = "";
  EXPECT_EQ(TakeListItem(rest), "");
  EXPECT_EQ(rest, "");

  rest = ",,x";
  EXPECT_EQ(TakeListItem(rest), "");
  EXPECT_EQ(rest, ",x");
}

TEST(PackageNormalizePath, ReplacesDotBackslashInOnePass) {
  const std::pair<const char*, const char*> cases[] = {
      {".\\bus\\x\\f.hex", "\\bus\\x\\f.hex"},
      {"bus\\x\\f.hex", "bus\\x\\f.hex"},
      {"\\bus\\x\\f.hex", "\\bus\\x\\f.hex"},
      // Replaced text is not scanned again.
      {"..\\a", ".\\a"},
      {"...\\a", "..\\a"},
      {".\\.\\a", "\\\\a"},
      {"a.\\b.hex", "a\\b.hex"},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string path = c.first;
    NormalizePath(path);
    EXPECT_EQ(path, c.second) << c.first;
  }
}

TEST(PackageFileBaseName, DropsFolderAndFourCharacterExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"\\a\\fw.hex", "fw"},
      {"fw.hex", "fw"},
      {"\\bus\\ab-12\\fw\\app.hex", "app"},
      {"\\a\\.h", ""},
      {"\\a\\.hex", ""},
      {"\\a\\", ""},
      {"", ""},
      {"a.b\\fw.bin", "fw"},
      // Only the last four characters go, whatever they are.
      {"\\a\\firmware", "firm"},
      {"\\a\\fw.hexx", "fw."},
  };
  for (const auto& c : cases) EXPECT_EQ(CBifSection::GetFileBaseName(c.first), c.second) << c.first;
}

TEST(PackageTrimTrailingBlanks, RemovesOnlyTheCBlankClassAtTheEnd) {
  std::string text = " a b \t\n\v\f\r ";
  TrimTrailingBlanks(text);
  EXPECT_EQ(text, " a b");

  text = "a\xA0";  // a no-break space of the code page is not a blank
  TrimTrailingBlanks(text);
  EXPECT_EQ(text, "a\xA0");

  text = " \t ";
  TrimTrailingBlanks(text);
  EXPECT_EQ(text, "");
}

}  // namespace
