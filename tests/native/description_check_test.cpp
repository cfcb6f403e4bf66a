// The check that stands before every read of a description file: which files
// it refuses, measured the way the platform's profile functions measure
// them. In the Windows runner the same cases run against the platform, whose
// functions crash on a section name of 32,767 characters.
#include "package/DescriptionCheck.h"

#include "platform/files.h"
#include "tests/support/SectionNameCases.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A section name of 32,767 characters, the shortest length the check refuses.
const std::string kA32767(32767, 'A');

// Builds a one-section description with CRLF line ends, putting `name` between the brackets as it
// is, so a test can give it a name of any length.
std::string Header(const std::string& name) {
  return "[" + name + "]\r\nFW=.\\bus\\ab-12\\fw\\a.hex\r\n";
}

// Joins `count` copies of `unit`; a count of zero gives an empty string.
std::string Repeat(const std::string& unit, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += unit;
  return text;
}

class SectionNameLength : public ::testing::TestWithParam<SectionNameCase> {};

TEST_P(SectionNameLength, IsMeasuredAsThePlatformHandsItBackAndRefusedFrom32767) {
  const SectionNameCase& c = GetParam();
  EXPECT_EQ(c.longest, LongestSectionName(c.bytes));
  const std::optional<DescriptionRefusal> refusal = CheckDescriptionBytes(c.bytes);
  // A refusal is expected exactly when the longest name has 32,767 characters or more, matching
  // the limit in the reason text.
  EXPECT_EQ(c.longest > 32766, refusal.has_value());
  if (refusal) {
    EXPECT_EQ(DescriptionRefusalKind::SectionNameTooLong, refusal->kind);
    // The reason writes the length with a thousands comma: for 32,767, 32767 / 1000 is 32, so
    // "32," must appear.
    EXPECT_NE(std::string::npos, refusal->reason.find(std::to_string(c.longest / 1000) + ","))
        << refusal->reason;
  }
  // The file is read in pieces; the answer is the same.
  TempFolder dir;
  dir.WriteFile("a.bif", c.bytes);
  // Checking the file must give the same verdict and the same reason as checking the bytes in
  // memory, wherever the pieces split the name.
  const std::optional<DescriptionRefusal> fromFile = CheckDescriptionFile(dir.WinPath("a.bif"));
  ASSERT_EQ(refusal.has_value(), fromFile.has_value());
  if (refusal) {
    EXPECT_EQ(refusal->reason, fromFile->reason);
  }
}

// Each case's own name becomes the test name, so those names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Forms, SectionNameLength, ::testing::ValuesIn(SectionNameCases()),
                         [](const ::testing::TestParamInfo<SectionNameCase>& param) {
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
  // A file holding only a UTF-8 byte order mark passes, just as an empty one does.
  EXPECT_FALSE(CheckDescriptionBytes("\xEF\xBB\xBF"));
  // Repeating the description gives 256 copies of each section name, so duplicate sections are not
  // a reason to refuse.
  EXPECT_FALSE(CheckDescriptionBytes(Repeat(description, 256)));
}

TEST(DescriptionCheck, SizeLimitIs16MiB) {
  EXPECT_EQ(16u * 1024 * 1024, kMaxDescriptionBytes);
  std::string bytes = "[X]\r\nFW=.\\bus\\ab-12\\fw\\a.hex\r\n";
  // Padding with ';' brings the file to exactly 16,777,216 bytes, the largest size accepted.
  bytes.resize(kMaxDescriptionBytes, ';');
  TempFolder dir;
  dir.WriteFile("limit.bif", bytes);
  EXPECT_FALSE(CheckDescriptionBytes(bytes));
  EXPECT_FALSE(CheckDescriptionFile(dir.WinPath("limit.bif")));

  // One more byte makes 16,777,217, the smallest size refused, and both the byte check and the
  // file check must refuse it.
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
  // When empty, the name is expected to pass.
  std::optional<DescriptionRefusalKind> refused;
};

// A name counts as a device only by its part before the first dot: "aux.old.bif" and "com1 .bif"
// are refused, while "a.con.bif" and "com10.bif" pass.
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
    // Only names expected to pass get a file, so the check must refuse the others from the name
    // alone.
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
  // This keeps the folder name at least 6 characters long.
  ASSERT_LT(baseLength + 12, kMaxDescriptionPathLength);
  // The full path is base + "\" + folder + "\a.bif", that is base + 7 + folder. So a folder of
  // kMaxDescriptionPathLength − base − 7 characters makes the path exactly the longest accepted
  // length, 259: for a base of 40, 40 + 7 + 212 = 259.
  const std::string folder(kMaxDescriptionPathLength - baseLength - 7,
                           'd');  // "\" + folder + "\a.bif"
  dir.WriteFile(folder + "/a.bif", Header("X"));
  const std::string fits = dir.WinPath(folder + "\\a.bif");
  ASSERT_EQ(259u, FullPathLength(fits));
  EXPECT_FALSE(CheckDescriptionFile(fits));

  // One more character in the file name makes 260, the shortest full path refused.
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
  // For a missing file only the kind is pinned, not the wording of the reason.
  EXPECT_EQ(DescriptionRefusalKind::Unreadable, missing->kind);
}

}  // namespace
