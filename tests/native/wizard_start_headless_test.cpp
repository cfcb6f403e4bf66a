// The wizard's start: discovery of the update tools and the welcome page in
// each of its initial states.
#include "app/ToolDiscovery.h"
#include "kit/TextHelpers.h"
#include "res/resource.h"

#include "tests/support/HeadlessWizard.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

// The welcome intro with its %s placeholder removed, as shown when no coupler type is known.
const std::string kIntroEmpty =
    LoadStringText(IDS_WELCOME_INTRO).replace(LoadStringText(IDS_WELCOME_INTRO).find("%s"), 2, "");

// Fills the first %s of the intro with value; the tests pass a leading space, as in " AB-12".
std::string IntroNaming(const std::string& value) {
  std::string text = LoadStringText(IDS_WELCOME_INTRO);
  return text.replace(text.find("%s"), 2, value);
}

// One section whose FW entry lies under ab-12, so the intro names AB-12.
const char* const kOverviewBif = "[X]\r\nFW=.\\bus\\ab-12\\firmware\\a.hex\r\n";

// One welcome state: its inputs, then the expected hint, second button text, Setup state, row
// texts and row images, which run parallel to the rows.
struct WelcomeState {
  const char* name;
  bool tool;
  std::vector<std::pair<const char*, const char*>> files;
  bool hintShown;
  const char* button2;
  bool setupEnabled;
  std::vector<std::string> rows;
  std::vector<int> images;
  std::string intro;
};

// Without a tool, or without any description, Setup stays disabled and the list shows four blank
// rows and a message row. The button reads Finish unless package files exist, when the hint is
// shown and it reads Cancel. Once a description loads, the rows are the sorted package files.
std::vector<WelcomeState> WelcomeStates() {
  const std::vector<std::string> hint = {"", "", "", ""};
  return {
      {"no tool",
       false,
       {{"a.hex", "x"}},
       false,
       "Finish",
       false,
       {"", "", "", "", "No firmware update tool installed!"},
       {0, 0, 0, 0, 6},
       kIntroEmpty},
      {"tool, nothing found",
       true,
       {},
       false,
       "Finish",
       false,
       {"", "", "", "", "Files not found !"},
       {0, 0, 0, 0, 6},
       kIntroEmpty},
      {"tool, files but no description",
       true,
       {{"a.hex", "x"}, {"b.bpf", "y"}},
       true,
       "Cancel",
       false,
       {"", "", "", "", "Files not found !"},
       {0, 0, 0, 0, 6},
       kIntroEmpty},
      {"descriptions loaded",
       true,
       {{"a.hex", "x"}, {"a.bif", kOverviewBif}},
       true,
       "Cancel",
       true,
       {"a.bif", "a.hex"},
       {0, 0},
       IntroNaming(" AB-12")},
  };
}

// Replaces every character that is not a letter or digit with '_', e.g. "tool, nothing found"
// becomes "tool__nothing_found".
std::string CaseName(const char* name) {
  std::string text = name;
  for (char& ch : text)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return text;
}

class WelcomeTest : public WizardTest, public ::testing::WithParamInterface<WelcomeState> {};

TEST_P(WelcomeTest, WelcomePageInEachInitialState) {
  const WelcomeState& state = GetParam();
  if (state.tool) SetKbr(Win("tools\\kbr"));
  for (const auto& file : state.files) AddPackageFile(file.first, file.second);
  TestableDlg& dlg = Open();

  EXPECT_EQ(state.hintShown, headless::IsVisible(dlg, IDC_STATIC_HINT));
  EXPECT_EQ(state.button2, headless::Text(dlg, kIdCancel));
  EXPECT_EQ(state.setupEnabled, headless::IsEnabled(dlg, IDC_BUTTON_SETUP));
  EXPECT_TRUE(headless::IsVisible(dlg, IDC_BUTTON_SETUP));
  EXPECT_EQ(state.rows, headless::RowTexts(dlg, IDC_LIST_FILES));
  std::vector<int> images;
  for (const ListRow& row : headless::Rows(dlg, IDC_LIST_FILES)) images.push_back(row.image);
  EXPECT_EQ(state.images, images);
  EXPECT_EQ(state.intro, headless::Text(dlg, IDC_STATIC_INTRO));
  EXPECT_EQ("Welcome to the ZELK KBR Firmware Installer wizard.",
            headless::Text(dlg, IDC_STATIC_TITLE));
  EXPECT_FALSE(headless::IsVisible(dlg, IDC_CHECK_LAUNCH));
  EXPECT_FALSE(headless::IsVisible(dlg, IDC_STATIC_LAUNCH));
  // The launch flag stays 0 until the finish page.
  EXPECT_EQ(0, dlg.m_bLaunchTool);
  EXPECT_EQ(240, headless::ColumnWidth(dlg, IDC_LIST_FILES));
}

INSTANTIATE_TEST_SUITE_P(States, WelcomeTest, ::testing::ValuesIn(WelcomeStates()),
                         [](const ::testing::TestParamInfo<WelcomeState>& tested) {
                           return CaseName(tested.param.name);
                         });

// Without a tool the package is never scanned, yet both registry keys exist after Open although
// neither was written.
TEST_F(WizardTest, WithoutToolsThePackageIsNotLookedAtAndTheKeysExistAfterwards) {
  AddPackageFile("a.bif", kOverviewBif);
  TestableDlg& dlg = Open();
  EXPECT_FALSE(dlg.m_bToolFound);
  EXPECT_EQ("", dlg.m_strPackageDir);
  EXPECT_EQ(0, dlg.m_nFileCount);
  EXPECT_TRUE(registry_admin::KeyExists(RegRoot::CurrentUser,
                                        "Software\\ZELK Software\\ZELK-KBR-Update\\Common"));
  EXPECT_TRUE(registry_admin::KeyExists(RegRoot::CurrentUser,
                                        "Software\\ZELK Software\\ZELK-QIO-Update\\General"));
}

// Empty strings leave a value unwritten, since SetKbr and the qioValue check skip them; kFallback
// marks the expected common-data root.
struct Discovery {
  const char* name;
  const char* appPath;
  const char* busRoot;
  const char* qioValue;
  bool kbr, qio;
  std::string kbrRoot, qioRoot;
};

// Stands for the KBR tool's root under the common application data folder.
const char* const kFallback = "(common application data)";

// AppPath alone decides KBR, even when it is blanks; BusRoot without AppPath finds nothing; a
// missing BusRoot falls back to the common-data root; QIO's ROOT serves as both its root and its
// bus root.
std::vector<Discovery> Discoveries() {
  const std::string fallback = kFallback;
  return {
      {"KBR with its root", "C:\\Kbr", "D:\\Fw", "", true, false, "D:\\Fw", ""},
      {"KBR without BusRoot", "C:\\Kbr", "", "", true, false, fallback, ""},
      {"BusRoot without AppPath", "", "D:\\Fw", "", false, false, "", ""},
      {"blanks count as a value", "  ", "", "", true, false, fallback, ""},
      {"QIO only", "", "", "E:\\Qio", false, true, "", "E:\\Qio"},
      {"both", "C:\\Kbr", "D:\\Fw", "E:\\Qio", true, true, "D:\\Fw", "E:\\Qio"},
  };
}

class DiscoveryTest : public WizardTest, public ::testing::WithParamInterface<Discovery> {};

TEST_P(DiscoveryTest, FindsTheUpdateToolsAndTheirRoots) {
  const Discovery& c = GetParam();
  SetKbr(c.appPath, c.busRoot);
  if (*c.qioValue) SetQio(c.qioValue);
  // Discovery is called directly, without a dialog.
  const UpdateTools tools = DiscoverUpdateTools(GetCommonAppDataFolder());
  EXPECT_EQ(c.kbr, tools.bKbrTool);
  EXPECT_EQ(c.qio, tools.bQioTool);
  EXPECT_EQ(c.kbr || c.qio, tools.Found());
  std::string kbrRoot = c.kbrRoot;
  // The marker becomes the ProgramData folder that SetUp made the common-data folder, plus the
  // fixed suffix.
  if (kbrRoot == kFallback) kbrRoot = Win("ProgramData") + "\\ZELK Software\\ZELK-KBR-Firmware";
  EXPECT_EQ(kbrRoot, tools.strKbrBusRoot);
  EXPECT_EQ(c.qioRoot, tools.strQioBusRoot);
  EXPECT_EQ(c.qioRoot, tools.strQioRoot);
}

INSTANTIATE_TEST_SUITE_P(Registry, DiscoveryTest, ::testing::ValuesIn(Discoveries()),
                         [](const ::testing::TestParamInfo<Discovery>& tested) {
                           return CaseName(tested.param.name);
                         });

TEST_F(WizardTest, CommonAppDataWithDoubledSeparatorIsMended) {
  // The C++ literal gives C:\\ProgramData with the separator doubled, which must end up single.
  headless::SetSpecialFolder(kCsidlCommonAppData, "C:\\\\ProgramData");
  SetKbr("C:\\Kbr");
  TestableDlg& dlg = Open();
  EXPECT_EQ("C:\\ProgramData\\ZELK Software\\ZELK-KBR-Firmware", dlg.m_strKbrBusRoot);
}

TEST_F(WizardTest, UnknownCommonAppDataGivesARootAtTheDriveRoot) {
  headless::SetSpecialFolder(kCsidlCommonAppData, "");
  SetKbr("C:\\Kbr");
  TestableDlg& dlg = Open();
  // With no common-data folder the suffix alone remains, so the root starts at the drive root.
  EXPECT_EQ("\\ZELK Software\\ZELK-KBR-Firmware", dlg.m_strKbrBusRoot);
}

TEST_F(WizardTest, IntroNamesTheFirstDescriptionsCouplerType) {
  SetKbr("C:\\Kbr");
  // The scan finds a.bif before b.bif; a.bif has no section.
  AddPackageFile("a.bif", "; nothing here\r\n");
  AddPackageFile("b.bif",
                 "[One]\nFW=.\\bus\\cd-34\\fw\\b.hex\n[Two]\nFW=.\\bus\\ef-56\\fw\\c.hex\n");
  AddPackageFile("c.bif", "[Three]\nFW=.\\bus\\gh-78\\fw\\d.hex\n");
  TestableDlg& dlg = Open();
  // Sections are counted across all descriptions: none in a.bif, two in b.bif and one in c.bif
  // make 3.
  EXPECT_EQ(3, dlg.m_nSectionCount);
  // The intro takes the first section of the first description that has one, [One] of b.bif, so
  // CD-34 and not EF-56 or GH-78.
  EXPECT_EQ(IntroNaming(" CD-34"), headless::Text(dlg, IDC_STATIC_INTRO));
}

TEST_F(WizardTest, RowsAreSortedByNameWhateverTheScanOrder) {
  SetKbr("C:\\Kbr");
  AddPackageFile("m.hex", "x");
  AddPackageFile("z.hex", "x");
  AddPackageFile("a.bpf", "x");
  AddPackageFile("k.bif", "[S]\nFW=.\\bus\\t\\fw\\m.hex\n");
  TestableDlg& dlg = Open();
  // Four files, the description included, each make one row.
  EXPECT_EQ(4, dlg.m_nFileCount);
  EXPECT_EQ((std::vector<std::string>{"a.bpf", "k.bif", "m.hex", "z.hex"}),
            headless::RowTexts(dlg, IDC_LIST_FILES));
}

TEST_F(WizardTest, WindowDressing) {
  TestableDlg& dlg = Open();
  const std::vector<MenuEntry> menu = headless::SystemMenu(dlg);
  ASSERT_GE(menu.size(), 2u);
  // The About entry comes last, right after a separator.
  EXPECT_TRUE(menu[menu.size() - 2].separator);
  EXPECT_EQ(16u, menu.back().id);
  EXPECT_EQ("&About ZELK KBR Firmware Installer...", menu.back().text);

  EXPECT_NE(nullptr, dlg.m_hIcon);
  EXPECT_EQ(dlg.m_hIcon, headless::WindowRecord(dlg)->bigIcon);
  const LogFont& title = dlg.m_stcTitle.GetFontDesc();
  // The title uses a bold font of weight 700 and height -16.
  EXPECT_EQ(700, title.lfWeight);
  EXPECT_EQ(-16, title.lfHeight);
  const headless::CtlColorResult color =
      headless::ReflectCtlColor(dlg.m_stcTitle, CtlColorKind::Static);
  ASSERT_NE(nullptr, headless::BrushRecord(color.brush));
  EXPECT_EQ(MakeRgb(255, 255, 255), headless::BrushRecord(color.brush)->color);
  EXPECT_EQ(MakeRgb(255, 255, 255), headless::BkColor(dlg, IDC_LIST_FILES));
  EXPECT_EQ(MakeRgb(255, 255, 255), headless::TextBkColor(dlg, IDC_LIST_FILES));
}

}  // namespace
