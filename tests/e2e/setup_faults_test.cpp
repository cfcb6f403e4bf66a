// Setup when the file system works against it: a read-only copy in place,
// two tools sharing one firmware root, a package file gone after the scan, a
// file named twice, and a firmware root with too little room. A copy that did
// not happen shows the red cross, and nothing outside the roots changes.
#include "tests/e2e/FileTree.h"
#include "tests/e2e/Packages.h"
#include "tests/e2e/Texts.h"
#include "tests/e2e/WizardTest.h"

#include "res/resource.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The files a folder must hold, by path below it, and their bytes.
using Tree = std::map<std::string, std::string>;

// Paths compared without letter case: the description's folder is the upper
// case of the type, and both name the same folder here.
std::vector<std::string> UpperSorted(std::vector<std::string> paths) {
  for (std::string& path : paths) path = Upper(path);
  std::sort(paths.begin(), paths.end());
  return paths;
}

void ExpectTree(const std::string& folder, const Tree& expected) {
  std::vector<std::string> names;
  for (const auto& [path, bytes] : expected) {
    names.push_back(path);
    const std::optional<std::string> seenBytes = ReadBytes(folder + "\\" + path);
    if (!seenBytes) {
      ADD_FAILURE() << "missing: " << folder << "\\" << path;
    } else {
      EXPECT_TRUE(*seenBytes == bytes)
          << "differs: " << folder << "\\" << path << " (" << seenBytes->size() << " bytes, "
          << bytes.size() << " expected)";
    }
  }
  EXPECT_EQ(UpperSorted(FilesBelow(folder)), UpperSorted(names)) << "under " << folder;
}

class SetupFaultTest : public WizardTest {
 protected:
  std::string PackageBytes(const std::string& name) const {
    return ReadBytes(scenario.PackageFolder() + "\\" + name).value_or("<missing>");
  }

  // Below the scenario's folder only the package, the stand-ins' record and
  // what lies below `root` (relative to the folder).
  void ExpectNothingElseChanged(const std::string& root) const {
    for (const std::string& file : FilesBelow(scenario.Folder())) {
      const bool expected = StartsWith(file, "temp\\FWSetup\\") ||
                            (!root.empty() && StartsWith(file, root + "\\")) ||
                            file == "launches.txt";
      EXPECT_TRUE(expected) << "written outside the root: " << file;
    }
  }

  // Finish with the box unticked: no tool starts and no message shows.
  void FinishQuietly() {
    wizard->Click(IDC_CHECK_LAUNCH);
    ASSERT_TRUE(
        wizard->WaitUntil([this] { return wizard->ItemCheck(IDC_CHECK_LAUNCH) == BST_UNCHECKED; },
                          kActionTimeoutMs, seen));
    seen.clear();
    ASSERT_NO_FATAL_FAILURE(PressFinish());
    EXPECT_TRUE(seen.empty()) << "Finish with the box unticked showed a message";
    EXPECT_EQ(process->ExitCode(), 0u);
    EXPECT_TRUE(WaitForLaunches(0).empty());
  }

  void PrintShellReports() const {
    for (const DialogContent& content : seen)
      std::cout << "  the shell reported: " << Describe(content) << "\n";
  }
};

TEST_F(SetupFaultTest, ReadOnlyCopyInPlaceIsReplaced) {
  scenario.SetKbrTool(scenario.Path("tools\\kbr"));
  scenario.SetKbrBusRoot(scenario.Path("roots\\kbr"));
  AddTypicalPackage(scenario);
  const std::string copy = scenario.Path("roots\\kbr\\bus\\ab-12\\firmware\\a.hex");
  scenario.AddFile(copy, "an older firmware");
  ASSERT_TRUE(SetFileAttributesA(copy.c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_NO_FATAL_FAILURE(StartWizard());
  ASSERT_NO_FATAL_FAILURE(RunSetup());

  // Wine's shell clears the read-only attribute and overwrites the file (and
  // as root nothing is read-only anyway): the new firmware is in place.
  EXPECT_TRUE(seen.empty()) << "Setup showed a message";
  const std::vector<std::pair<std::string, int>> rows = {{"a.bif", kImageInstalled},
                                                         {"a.hex", kImageInstalled}};
  EXPECT_EQ(RowsAndImages(wizard->ListRows()), rows);
  ExpectTree(scenario.Path("roots\\kbr\\bus"), {{"ab-12\\firmware\\a.hex", PackageBytes("a.hex")},
                                                {"AB-12\\info\\a.bif", PackageBytes("a.bif")}});
  std::cout << "  attributes of the replaced copy: 0x" << std::hex
            << GetFileAttributesA(copy.c_str()) << std::dec << "\n";
  ExpectNothingElseChanged("roots\\kbr");
  ASSERT_NO_FATAL_FAILURE(FinishQuietly());
}

TEST_F(SetupFaultTest, ToolsSharingOneRootGetEveryFileOnce) {
  // Each file is copied twice onto the same destination; the second copy
  // must neither fail nor spoil the first.
  scenario.SetKbrTool(scenario.Path("tools\\kbr"));
  scenario.SetKbrBusRoot(scenario.Path("roots\\shared"));
  scenario.SetQioTool(scenario.Path("roots\\shared"));
  AddFullPackage(scenario, "ab-12");
  ASSERT_NO_FATAL_FAILURE(StartWizard());
  ASSERT_NO_FATAL_FAILURE(RunSetup());

  EXPECT_TRUE(seen.empty()) << "Setup showed a message";
  const std::vector<std::pair<std::string, int>> rows = {{"a.bif", kImageInstalled},
                                                         {"a.hex", kImageInstalled},
                                                         {"extra.hex", kImageNone},
                                                         {"l.bpf", kImageInstalled}};
  EXPECT_EQ(RowsAndImages(wizard->ListRows()), rows);
  Tree expected;
  for (const InstalledFile& file : FullPackageDestinations())
    expected[file.belowTypeFolder] = PackageBytes(file.packageName);
  ExpectTree(scenario.Path("roots\\shared\\bus\\ab-12"), expected);
  ExpectNothingElseChanged("roots\\shared");
  // The QIO tool is installed too: Finish unticked still shows no message.
  ASSERT_NO_FATAL_FAILURE(FinishQuietly());
}

TEST_F(SetupFaultTest, FileGoneAfterTheScanGetsTheRedCross) {
  scenario.SetKbrTool(scenario.Path("tools\\kbr"));
  scenario.SetKbrBusRoot(scenario.Path("roots\\kbr"));
  AddFullPackage(scenario, "ab-12");
  ASSERT_NO_FATAL_FAILURE(StartWizard());
  // The list already shows it; now the package loses it.
  const std::string gone = scenario.PackageFolder() + "\\l.bpf";
  ASSERT_TRUE(DeleteFileA(gone.c_str())) << GetLastError();
  ASSERT_NO_FATAL_FAILURE(RunSetup());

  // Refused before any copy: the shell has nothing to report.
  EXPECT_TRUE(seen.empty()) << "Setup showed a message";
  const std::vector<std::pair<std::string, int>> rows = {{"a.bif", kImageInstalled},
                                                         {"a.hex", kImageInstalled},
                                                         {"extra.hex", kImageNone},
                                                         {"l.bpf", kImageFailed}};
  EXPECT_EQ(RowsAndImages(wizard->ListRows()), rows);
  ExpectTree(scenario.Path("roots\\kbr\\bus\\ab-12"), {{"firmware\\a.hex", PackageBytes("a.hex")},
                                                       {"info\\a.bif", PackageBytes("a.bif")},
                                                       {"param\\p.prm", PackageBytes("p.prm")}});
  EXPECT_FALSE(IsFolder(scenario.Path("roots\\kbr\\bus\\ab-12\\loader")));
  ExpectNothingElseChanged("roots\\kbr");
  ASSERT_NO_FATAL_FAILURE(FinishQuietly());
}

struct NamedTwiceCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> descriptions;  // file name, text
  Tree installed;  // below bus\ab-12; the bytes are package file names here
};

// Failure messages name the row of the table.
void PrintTo(const NamedTwiceCase& c, std::ostream* os) { *os << c.name; }

const NamedTwiceCase kNamedTwiceCases[] = {
    {"TwoSectionsSameFirmware",
     {{"a.bif", BifSection("X", {"FW=.\\bus\\ab-12\\firmware\\a.hex"}) +
                    BifSection("Y", {"FW=.\\bus\\ab-12\\firmware\\a.hex"})}},
     {{"firmware\\a.hex", "a.hex"}, {"info\\a.bif", "a.bif"}}},
    {"FirmwareAndLoaderSameFile",
     {{"a.bif",
       BifSection("X", {"FW=.\\bus\\ab-12\\firmware\\a.hex", "FWL=.\\bus\\ab-12\\loader\\a.hex"})}},
     {{"firmware\\a.hex", "a.hex"}, {"loader\\a.hex", "a.hex"}, {"info\\a.bif", "a.bif"}}},
    {"TwoDescriptionsSameFirmware",
     {{"a.bif", BifSection("X", {"FW=.\\bus\\ab-12\\firmware\\a.hex"})},
      {"b.bif", BifSection("Y", {"FW=.\\bus\\ab-12\\firmware\\a.hex"})}},
     {{"firmware\\a.hex", "a.hex"}, {"info\\a.bif", "a.bif"}, {"info\\b.bif", "b.bif"}}},
};

class SetupFaultNamedTwiceTest : public SetupFaultTest,
                                 public ::testing::WithParamInterface<NamedTwiceCase> {};

TEST_P(SetupFaultNamedTwiceTest, CopiedEachTimeAndTicked) {
  const NamedTwiceCase& c = GetParam();
  scenario.SetKbrTool(scenario.Path("tools\\kbr"));
  scenario.SetKbrBusRoot(scenario.Path("roots\\kbr"));
  for (const auto& [name, text] : c.descriptions) scenario.AddPackageFile(name, text);
  scenario.AddPackageFile("a.hex", SampleBytes("a.hex"));
  ASSERT_NO_FATAL_FAILURE(StartWizard());
  ASSERT_NO_FATAL_FAILURE(RunSetup());

  EXPECT_TRUE(seen.empty()) << "Setup showed a message";
  std::vector<std::pair<std::string, int>> rows;
  for (const auto& description : c.descriptions)
    rows.emplace_back(description.first, kImageInstalled);
  rows.emplace_back("a.hex", kImageInstalled);
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(RowsAndImages(wizard->ListRows()), rows);
  Tree expected;
  for (const auto& [path, packageName] : c.installed) expected[path] = PackageBytes(packageName);
  ExpectTree(scenario.Path("roots\\kbr\\bus\\ab-12"), expected);
  ExpectNothingElseChanged("roots\\kbr");
  ASSERT_NO_FATAL_FAILURE(FinishQuietly());
}

INSTANTIATE_TEST_SUITE_P(SetupFaults, SetupFaultNamedTwiceTest,
                         ::testing::ValuesIn(kNamedTwiceCases), CaseName<NamedTwiceCase>);

// A drive of about 1 MB that the test runner mounts and names here, e.g. "T:".
constexpr const char* kSmallDriveVariable = "TOLVANE_E2E_SMALL_DRIVE";

std::string Repeated(const std::string& seed, std::size_t size) {
  std::string bytes;
  while (bytes.size() < size) bytes += SampleBytes(seed);
  bytes.resize(size);
  return bytes;
}

// A firmware root on a drive of about 1 MB, nearly full. a.bif names a small
// firmware, b.bif one of 512 KB that cannot fit; they are installed in that
// order, so the small files are in place before the big copy fails.
class SetupFaultSmallDriveTest : public SetupFaultTest {
 protected:
  void SetUp() override {
    const char* drive = std::getenv(kSmallDriveVariable);
    if (drive == nullptr || *drive == '\0')
      GTEST_SKIP() << kSmallDriveVariable
                   << " names no small drive (scripts/wintests.sh mounts one when it may)";
    m_drive = drive;
    ASSERT_TRUE(IsFolder(m_drive + "\\")) << m_drive << " is no drive";
    m_base = m_drive + "\\tolvane-e2e-" + scenario.UniqueName();
    scenario.RemoveAfterwards(m_base);
  }

  std::string Root() const { return m_base + "\\kbr"; }
  std::string Firmware() const { return Root() + "\\bus\\ab-12\\firmware"; }

  void FillAndRunSetup() {
    scenario.SetKbrTool(scenario.Path("tools\\kbr"));
    scenario.SetKbrBusRoot(Root());
    scenario.AddPackageFile("a.bif", BifSection("X", {"FW=.\\bus\\ab-12\\firmware\\a.hex"}));
    scenario.AddPackageFile("a.hex", SampleBytes("a.hex"));
    scenario.AddPackageFile("b.bif", BifSection("Y", {"FW=.\\bus\\ab-12\\firmware\\big.hex"}));
    scenario.AddPackageFile("big.hex", Repeated("big.hex", 512 * 1024));
    scenario.AddFile(Firmware() + "\\big.hex", kOlderFirmware);

    // Fill the drive, leaving room for the small files only.
    const std::string driveRoot = m_drive + "\\";
    ULARGE_INTEGER available{};
    ASSERT_TRUE(GetDiskFreeSpaceExA(driveRoot.c_str(), &available, nullptr, nullptr));
    constexpr ULONGLONG kLeftFree = 64 * 1024;
    ASSERT_GT(available.QuadPart, kLeftFree) << m_drive << " is full already";
    scenario.AddFile(m_base + "\\filler", std::string(available.QuadPart - kLeftFree, 'f'));
    ASSERT_TRUE(GetDiskFreeSpaceExA(driveRoot.c_str(), &available, nullptr, nullptr));
    ASSERT_LT(available.QuadPart, 512u * 1024u) << "the drive is not full enough";

    ASSERT_NO_FATAL_FAILURE(StartWizard());
    ASSERT_NO_FATAL_FAILURE(RunSetup());
    PrintShellReports();
  }

  static constexpr const char* kOlderFirmware = "an older big.hex\r\n";
  std::string m_drive;
  std::string m_base;
};

TEST_F(SetupFaultSmallDriveTest, FirmwareThatDoesNotFitGetsTheRedCross) {
  ASSERT_NO_FATAL_FAILURE(FillAndRunSetup());

  // Wine's shell shows no error box for the full drive.
  EXPECT_TRUE(seen.empty()) << "Setup showed a message";
  const std::vector<std::pair<std::string, int>> rows = {{"a.bif", kImageInstalled},
                                                         {"a.hex", kImageInstalled},
                                                         {"b.bif", kImageInstalled},
                                                         {"big.hex", kImageFailed}};
  EXPECT_EQ(RowsAndImages(wizard->ListRows()), rows);
  EXPECT_EQ(ReadBytes(Firmware() + "\\a.hex"), std::optional<std::string>(PackageBytes("a.hex")));
  EXPECT_EQ(ReadBytes(Root() + "\\bus\\AB-12\\info\\a.bif"),
            std::optional<std::string>(PackageBytes("a.bif")));
  EXPECT_EQ(ReadBytes(Root() + "\\bus\\AB-12\\info\\b.bif"),
            std::optional<std::string>(PackageBytes("b.bif")));
  EXPECT_EQ(UpperSorted(FilesBelow(m_base)),
            UpperSorted({"filler", "kbr\\bus\\ab-12\\firmware\\a.hex",
                         "kbr\\bus\\ab-12\\firmware\\big.hex", "kbr\\bus\\ab-12\\info\\a.bif",
                         "kbr\\bus\\ab-12\\info\\b.bif"}));
  ExpectNothingElseChanged("");
  ASSERT_NO_FATAL_FAILURE(FinishQuietly());
}

// The shell alone would truncate the older big.hex in place and stop when the
// drive is full, losing the older firmware; the copy goes through a new name
// that replaces the older file only once it is whole.
TEST_F(SetupFaultSmallDriveTest, OlderFirmwareSurvivesAFailedCopyWhole) {
  ASSERT_NO_FATAL_FAILURE(FillAndRunSetup());

  const std::optional<std::string> kept = ReadBytes(Firmware() + "\\big.hex");
  ASSERT_TRUE(kept) << "the older big.hex is gone";
  EXPECT_TRUE(*kept == kOlderFirmware)
      << "the older big.hex was overwritten: " << kept->size() << " bytes now";
  ASSERT_NO_FATAL_FAILURE(FinishQuietly());
}

}  // namespace
