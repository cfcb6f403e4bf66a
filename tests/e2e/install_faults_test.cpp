// Descriptions that would copy outside a firmware root, and copies that fail:
// the installer refuses or reports them with the red cross instead of the tick.
#include "tests/e2e/FileTree.h"
#include "tests/e2e/Packages.h"
#include "tests/e2e/Texts.h"
#include "tests/e2e/WizardTest.h"

#include "res/resource.h"

#include <algorithm>
#include <iostream>

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

struct UnsafeCase {
  const char* name;
  std::string key;  // FW, FWL or PARAM
  std::string value;
  int fileImage;         // the row of a.hex, the file the value names
  const char* copiedTo;  // where a.hex lands below the root; null: nowhere
  int bifImage;          // the bad description's row: its type may be unusable too
};

// The type "..." is a folder name that the platform trims to nothing: under
// Wine the copy into it fails (red cross), elsewhere it may land in bus\info.
constexpr int kCrossOrTick = -1;

// Failure messages name the row of the table.
void PrintTo(const UnsafeCase& c, std::ostream* os) { *os << c.name; }

// Every ".\" loses its dot twice, once when the description is read and once
// when the file is installed, so a ".." survives only when written "....".
// The values aim at roots\x, beside the root roots\kbr.
const UnsafeCase kUnsafeCases[] = {
    // "\..\x" when read, "\.\x" when installed: inside the root after all.
    // Its type, "..", is no folder name.
    {"ThreeDotsStayInside", "FW", ".\\...\\x\\a.hex", kImageInstalled, "x\\a.hex", kImageFailed},
    // Read as "\...\x\a.hex" and "\bus\...\...\x\a.hex": their type is "...".
    {"FourDotsClimbOut", "FW", ".\\....\\x\\a.hex", kImageFailed, nullptr, kCrossOrTick},
    {"ParentFolders", "FW", ".\\bus\\....\\....\\x\\a.hex", kImageFailed, nullptr, kCrossOrTick},
    // The type (two levels above the file) is sound here; only the file climbs.
    {"ParentFoldersBeforeType", "FW", ".\\bus\\....\\....\\x\\ab-12\\fw\\a.hex", kImageFailed,
     nullptr, kImageInstalled},
    {"ParentFoldersInLoader", "FWL", ".\\bus\\ab-12\\....\\....\\....\\x\\a.hex", kImageFailed,
     nullptr, kImageInstalled},
    {"DriveLetter", "PARAM", "C:\\x\\a.hex", kImageFailed, nullptr, kImageInstalled},
};

class UnsafePathTest : public WizardTest, public ::testing::WithParamInterface<UnsafeCase> {};

TEST_P(UnsafePathTest, CopiesNothingOutsideTheRootsAndMarksTheRowFailed) {
  const UnsafeCase& c = GetParam();
  scenario.SetKbrTool(scenario.Path("tools\\kbr"));
  scenario.SetKbrBusRoot(scenario.Path("roots\\kbr"));
  // A sound description beside the bad one is installed as usual.
  scenario.AddPackageFile("good.bif", BifSection("G", {"FW=.\\bus\\ab-12\\firmware\\g.hex"}));
  scenario.AddPackageFile("g.hex", SampleBytes("g.hex"));
  std::vector<std::string> lines = {c.key + "=" + c.value};
  if (c.key != "FW") lines.push_back("FW=.\\bus\\ab-12\\firmware\\b.hex");
  scenario.AddPackageFile("bad.bif", BifSection("B", lines));
  scenario.AddPackageFile("a.hex", SampleBytes("a.hex"));
  scenario.AddPackageFile("b.hex", SampleBytes("b.hex"));
  ASSERT_NO_FATAL_FAILURE(StartWizard());
  ASSERT_NO_FATAL_FAILURE(RunSetup());

  std::vector<std::pair<std::string, int>> seenRows = RowsAndImages(wizard->ListRows());
  int bifImage = c.bifImage;
  if (bifImage == kCrossOrTick && seenRows.size() == 5 && seenRows[2].first == "bad.bif") {
    EXPECT_TRUE(seenRows[2].second == kImageFailed || seenRows[2].second == kImageInstalled);
    bifImage = seenRows[2].second;
  }
  // b.hex is named only when the bad value is not the FW one.
  const std::vector<std::pair<std::string, int>> rows = {
      {"a.hex", c.fileImage},
      {"b.hex", c.key != "FW" ? kImageInstalled : kImageNone},
      {"bad.bif", bifImage},
      {"g.hex", kImageInstalled},
      {"good.bif", kImageInstalled}};
  EXPECT_EQ(seenRows, rows);
  EXPECT_TRUE(IsFile(scenario.Path("roots\\kbr\\bus\\ab-12\\firmware\\g.hex")));
  EXPECT_TRUE(IsFile(scenario.Path("roots\\kbr\\bus\\AB-12\\info\\good.bif")));

  // Outside the root: only what the test put there.
  for (const std::string& file : FilesBelow(scenario.Folder())) {
    const bool expected = StartsWith(file, "temp\\FWSetup\\") || StartsWith(file, "roots\\kbr\\") ||
                          file == "launches.txt";
    EXPECT_TRUE(expected) << "copied outside the root: " << file;
  }
  EXPECT_FALSE(IsFile("C:\\x\\a.hex"));
  std::vector<std::string> copies;
  for (const std::string& file : FilesBelow(scenario.Path("roots\\kbr"))) {
    if (file.size() >= 5 && file.compare(file.size() - 5, 5, "a.hex") == 0) copies.push_back(file);
  }
  EXPECT_EQ(copies, c.copiedTo != nullptr ? std::vector<std::string>{c.copiedTo}
                                          : std::vector<std::string>{});

  ASSERT_NO_FATAL_FAILURE(PressFinish());
  EXPECT_TRUE(seen.empty()) << "refusals are shown in the list, not in messages";
}

INSTANTIATE_TEST_SUITE_P(Values, UnsafePathTest, ::testing::ValuesIn(kUnsafeCases),
                         CaseName<UnsafeCase>);

using CopyFailureTest = WizardTest;

TEST_F(CopyFailureTest, FileWhereAFolderMustBeMadeGetsTheRedCross) {
  scenario.SetKbrTool(scenario.Path("tools\\kbr"));
  scenario.SetKbrBusRoot(scenario.Path("roots\\kbr"));
  AddTypicalPackage(scenario);
  // a.hex belongs in bus\ab-12\firmware\, but a file holds that name.
  const std::string blocker = scenario.Path("roots\\kbr\\bus\\ab-12\\firmware");
  scenario.AddFile(blocker, "in the way");
  ASSERT_NO_FATAL_FAILURE(StartWizard());
  ASSERT_NO_FATAL_FAILURE(RunSetup());

  // Whatever the shell said on the way (its own error box, answered above).
  for (const DialogContent& content : seen)
    std::cout << "  the shell reported: " << Describe(content) << "\n";
  const std::vector<std::pair<std::string, int>> rows = {{"a.bif", kImageInstalled},
                                                         {"a.hex", kImageFailed}};
  EXPECT_EQ(RowsAndImages(wizard->ListRows()), rows);
  EXPECT_TRUE(IsFile(scenario.Path("roots\\kbr\\bus\\AB-12\\info\\a.bif")));
  EXPECT_EQ(ReadBytes(blocker), std::optional<std::string>("in the way"));

  seen.clear();
  ASSERT_NO_FATAL_FAILURE(PressFinish());
  EXPECT_TRUE(seen.empty());
}

}  // namespace
