// Reading one description section: defaults, texts, lists, numbers, paths.
#include "package/BifSection.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes a description file into the folder and returns its path as the program names it.
std::string WriteBif(const TempFolder& dir, const std::string& name, const std::string& bytes) {
  dir.WriteFile(name, bytes);
  return dir.WinPath(name);
}

using Strings = std::vector<std::string>;

// A field of the section, found by its name in the field table.
template <class T>
const T& FieldOf(const CBifSection& section, const char* name) {
  // FindField looks the name up in the field table, and Value<T> gives null when that row does not
  // hold a T. A wrong name or type is therefore reported as a failure, and a static default is
  // returned so the caller's comparisons still run on a valid reference.
  const CBifSection::Field* row = CBifSection::FindField(name);
  if (row == nullptr || section.Value<T>(*row) == nullptr) {
    ADD_FAILURE() << "no field " << name << " of that type";
    static const T kNone{};
    return kNone;
  }
  return *section.Value<T>(*row);
}

// Reads one section into a fresh object and returns it by value, so every check starts from the
// defaults.
CBifSection Read(const std::string& file, const std::string& section) {
  CBifSection read;
  read.ReadSection(file, section);
  return read;
}

// Texts are empty, numbers zero and lists empty, except fwStart, which defaults to 1, and
// codeRomItem5, which defaults to 250. fwFiles is left to the callers because it differs between a
// fresh object and one that was read.
void ExpectDefaultValues(const CBifSection& s) {
  for (const std::string* text :
       {&FieldOf<std::string>(s, "HW"),           &FieldOf<std::string>(s, "PSN"),
        &FieldOf<std::string>(s, "ORDER"),        &FieldOf<std::string>(s, "IDENT"),
        &FieldOf<std::string>(s, "DESCR"),        &FieldOf<std::string>(s, "MARKING"),
        &FieldOf<std::string>(s, "FASTCODE"),     &FieldOf<std::string>(s, "FWL"),
        &FieldOf<std::string>(s, "fwlName"),      &FieldOf<std::string>(s, "FW_VERSION"),
        &FieldOf<std::string>(s, "FW"),           &FieldOf<std::string>(s, "fwName"),
        &FieldOf<std::string>(s, "couplerType"),  &FieldOf<std::string>(s, "PARAM"),
        &FieldOf<std::string>(s, "paramName"),    &FieldOf<std::string>(s, "COMM_FWL_INIT"),
        &FieldOf<std::string>(s, "COMM_FWL_USE"), &FieldOf<std::string>(s, "COMM_BOOTMODE"),
        &FieldOf<std::string>(s, "SNFILE"),       &FieldOf<std::string>(s, "SNFNC"),
        &FieldOf<std::string>(s, "NETIDDESC")})
    EXPECT_EQ(*text, "");
  // The 16-bit and signed fields are widened to 32 bits so one loop can check them all.
  for (const std::uint32_t number :
       {FieldOf<std::uint32_t>(s, "BOOTMODE"),
        std::uint32_t{FieldOf<std::uint16_t>(s, "FW_BOOT_DELAY")},
        FieldOf<std::uint32_t>(s, "fastCode1"), FieldOf<std::uint32_t>(s, "fastCode2"),
        std::uint32_t{FieldOf<std::uint16_t>(s, "fastCode3")},
        std::uint32_t{FieldOf<std::uint16_t>(s, "fastCodeSpan")},
        static_cast<std::uint32_t>(FieldOf<std::int32_t>(s, "fastCodeDescending")),
        FieldOf<std::uint32_t>(s, "FWL_INDEX"), FieldOf<std::uint32_t>(s, "CHECKSNRANGE"),
        FieldOf<std::uint32_t>(s, "READ_NODE_ID"), FieldOf<std::uint32_t>(s, "SWITCH"),
        FieldOf<std::uint32_t>(s, "RTC"), FieldOf<std::uint32_t>(s, "EXTRACTFILES")})
    EXPECT_EQ(number, 0u);
  for (const Strings* list : {&FieldOf<Strings>(s, "BOOTACK"), &FieldOf<Strings>(s, "CODEROM"),
                              &FieldOf<Strings>(s, "RAM"), &FieldOf<Strings>(s, "DATAROM"),
                              &FieldOf<Strings>(s, "NOVRAM"), &FieldOf<Strings>(s, "SEEPROM"),
                              &FieldOf<Strings>(s, "PEEPROM")})
    EXPECT_TRUE(list->empty());
  EXPECT_TRUE(FieldOf<std::vector<CodeRomEntry>>(s, "codeRom").empty());
  EXPECT_EQ(FieldOf<std::int32_t>(s, "fwStart"), 1);
  EXPECT_EQ(FieldOf<std::uint32_t>(s, "codeRomItem5"), 250u);
}

// A never-read object has an empty firmware list, while a read puts at least one entry in it.
TEST(PackageSection, DefaultConstructedHoldsDefaults) {
  const CBifSection fresh;
  ExpectDefaultValues(fresh);
  EXPECT_EQ(fresh.GetBifFile(), "");
  EXPECT_EQ(fresh.GetSection(), "");
  EXPECT_TRUE(FieldOf<Strings>(fresh, "fwFiles").empty());
}

// The [Other] section after it shows that its HW key does not leak into the empty section read
// before it.
TEST(PackageSection, SectionWithoutKeysStillBecomesADescription) {
  TempFolder dir;
  const std::string file = WriteBif(dir, "empty.bif", "[Empty]\n[Other]\nHW=x\n");
  const CBifSection read = Read(file, "Empty");
  EXPECT_EQ(read.GetBifFile(), file);
  EXPECT_EQ(read.GetSection(), "Empty");
  ExpectDefaultValues(read);
  // The missing "FW" still leads the firmware list.
  EXPECT_EQ(FieldOf<Strings>(read, "fwFiles"), Strings{""});
}

// A file that does not exist reads like a section with no keys, down to the single empty firmware
// entry.
TEST(PackageSection, MissingFileReadsAsMissingKeys) {
  TempFolder dir;
  const std::string file = dir.WinPath("missing.bif");
  const CBifSection read = Read(file, "X");
  ExpectDefaultValues(read);
  EXPECT_EQ(FieldOf<Strings>(read, "fwFiles"), Strings{""});
}

// Every key with its own value, so that a value landing in the wrong field shows.
const char kFullSection[] =
    "[Full]\n"
    "HW=hw 1\n"
    "PSN=psn-2\n"
    "ORDER=order 3\n"
    "IDENT=ident 4\n"
    "DESCR=descr 5\n"
    "MARKING=marking 6\n"
    "BOOTMODE=7\n"
    "FW_BOOT_DELAY=66036\n"
    "FASTCODE=0x100,0x80,5\n"
    "FWL_INDEX=9\n"
    "FWL=.\\bus\\ab-12\\fwl\\loader.hex\n"
    "FW_VERSION=V 1.02\n"
    "FW=.\\bus\\ab-12\\fw\\app.hex\n"
    "FW_00=.\\bus\\ab-12\\fw\\app2.hex\n"
    "FW_01=\\bus\\ab-12\\fw\\app3.hex\n"
    "PARAM=.\\bus\\ab-12\\param\\set.bpf\n"
    "COMM_FWL_INIT=init 10\n"
    "COMM_BOOTMODE=boot 11\n"
    "COMM_FWL_USE=use 12\n"
    "BOOTACK_00=ack0\n"
    "BOOTACK_01=ack1\n"
    "CODEROM_00=0x0000,1,2,0x8000,300\n"
    "CODEROM_01=0x12345,0x1FF,0x100,4,5\n"
    "RAM_00=ram0\n"
    "NOVRAM_00=novram0\n"
    "SEEPROM_00=seeprom0\n"
    "PEEPROM_00=peeprom0\n"
    "DATAROM_00=datarom0\n"
    "SNFILE=sn.txt\n"
    "SNFNC=snfnc 13\n"
    "CHECKSNRANGE=14\n"
    "NETIDDESC=netid 15\n"
    "READ_NODE_ID=16\n"
    "SWITCH=17\n"
    "NOFWSTART=1\n"
    "RTC=18\n"
    "EXTRACTFILES=19\n";

// Checks every field filled from kFullSection, including the derived ones: base names, coupler
// type, and the parsed fast-code and code-ROM numbers.
void ExpectFullSection(const CBifSection& s) {
  EXPECT_EQ(s.GetSection(), "Full");
  EXPECT_EQ(FieldOf<std::string>(s, "HW"), "hw 1");
  EXPECT_EQ(FieldOf<std::string>(s, "PSN"), "psn-2");
  EXPECT_EQ(FieldOf<std::string>(s, "ORDER"), "order 3");
  EXPECT_EQ(FieldOf<std::string>(s, "IDENT"), "ident 4");
  EXPECT_EQ(FieldOf<std::string>(s, "DESCR"), "descr 5");
  EXPECT_EQ(FieldOf<std::string>(s, "MARKING"), "marking 6");
  EXPECT_EQ(FieldOf<std::uint32_t>(s, "BOOTMODE"), 7u);
  // 66036 does not fit in 16 bits and keeps only its low part: 66036 - 65536 = 500.
  EXPECT_EQ(FieldOf<std::uint16_t>(s, "FW_BOOT_DELAY"), 500u);
  EXPECT_EQ(FieldOf<std::string>(s, "FASTCODE"), "0x100,0x80,5");
  // FASTCODE 0x100,0x80,5 gives 256 and 128, so the span is 256 - 128 = 128. Because the first
  // number is above the second, descending is 1.
  EXPECT_EQ(FieldOf<std::uint32_t>(s, "fastCode1"), 256u);
  EXPECT_EQ(FieldOf<std::uint32_t>(s, "fastCode2"), 128u);
  EXPECT_EQ(FieldOf<std::uint16_t>(s, "fastCode3"), 5u);
  EXPECT_EQ(FieldOf<std::uint16_t>(s, "fastCodeSpan"), 128u);
  EXPECT_EQ(FieldOf<std::int32_t>(s, "fastCodeDescending"), 1);
  EXPECT_EQ(FieldOf<std::uint32_t>(s, "FWL_INDEX"), 9u);
  EXPECT_EQ(FieldOf<std::string>(s, "FWL"), "\\bus\\ab-12\\fwl\\loader.hex");
  EXPECT_EQ(FieldOf<std::string>(s, "fwlName"), "loader");
  EXPECT_EQ(FieldOf<std::string>(s, "FW_VERSION"), "V 1.02");
  EXPECT_EQ(FieldOf<std::string>(s, "FW"), "\\bus\\ab-12\\fw\\app.hex");
  EXPECT_EQ(FieldOf<std::string>(s, "fwName"), "app");
  // The coupler type is the folder two levels above the firmware file, ab-12, in upper case.
  EXPECT_EQ(FieldOf<std::string>(s, "couplerType"), "AB-12");
  EXPECT_EQ(FieldOf<Strings>(s, "fwFiles"),
            (Strings{"\\bus\\ab-12\\fw\\app.hex", "\\bus\\ab-12\\fw\\app2.hex",
                     "\\bus\\ab-12\\fw\\app3.hex"}));
  EXPECT_EQ(FieldOf<std::string>(s, "PARAM"), "\\bus\\ab-12\\param\\set.bpf");
  EXPECT_EQ(FieldOf<std::string>(s, "paramName"), "set");
  EXPECT_EQ(FieldOf<std::string>(s, "COMM_FWL_INIT"), "init 10");
  EXPECT_EQ(FieldOf<std::string>(s, "COMM_BOOTMODE"), "boot 11");
  EXPECT_EQ(FieldOf<std::string>(s, "COMM_FWL_USE"), "use 12");
  EXPECT_EQ(FieldOf<Strings>(s, "BOOTACK"), (Strings{"ack0", "ack1"}));
  EXPECT_EQ(FieldOf<Strings>(s, "CODEROM"),
            (Strings{"0x0000,1,2,0x8000,300", "0x12345,0x1FF,0x100,4,5"}));
  ASSERT_EQ(FieldOf<std::vector<CodeRomEntry>>(s, "codeRom").size(), 2u);
  const CodeRomEntry& second = FieldOf<std::vector<CodeRomEntry>>(s, "codeRom")[1];
  // The second CODEROM line shows truncation: 0x12345 keeps its low 16 bits as 0x2345, while 0x1FF
  // and 0x100 keep their low 8 bits as 0xFF and 0.
  EXPECT_EQ(second.wItem1, 0x2345u);
  EXPECT_EQ(second.byItem2, 0xFFu);
  EXPECT_EQ(second.byItem3, 0u);
  EXPECT_EQ(second.wItem4, 4u);
  EXPECT_EQ(second.wItem5, 5u);
  // With two entries whose fifth numbers are 300 and 5, the summary is the larger one, 300.
  EXPECT_EQ(FieldOf<std::uint32_t>(s, "codeRomItem5"), 300u);
  EXPECT_EQ(FieldOf<Strings>(s, "RAM"), Strings{"ram0"});
  EXPECT_EQ(FieldOf<Strings>(s, "NOVRAM"), Strings{"novram0"});
  EXPECT_EQ(FieldOf<Strings>(s, "SEEPROM"), Strings{"seeprom0"});
  EXPECT_EQ(FieldOf<Strings>(s, "PEEPROM"), Strings{"peeprom0"});
  EXPECT_EQ(FieldOf<Strings>(s, "DATAROM"), Strings{"datarom0"});
  EXPECT_EQ(FieldOf<std::string>(s, "SNFILE"), "sn.txt");
  EXPECT_EQ(FieldOf<std::string>(s, "SNFNC"), "snfnc 13");
  EXPECT_EQ(FieldOf<std::uint32_t>(s, "CHECKSNRANGE"), 14u);
  EXPECT_EQ(FieldOf<std::string>(s, "NETIDDESC"), "netid 15");
  EXPECT_EQ(FieldOf<std::uint32_t>(s, "READ_NODE_ID"), 16u);
  EXPECT_EQ(FieldOf<std::uint32_t>(s, "SWITCH"), 17u);
  // NOFWSTART=1 is stored inverted, so fwStart is 0.
  EXPECT_EQ(FieldOf<std::int32_t>(s, "fwStart"), 0);
  EXPECT_EQ(FieldOf<std::uint32_t>(s, "RTC"), 18u);
  EXPECT_EQ(FieldOf<std::uint32_t>(s, "EXTRACTFILES"), 19u);
  EXPECT_EQ(s.GetBifFile(), s.GetBifFile());
  // The getters must return the same strings the table fields hold.
  EXPECT_EQ(s.GetFwFile(), FieldOf<std::string>(s, "FW"));
  EXPECT_EQ(s.GetFwlFile(), FieldOf<std::string>(s, "FWL"));
  EXPECT_EQ(s.GetParamFile(), FieldOf<std::string>(s, "PARAM"));
  EXPECT_EQ(s.GetCouplerType(), "AB-12");
}

TEST(PackageSection, EveryKeyLandsInItsOwnField) {
  TempFolder dir;
  const std::string file = WriteBif(dir, "full.bif", kFullSection);
  const CBifSection read = Read(file, "Full");
  EXPECT_EQ(read.GetBifFile(), file);
  ExpectFullSection(read);
}

TEST(PackageSection, CopyKeepsEveryField) {
  TempFolder dir;
  const std::string file = WriteBif(dir, "full.bif", kFullSection);
  const auto original = std::make_unique<CBifSection>();
  original->ReadSection(file, "Full");
  // Copy-constructed from a heap-held original; every field and the file name must come through.
  const CBifSection copy(*original);
  EXPECT_EQ(copy.GetBifFile(), file);
  ExpectFullSection(copy);
  // Through the heap and the virtual destructor, as the loader does it.
  const std::unique_ptr<CBifSection> heapCopy(new CBifSection(copy));
  ExpectFullSection(*heapCopy);
}

// Text values are cut at the first semicolon and then lose trailing blanks. Inner tabs and spaces
// stay, and values longer than 255 characters are cut to 255.
TEST(PackageSection, TextValuesLoseCommentAndTrailingBlanks) {
  // 300 characters, more than the 255 the reader keeps.
  const std::string longValue(300, 'v');
  TempFolder dir;
  const std::string file = WriteBif(dir, "texts.bif",
                                    "[T]\n"
                                    "HW=abc  ; note\n"
                                    "PSN=   ; only a comment\n"
                                    "ORDER=" +
                                        longValue +
                                        "\n"
                                        "IDENT=a\tb  c\n"
                                        "DESCR=x;y;z\n"
                                        "MARKING=;\n"
                                        "SNFILE=tail\t\t;\n"
                                        "SNFNC=" +
                                        std::string(250, 'w') + " ;abc\n");
  const CBifSection read = Read(file, "T");
  EXPECT_EQ(FieldOf<std::string>(read, "HW"), "abc");
  // A value made only of blanks and a comment reads as empty.
  EXPECT_EQ(FieldOf<std::string>(read, "PSN"), "");
  EXPECT_EQ(FieldOf<std::string>(read, "ORDER"), std::string(255, 'v'));
  EXPECT_EQ(FieldOf<std::string>(read, "IDENT"), "a\tb  c");
  EXPECT_EQ(FieldOf<std::string>(read, "DESCR"), "x");
  EXPECT_EQ(FieldOf<std::string>(read, "MARKING"), "");
  EXPECT_EQ(FieldOf<std::string>(read, "SNFILE"), "tail");
  // With its comment the SNFNC value is exactly 255 characters, so cutting at the semicolon and
  // trimming the blank leaves the 250 w characters.
  EXPECT_EQ(FieldOf<std::string>(read, "SNFNC"), std::string(250, 'w'));
}

// Each indexed list reads KEY_00, KEY_01 and so on. It stops at the first index that is missing or
// whose value is empty once the comment is cut.
TEST(PackageSection, IndexedListsEndAtTheFirstGap) {
  std::string text =
      "[L]\n"
      // A missing RAM_01 hides RAM_02.
      "RAM_00=r0\n"
      "RAM_02=r2\n"
      // Without index 00 the list is empty.
      "NOVRAM_01=n1\n"
      "NOVRAM_02=n2\n"
      // An empty value ends the list like a missing key.
      "SEEPROM_00=s0\n"
      "SEEPROM_01=\n"
      "SEEPROM_02=s2\n"
      // So does a value that is only a comment.
      "PEEPROM_00=p0\n"
      "PEEPROM_01=  ; gone\n"
      "PEEPROM_02=p2\n"
      // Index 00 has two digits: BOOTACK_0 is another key.
      "BOOTACK_0=b0\n"
      "BOOTACK_1=b1\n";
  // 300 values: only 256 (indices 00 to 255) are taken; from 100 on the index has three digits.
  for (int i = 0; i < 300; ++i)
    text += "DATAROM_" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "=d" +
            std::to_string(i) + "\n";
  TempFolder dir;
  const CBifSection read = Read(WriteBif(dir, "lists.bif", text), "L");
  EXPECT_EQ(FieldOf<Strings>(read, "RAM"), Strings{"r0"});
  EXPECT_EQ(FieldOf<Strings>(read, "NOVRAM"), Strings{});
  EXPECT_EQ(FieldOf<Strings>(read, "SEEPROM"), Strings{"s0"});
  EXPECT_EQ(FieldOf<Strings>(read, "PEEPROM"), Strings{"p0"});
  EXPECT_EQ(FieldOf<Strings>(read, "BOOTACK"), Strings{});
  // DATAROM_00 to DATAROM_299 are written, and the list stops after 256 entries, at DATAROM_255.
  ASSERT_EQ(FieldOf<Strings>(read, "DATAROM").size(), 256u);
  for (std::size_t i = 0; i < 256; ++i)
    EXPECT_EQ(FieldOf<Strings>(read, "DATAROM")[i], "d" + std::to_string(i));
}

// FW comes first and FW_00 onwards follow. The list is capped at 257 entries, the main file plus
// FW_00 to FW_255, so FW_256 to FW_259 are dropped.
TEST(PackageSection, FirmwareListHasAtMost257Entries) {
  std::string text = "[F]\nFW=.\\bus\\t\\fw\\main.hex\n";
  for (int i = 0; i < 260; ++i)
    text += "FW_" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "=.\\f" +
            std::to_string(i) + ".hex\n";
  TempFolder dir;
  const CBifSection read = Read(WriteBif(dir, "fw.bif", text), "F");
  ASSERT_EQ(FieldOf<Strings>(read, "fwFiles").size(), 257u);
  EXPECT_EQ(FieldOf<Strings>(read, "fwFiles").front(), "\\bus\\t\\fw\\main.hex");
  EXPECT_EQ(FieldOf<Strings>(read, "fwFiles")[1], "\\f0.hex");
  EXPECT_EQ(FieldOf<Strings>(read, "fwFiles").back(), "\\f255.hex");
}

// Only the low 16 bits of the number are kept: 65536 wraps to 0 and 66036 to 500, and an empty
// value reads as 0.
TEST(PackageSection, BootDelayKeepsLow16Bits) {
  const std::pair<const char*, unsigned> cases[] = {
      {"500", 500}, {"65535", 65535}, {"65536", 0}, {"66036", 500}, {"", 0}};
  std::string text;
  for (const auto& c : cases)
    text += std::string("[D") + c.first + "]\nFW_BOOT_DELAY=" + c.first + "\n";
  TempFolder dir;
  const std::string file = WriteBif(dir, "delay.bif", text);
  for (const auto& c : cases)
    EXPECT_EQ(FieldOf<std::uint16_t>(Read(file, std::string("D") + c.first), "FW_BOOT_DELAY"),
              c.second)
        << c.first;
}

// One FASTCODE value and the numbers expected from it. Span and descending are derived from the
// first two numbers, and descending is 1 only when the first is the larger.
struct FastCodeCase {
  const char* value;  // nullptr: no FASTCODE key
  std::uint32_t first;
  std::uint32_t second;
  unsigned third;
  unsigned span;
  int descending;
};

TEST(PackageSection, FastCodeNumbersDistanceAndDirection) {
  // Items are cut at commas and parsed as numbers. In 0x10, 0x20,3 the second item starts with a
  // blank, is read as decimal, stops at x and gives 0, so the span is 16 - 0 = 16 and descending
  // is 1. In 0x10000,0x1FFFF,70000 the low 16 bits are 0 and 65535, giving a span of 65535, and
  // 70000 keeps 4464. For -1,1,0 the first number is 4294967295, whose low bits 65535 give a span
  // of 65534.
  const FastCodeCase cases[] = {
      {"0x100,0x80,5", 256, 128, 5, 128, 1},
      // A blank before a hexadecimal number makes it 0.
      {"0x10, 0x20,3", 16, 0, 3, 16, 1},
      {"0x10,0x20, 3", 16, 32, 3, 16, 0},
      {"5,3,7", 5, 3, 7, 2, 1},
      // The distance is taken from the low 16 bits of both numbers.
      {"65539,131077,9", 65539, 131077, 9, 2, 0},
      {"0x10000,0x1FFFF,70000", 65536, 131071, 4464, 65535, 0},
      {"7,7,7", 7, 7, 7, 0, 0},
      // Too few commas: the missing items read as 0, the last number keeps its place.
      {"1,2", 1, 0, 2, 1, 1},
      {"9", 0, 0, 9, 0, 0},
      // More numbers: the third item is the rest, read up to its first comma.
      {"1,2,3,4", 1, 2, 3, 1, 0},
      {"-1,1,0", 4294967295u, 1, 0, 65534, 1},
      {"; only a comment", 0, 0, 0, 0, 0},
      {nullptr, 0, 0, 0, 0, 0},
  };
  std::string text;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    text += "[C" + std::to_string(i) + "]\n";
    // A null value leaves the section without any FASTCODE key.
    if (cases[i].value != nullptr) text += std::string("FASTCODE=") + cases[i].value + "\n";
  }
  TempFolder dir;
  const std::string file = WriteBif(dir, "fastcode.bif", text);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const FastCodeCase& c = cases[i];
    // Sections C0, C1 and so on line up with the case index.
    const CBifSection read = Read(file, "C" + std::to_string(i));
    const std::string label = c.value != nullptr ? c.value : "(missing)";
    EXPECT_EQ(FieldOf<std::uint32_t>(read, "fastCode1"), c.first) << label;
    EXPECT_EQ(FieldOf<std::uint32_t>(read, "fastCode2"), c.second) << label;
    EXPECT_EQ(FieldOf<std::uint16_t>(read, "fastCode3"), c.third) << label;
    EXPECT_EQ(FieldOf<std::uint16_t>(read, "fastCodeSpan"), c.span) << label;
    EXPECT_EQ(FieldOf<std::int32_t>(read, "fastCodeDescending"), c.descending) << label;
  }
}

// The CODEROM_ values of one section, the five numbers expected for each entry, and the expected
// codeRomItem5.
struct CodeRomCase {
  std::vector<const char*> values;
  std::vector<std::vector<unsigned>> entries;  // numbers in text order: item1 .. item5
  std::uint32_t item5;
};

TEST(PackageSection, CodeRomEntriesAndFifthNumberSummary) {
  // Entry numbers are cut to their field widths. In 0x12345,256,-1,70000,65537, item1 keeps 16
  // bits (0x2345), 256 and -1 keep 8 bits (0 and 255), 70000 becomes 4464 and 65537 becomes 1.
  // codeRomItem5 is the larger fifth number of the last two entries, or 250 when there are none.
  // An empty CODEROM_00 ends the list before CODEROM_01 is read.
  const CodeRomCase cases[] = {
      {{"0x0000,1,2,0x8000,300"}, {{0, 1, 2, 32768, 300}}, 300},
      {{"0x0000,0x1FF,2,0x8000,300"}, {{0, 255, 2, 32768, 300}}, 300},
      // Only the last two entries count: 60, not 100.
      {{"1,2,3,4,100", "1,2,3,4,40", "1,2,3,4,60"},
       {{1, 2, 3, 4, 100}, {1, 2, 3, 4, 40}, {1, 2, 3, 4, 60}},
       60},
      {{"1,2,3,4,10", "1,2,3,4,300", "1,2,3,4,20"},
       {{1, 2, 3, 4, 10}, {1, 2, 3, 4, 300}, {1, 2, 3, 4, 20}},
       300},
      // Two numbers: items two to four are empty and 9 is the fifth.
      {{"7,9"}, {{7, 0, 0, 0, 9}}, 9},
      // Six numbers: the fifth item is the rest, read up to its comma.
      {{"1,2,3,4,5,6"}, {{1, 2, 3, 4, 5}}, 5},
      {{"0x12345,256,-1,70000,65537"}, {{0x2345, 0, 255, 4464, 1}}, 1},
      {{"", "1,2,3,4,5"}, {}, 250},
      {{}, {}, 250},
  };
  std::string text;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    text += "[R" + std::to_string(i) + "]\n";
    // Value k is written under CODEROM_0k, so each list starts at index 00 with no gap.
    for (std::size_t k = 0; k < cases[i].values.size(); ++k)
      text += "CODEROM_0" + std::to_string(k) + "=" + cases[i].values[k] + "\n";
  }
  TempFolder dir;
  const std::string file = WriteBif(dir, "coderom.bif", text);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const CodeRomCase& c = cases[i];
    const CBifSection read = Read(file, "R" + std::to_string(i));
    SCOPED_TRACE("case " + std::to_string(i));
    // A wrong entry count stops this case, since the loop below indexes by the expected count.
    ASSERT_EQ(FieldOf<std::vector<CodeRomEntry>>(read, "codeRom").size(), c.entries.size());
    // The raw CODEROM texts and the parsed entries must have the same length.
    EXPECT_EQ(FieldOf<Strings>(read, "CODEROM").size(), c.entries.size());
    for (std::size_t k = 0; k < c.entries.size(); ++k) {
      const CodeRomEntry& e = FieldOf<std::vector<CodeRomEntry>>(read, "codeRom")[k];
      EXPECT_EQ((std::vector<unsigned>{e.wItem1, e.byItem2, e.byItem3, e.wItem4, e.wItem5}),
                c.entries[k]);
    }
    EXPECT_EQ(FieldOf<std::uint32_t>(read, "codeRomItem5"), c.item5);
  }
}

// An FW value, the path expected in the FW field, its base name and coupler type, and the first
// firmware-list entry when the list normalises the path differently.
struct PathCase {
  const char* fw;
  const char* stored;
  const char* baseName;
  const char* couplerType;
  const char* firstFwFile = nullptr;  // when it differs from stored
};

TEST(PackageSection, FirmwarePathBaseNameAndCouplerType) {
  // The coupler type is the folder two levels above the file name in upper case, and it is empty
  // when there are not two folders. ..\bus\t1\fw\b.hex becomes .\bus\t1\fw\b.hex after one
  // normalising pass, which still gives T1. fwFiles passes it once more and ends at
  // \bus\t1\fw\b.hex.
  const PathCase cases[] = {
      {".\\bus\\ab-12\\fw\\app.hex", "\\bus\\ab-12\\fw\\app.hex", "app", "AB-12"},
      {"\\bus\\ab-12\\firmware\\a.hex", "\\bus\\ab-12\\firmware\\a.hex", "a", "AB-12"},
      // Fewer than two folders before the file name: no type.
      {".\\fw\\app.hex", "\\fw\\app.hex", "app", ""},
      {"app.hex", "app.hex", "app", ""},
      // Without a leading backslash the first folder is the type.
      {"ab\\fw\\app.hex", "ab\\fw\\app.hex", "app", "AB"},
      // Letters of the code page are upper-cased too.
      {".\\bus\\caf\xE9-x\\fw\\a.hex", "\\bus\\caf\xE9-x\\fw\\a.hex", "a", "CAF\xC9-X"},
      // The firmware list normalises its copy of the path once more.
      {"..\\bus\\t1\\fw\\b.hex", ".\\bus\\t1\\fw\\b.hex", "b", "T1", "\\bus\\t1\\fw\\b.hex"},
  };
  std::string text;
  for (std::size_t i = 0; i < std::size(cases); ++i)
    text += "[P" + std::to_string(i) + "]\nFW=" + cases[i].fw + "\n";
  TempFolder dir;
  const std::string file = WriteBif(dir, "paths.bif", text);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const PathCase& c = cases[i];
    const CBifSection read = Read(file, "P" + std::to_string(i));
    EXPECT_EQ(FieldOf<std::string>(read, "FW"), c.stored) << c.fw;
    EXPECT_EQ(FieldOf<std::string>(read, "fwName"), c.baseName) << c.fw;
    EXPECT_EQ(FieldOf<std::string>(read, "couplerType"), c.couplerType) << c.fw;
    EXPECT_EQ(read.GetCouplerType(), c.couplerType) << c.fw;
    EXPECT_EQ(FieldOf<Strings>(read, "fwFiles"),
              Strings{c.firstFwFile != nullptr ? c.firstFwFile : c.stored})
        << c.fw;
  }
}

// Without FW the list still opens with an empty entry, and the coupler type stays empty because it
// comes only from FW. The FWL path \l is shorter than a four-character extension, so its base name
// is empty.
TEST(PackageSection, FirmwareListWithoutMainFileStartsEmpty) {
  TempFolder dir;
  const std::string file = WriteBif(
      dir, "nofw.bif", "[N]\nFW_00=.\\bus\\x\\fw\\a.hex\nFW_01=..\\b.hex\nPARAM=p.bpf\nFWL=.\\l\n");
  const CBifSection read = Read(file, "N");
  EXPECT_EQ(FieldOf<Strings>(read, "fwFiles"), (Strings{"", "\\bus\\x\\fw\\a.hex", ".\\b.hex"}));
  EXPECT_EQ(FieldOf<std::string>(read, "couplerType"), "");
  EXPECT_EQ(FieldOf<std::string>(read, "PARAM"), "p.bpf");
  EXPECT_EQ(FieldOf<std::string>(read, "paramName"), "p");
  EXPECT_EQ(FieldOf<std::string>(read, "FWL"), "\\l");
  EXPECT_EQ(FieldOf<std::string>(read, "fwlName"), "");
}

// fwStart is 0 when NOFWSTART reads as a non-zero number and 1 otherwise, including for text that
// is not a number and for a missing key.
TEST(PackageSection, NoFwStartIsKeptInverted) {
  const std::pair<const char*, int> cases[] = {
      {"1", 0}, {"0", 1}, {"5", 0}, {"abc", 1}, {nullptr, 1}};
  std::string text;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    text += "[S" + std::to_string(i) + "]\n";
    if (cases[i].first != nullptr) text += std::string("NOFWSTART=") + cases[i].first + "\n";
  }
  TempFolder dir;
  const std::string file = WriteBif(dir, "start.bif", text);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(FieldOf<std::int32_t>(Read(file, "S" + std::to_string(i)), "fwStart"),
              cases[i].second)
        << i;
}

}  // namespace

namespace {

// Setup's keys read alone give what the whole read gives for them.
TEST(PackageSection, SetupKeysAloneReadAsInTheWholeSection) {
  TempFolder dir;
  // The sections cover a full one with a commented FW and a quoted PARAM, one without FW, an empty
  // one, one with a lower-case fw key, and one that does not exist.
  const std::string file = WriteBif(
      dir, "setup.bif",
      "[Full]\nHW=1\nFW=.\\bus\\ab-12\\fw\\app.hex ; main\nFWL=..\\bus\\ab-12\\fwl\\l.hex\n"
      "PARAM=\"\\bus\\ab-12\\p\\p.prm\"\nFW_00=x.hex\nRAM_00=1\n"
      "[NoFw]\nFWL=.\\l.hex\n[Empty]\n[Caf\xE9]\nfw=.\\bus\\caf\xE9\\f\\a.hex\n");
  for (const char* section : {"Full", "NoFw", "Empty", "Caf\xE9", "Missing"}) {
    SCOPED_TRACE(section);
    const CBifSection whole = Read(file, section);
    CBifSection setup;
    // ReadSetupKeys must give the same file, paths, coupler type and section name as a full
    // ReadSection of the same section.
    setup.ReadSetupKeys(file, section);
    EXPECT_EQ(whole.GetBifFile(), setup.GetBifFile());
    EXPECT_EQ(whole.GetFwFile(), setup.GetFwFile());
    EXPECT_EQ(whole.GetFwlFile(), setup.GetFwlFile());
    EXPECT_EQ(whole.GetParamFile(), setup.GetParamFile());
    EXPECT_EQ(whole.GetCouplerType(), setup.GetCouplerType());
    EXPECT_EQ(whole.GetSection(), setup.GetSection());
  }
}

}  // namespace
