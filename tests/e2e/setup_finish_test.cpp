// Setup installs the package into every installed tool's firmware root and
// turns to the finish page; Finish starts the fitting update tool.
#include "tests/e2e/FileTree.h"
#include "tests/e2e/Packages.h"
#include "tests/e2e/Texts.h"
#include "tests/e2e/WizardTest.h"

#include "res/resource.h"

#include <shlobj.h>

#include <algorithm>

namespace {

// Where the KBR tool's files go when its "BusRoot" is not set.
std::string DefaultKbrRoot() {
  char folder[MAX_PATH] = {};
  // On failure this returns an empty string; the Default row asserts that it is not empty before
  // going on, so no path under it is built from nothing.
  if (FAILED(SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA, nullptr, 0, folder))) return "";
  return std::string(folder) + "\\ZELK Software\\ZELK-KBR-Firmware";
}

// Lengths are compared first, then a case-blind compare in the invariant locale, so
// "C:\T\ZKBRUPDT.EXE" equals "c:\t\zkbrupdt.exe", as Windows paths do.
bool SamePath(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), static_cast<int>(a.size()),
                        b.c_str(), static_cast<int>(b.size())) == CSTR_EQUAL;
}

// BusRoot points the KBR tool's "BusRoot" at roots\kbr in the scenario. Default leaves it unset,
// so files land under DefaultKbrRoot(), outside the scenario.
enum class KbrRoot { None, BusRoot, Default };

// One row of the table: which tools exist and which files they hold, and what the finish page and
// Finish must then show.
struct FinishCase {
  const char* name;
  KbrRoot kbr;                        // None: the KBR tool is not installed
  std::vector<const char*> kbrExes;   // in the KBR tool's folder
  bool qio;                           // the QIO tool is installed
  bool qioExe;                        // with "ZelkUpdate.exe" in its folder
  const char* label;                  // of the check box
  std::vector<const char*> messages;  // shown at Finish, in this order
  const char* launched;               // relative to the scenario folder; null: nothing
};

// Failure messages name the row of the table.
void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }

// As the rows read: the label is the KBR one whenever the KBR tool is installed. ZKBRUPDT.EXE wins
// over KBRUpdate.exe. KBRUpdate.exe alone still starts, but after kOldKbr. kQioInstalled is shown
// whenever the QIO tool is installed.
const FinishCase kFinishCases[] = {
    {"KbrOnly",
     KbrRoot::BusRoot,
     {"ZKBRUPDT.EXE", "KBRUpdate.exe"},
     false,
     false,
     text::kLaunchKbr,
     {},
     "tools\\kbr\\ZKBRUPDT.EXE"},
    {"KbrOnlyDefaultRoot",
     KbrRoot::Default,
     {"ZKBRUPDT.EXE"},
     false,
     false,
     text::kLaunchKbr,
     {},
     "tools\\kbr\\ZKBRUPDT.EXE"},
    {"KbrOnlyOldExecutable",
     KbrRoot::BusRoot,
     {"KBRUpdate.exe"},
     false,
     false,
     text::kLaunchKbr,
     {text::kOldKbr},
     "tools\\kbr\\KBRUpdate.exe"},
    {"KbrOnlyNoExecutable", KbrRoot::BusRoot, {}, false, false, text::kLaunchKbr, {}, nullptr},
    {"QioOnly",
     KbrRoot::None,
     {},
     true,
     true,
     text::kLaunchQio,
     {text::kQioInstalled},
     "tools\\qio\\ZelkUpdate.exe"},
    {"QioOnlyNoExecutable",
     KbrRoot::None,
     {},
     true,
     false,
     text::kLaunchQio,
     {text::kQioInstalled},
     nullptr},
    {"BothTools",
     KbrRoot::BusRoot,
     {"ZKBRUPDT.EXE"},
     true,
     true,
     text::kLaunchKbr,
     {text::kQioInstalled},
     "tools\\kbr\\ZKBRUPDT.EXE"},
    {"BothToolsOldKbrExecutable",
     KbrRoot::BusRoot,
     {"KBRUpdate.exe"},
     true,
     true,
     text::kLaunchKbr,
     {text::kOldKbr, text::kQioInstalled},
     "tools\\kbr\\KBRUpdate.exe"},
    {"BothToolsNoKbrExecutable",
     KbrRoot::BusRoot,
     {},
     true,
     true,
     text::kLaunchKbr,
     {text::kQioInstalled},
     nullptr},
};

class SetupFinishTest : public WizardTest, public ::testing::WithParamInterface<FinishCase> {
 protected:
  // The firmware roots that must receive the package, KBR first.
  std::vector<std::string> Roots(const FinishCase& c) const {
    // Each row yields zero, one or two roots: BothTools gives roots\kbr and tools\qio, and QioOnly
    // gives just tools\qio.
    std::vector<std::string> roots;
    if (c.kbr == KbrRoot::BusRoot) roots.push_back(scenario.Path("roots\\kbr"));
    // This is a machine-wide folder, so only the type folder below it is removed after the run.
    if (c.kbr == KbrRoot::Default) roots.push_back(DefaultKbrRoot());
    if (c.qio) roots.push_back(scenario.Path("tools\\qio"));
    return roots;
  }
};

TEST_P(SetupFinishTest, InstallsAndStartsTheFittingTool) {
  const FinishCase& c = GetParam();
  // A type of its own keeps the default root's folder apart from other runs.
  const std::string typeFolder = "e2e-" + scenario.UniqueName();
  AddFullPackage(scenario, typeFolder);
  // An empty kbrExes still makes the tool folder, so the tool counts as installed while holding no
  // executable to start.
  if (c.kbr != KbrRoot::None) {
    scenario.SetKbrTool(scenario.Path("tools\\kbr"));
    MakeFolders(scenario.Path("tools\\kbr"));
    for (const char* exe : c.kbrExes) scenario.AddStandIn(scenario.Path("tools\\kbr"), exe);
  }
  if (c.kbr == KbrRoot::BusRoot) scenario.SetKbrBusRoot(scenario.Path("roots\\kbr"));
  if (c.kbr == KbrRoot::Default) {
    ASSERT_FALSE(DefaultKbrRoot().empty());
    // bus, ZELK-KBR-Firmware and ZELK Software, unless others keep files there.
    scenario.RemoveAfterwards(DefaultKbrRoot() + "\\bus\\" + typeFolder, 3);
  }
  if (c.qio) {
    scenario.SetQioTool(scenario.Path("tools\\qio"));
    MakeFolders(scenario.Path("tools\\qio"));
    if (c.qioExe) scenario.AddStandIn(scenario.Path("tools\\qio"), "ZelkUpdate.exe");
  }
  // Each helper may fail fatally inside itself; these asserts stop the test there instead of
  // checking a page that never came.
  ASSERT_NO_FATAL_FAILURE(StartWizard());
  ASSERT_NO_FATAL_FAILURE(RunSetup());

  // The finish page.
  EXPECT_TRUE(seen.empty()) << "Setup showed a message";
  // After a setup, the hint and the setup button are hidden, and the launch box is shown and
  // ticked by default.
  EXPECT_FALSE(wizard->ItemVisible(IDC_STATIC_HINT));
  EXPECT_FALSE(wizard->ItemVisible(IDC_BUTTON_SETUP));
  EXPECT_TRUE(wizard->ItemVisible(IDC_CHECK_LAUNCH));
  EXPECT_EQ(wizard->ItemCheck(IDC_CHECK_LAUNCH), BST_CHECKED);
  EXPECT_TRUE(wizard->ItemVisible(IDC_STATIC_LAUNCH));
  EXPECT_EQ(wizard->ItemText(IDC_STATIC_LAUNCH), c.label);
  EXPECT_EQ(wizard->ItemText(IDCANCEL), text::kFinish);
  // Every file a description names is ticked; the others keep no image.
  const std::vector<std::pair<std::string, int>> rows = {{"a.bif", kImageInstalled},
                                                         {"a.hex", kImageInstalled},
                                                         {"extra.hex", kImageNone},
                                                         {"l.bpf", kImageInstalled}};
  // extra.hex is in the full package but named by no description, so its row stays without an
  // image.
  EXPECT_EQ(RowsAndImages(wizard->ListRows()), rows);

  // The copies, byte for byte, in every root and nothing more.
  for (const std::string& root : Roots(c)) {
    const std::string typeRoot = root + "\\bus\\" + typeFolder;
    std::vector<std::string> expectedFiles;
    // expectedFiles keeps the order of FullPackageDestinations and is never sorted. The equality
    // at the end of the loop therefore needs those destinations listed in sorted order.
    for (const InstalledFile& file : FullPackageDestinations()) {
      expectedFiles.push_back(file.belowTypeFolder);
      const std::optional<std::string> copy = ReadBytes(typeRoot + "\\" + file.belowTypeFolder);
      // This asserts before the dereference below, so a missing copy ends the test instead of
      // reading an empty optional.
      ASSERT_TRUE(copy) << "missing: " << typeRoot << "\\" << file.belowTypeFolder;
      EXPECT_TRUE(*copy == *ReadBytes(scenario.PackageFolder() + "\\" + file.packageName))
          << "copy differs: " << typeRoot << "\\" << file.belowTypeFolder;
    }
    std::vector<std::string> files = FilesBelow(typeRoot);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, expectedFiles) << "under " << typeRoot;
  }
  // Without a bus root nothing may land in the scenario's roots folder. Default writes to the
  // machine-wide folder instead, and None writes nowhere.
  if (c.kbr != KbrRoot::BusRoot) {
    EXPECT_TRUE(FilesBelow(scenario.Path("roots")).empty());
  }

  // Finish.
  ASSERT_NO_FATAL_FAILURE(PressFinish());
  // The messages must match in count and in order, so an extra or reordered message fails the
  // test.
  EXPECT_EQ(SeenTexts(), std::vector<std::string>(c.messages.begin(), c.messages.end()));
  for (const DialogContent& content : seen) {
    EXPECT_EQ(content.caption, text::kWizardCaption);
    EXPECT_EQ(content.buttons, std::vector<std::string>{"OK"});
  }
  // Asking for 0 launches waits for any stray start; asking for 1 waits for the expected one.
  const std::vector<Launch> launches = WaitForLaunches(c.launched != nullptr ? 1 : 0);
  if (c.launched == nullptr) {
    // The streamed text is only built when the expectation fails, that is when launches is not
    // empty, so front() is never taken on an empty vector.
    EXPECT_TRUE(launches.empty()) << "started " << launches.front().module;
  } else {
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_TRUE(SamePath(launches[0].module, scenario.Path(c.launched)))
        << "started " << launches[0].module << ", expected " << scenario.Path(c.launched);
    EXPECT_TRUE(launches[0].usesShowWindow);
    EXPECT_EQ(launches[0].showWindow, SW_HIDE);
  }
}

// The table's rows each become a test named by their name field.
INSTANTIATE_TEST_SUITE_P(Tools, SetupFinishTest, ::testing::ValuesIn(kFinishCases),
                         CaseName<FinishCase>);

using FinishPageTest = WizardTest;

TEST_F(FinishPageTest, UntickedBoxClosesWithoutMessageOrLaunch) {
  AddTypicalPackage(scenario);
  scenario.SetKbrTool(scenario.Path("tools\\kbr"));
  scenario.SetKbrBusRoot(scenario.Path("roots\\kbr"));
  scenario.SetQioTool(scenario.Path("tools\\qio"));
  scenario.AddStandIn(scenario.Path("tools\\kbr"), "ZKBRUPDT.EXE");
  scenario.AddStandIn(scenario.Path("tools\\qio"), "ZelkUpdate.exe");
  ASSERT_NO_FATAL_FAILURE(StartWizard());
  ASSERT_NO_FATAL_FAILURE(RunSetup());

  // A click is posted, not awaited. Waiting for BST_UNCHECKED keeps Finish from being pressed
  // while the box still reads ticked.
  wizard->Click(IDC_CHECK_LAUNCH);
  ASSERT_TRUE(
      wizard->WaitUntil([this] { return wizard->ItemCheck(IDC_CHECK_LAUNCH) == BST_UNCHECKED; },
                        kActionTimeoutMs, seen));
  ASSERT_NO_FATAL_FAILURE(PressFinish());
  EXPECT_TRUE(seen.empty()) << "Finish with the box unticked showed a message";
  // Asking for zero launches still waits, so a tool started late after Finish is caught.
  EXPECT_TRUE(WaitForLaunches(0).empty()) << "Finish with the box unticked started a tool";
}

}  // namespace
