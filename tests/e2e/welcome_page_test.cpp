// The welcome page in each of its initial states, and what the user can and
// cannot do on it.
#include "tests/e2e/FileTree.h"
#include "tests/e2e/Packages.h"
#include "tests/e2e/Texts.h"
#include "tests/e2e/WizardTest.h"

#include "res/resource.h"

#include <commctrl.h>

#include <functional>

namespace {

using Rows = std::vector<std::pair<std::string, int>>;

// Four blank rows above the hint, which sorts last.
Rows HintRows(const char* hint) {
  // Rows are compared in order as (text, image) pairs, so the hint must be the fifth row.
  return {{"", kImageNone},
          {"", kImageNone},
          {"", kImageNone},
          {"", kImageNone},
          {hint, kImageWarning}};
}

// How TEMP is given to the wizard: the scenario's own value, that value with a trailing backslash,
// or removed with TMP set instead.
enum class TempVariable { Scenario, TrailingBackslash, Unset };

struct WelcomeCase {
  const char* name;
  std::function<void(Scenario&)> prepare;
  TempVariable temp;
  // Whether IDC_STATIC_HINT is visible; its text is checked to be kHint in every case.
  bool hintShown;
  // The caption of the IDCANCEL button, kFinish or kCancel in the table.
  const char* button2;
  bool setupEnabled;
  // The file list expected in order: each row's text and image index.
  Rows rows;
  const char* introType;  // what stands between the maker's name and " fieldbus"
};

// Failure messages name the row of the table.
void PrintTo(const WelcomeCase& c, std::ostream* os) { *os << c.name; }

// Registers only the KBR tool's path, with no bus root.
void KbrTool(Scenario& s) { s.SetKbrTool(s.Path("tools\\kbr")); }

const WelcomeCase kWelcomeCases[] = {
    {"NoRegistryValues", [](Scenario& s) { AddTypicalPackage(s); },  // there, but not looked at
     TempVariable::Scenario, false, text::kFinish, false, HintRows(text::kNoTool), ""},
    {"BusRootWithoutAppPath",
     [](Scenario& s) {
       s.SetKbrBusRoot(s.Path("roots\\kbr"));
       AddTypicalPackage(s);
     },
     TempVariable::Scenario, false, text::kFinish, false, HintRows(text::kNoTool), ""},
    {"AppPathNotAString",
     [](Scenario& s) {
       // The values are DWORDs where strings belong, which counts as no tool at all.
       Scenario::SetDword(kKbrKey, "AppPath", 1);
       Scenario::SetDword(kQioKey, "ROOT", 1);
       AddTypicalPackage(s);
     },
     TempVariable::Scenario, false, text::kFinish, false, HintRows(text::kNoTool), ""},
    {"KbrToolNoPackageFolder", KbrTool, TempVariable::Scenario, false, text::kFinish, false,
     HintRows(text::kFilesNotFound), ""},
    {"QioToolEmptyPackage",
     [](Scenario& s) {
       s.SetQioTool(s.Path("tools\\qio"));
       // The only file is one that is not a package file, so the list shows the files-not-found
       // hint.
       s.AddPackageFile("readme.txt", "not a package file");
     },
     TempVariable::Scenario, false, text::kFinish, false, HintRows(text::kFilesNotFound), ""},
    {"PackageFilesWithoutDescription",
     [](Scenario& s) {
       KbrTool(s);
       // Package files without any .bif turn on the hint and Cancel but keep Setup disabled, and
       // the list still shows only the files-not-found hint.
       s.AddPackageFile("a.hex", SampleBytes("a.hex"));
       s.AddPackageFile("b.bpf", SampleBytes("b.bpf"));
     },
     TempVariable::Scenario, true, text::kCancel, false, HintRows(text::kFilesNotFound), ""},
    {"DescriptionWithoutSections",
     [](Scenario& s) {
       KbrTool(s);
       // Keys before any header belong to no listed section.
       s.AddPackageFile("a.bif", "FW=.\\bus\\ab-12\\firmware\\a.hex\r\n");
       s.AddPackageFile("a.hex", SampleBytes("a.hex"));
       // A folder named like a description file is not read as one.
       s.AddPackageFolder("old.bif");
     },
     TempVariable::Scenario, true, text::kCancel, false, HintRows(text::kFilesNotFound), ""},
    {"TypicalPackage",
     [](Scenario& s) {
       KbrTool(s);
       // The intro names the type AB-12 from the description, and the list shows the two package
       // files.
       AddTypicalPackage(s);
     },
     TempVariable::Scenario, true, text::kCancel, true,
     Rows{{"a.bif", kImageNone}, {"a.hex", kImageNone}}, " AB-12"},
    {"TypicalPackageQioOnly",
     [](Scenario& s) {
       s.SetQioTool(s.Path("tools\\qio"));
       AddTypicalPackage(s);
     },
     TempVariable::Scenario, true, text::kCancel, true,
     Rows{{"a.bif", kImageNone}, {"a.hex", kImageNone}}, " AB-12"},
    {"SeveralDescriptions",
     [](Scenario& s) {
       KbrTool(s);
       // The first section of the first file names the type, not the
       // alphabetically first section.
       s.AddPackageFile("a.bif", BifSection("Y", {"FW=.\\bus\\pq-1\\firmware\\p.hex"}) +
                                     BifSection("B", {"FW=.\\bus\\ab-12\\firmware\\a.hex"}));
       // Rows come sorted by name. 0.bpf is listed though no section names it, and notes.txt is
       // not. The type PQ-1 is the upper-cased pq-1 of the first section's path.
       s.AddPackageFile("z.bif", BifSection("A", {"FW=.\\bus\\zz-9\\firmware\\z.hex"}));
       for (const char* name : {"p.hex", "a.hex", "z.hex", "0.bpf"})
         s.AddPackageFile(name, SampleBytes(name));
       s.AddPackageFile("notes.txt", "not listed");
     },
     TempVariable::Scenario, true, text::kCancel, true,
     Rows{{"0.bpf", kImageNone},
          {"a.bif", kImageNone},
          {"a.hex", kImageNone},
          {"p.hex", kImageNone},
          {"z.bif", kImageNone},
          {"z.hex", kImageNone}},
     " PQ-1"},
    {"TempWithTrailingBackslash",
     [](Scenario& s) {
       KbrTool(s);
       // A trailing backslash on TEMP must give exactly the same page as the plain value.
       AddTypicalPackage(s);
     },
     TempVariable::TrailingBackslash, true, text::kCancel, true,
     Rows{{"a.bif", kImageNone}, {"a.hex", kImageNone}}, " AB-12"},
    {"TempUnset",
     [](Scenario& s) {
       KbrTool(s);
       AddTypicalPackage(s);  // under TMP, which is not where the package is looked for
     },
     TempVariable::Unset, false, text::kFinish, false, HintRows(text::kFilesNotFound), ""},
};

class WelcomePageTest : public WizardTest, public ::testing::WithParamInterface<WelcomeCase> {};

TEST_P(WelcomePageTest, ShowsTheInitialState) {
  const WelcomeCase& c = GetParam();
  // Each case starts with no KBR key, so the key-exists checks at the end prove the wizard made
  // it.
  ASSERT_FALSE(Scenario::KeyExists(kKbrKey));
  c.prepare(scenario);
  std::vector<EnvSetting> environment = scenario.Environment();
  if (c.temp == TempVariable::TrailingBackslash) {
    environment.push_back({"TEMP", scenario.TempFolder() + "\\"});
  } else if (c.temp == TempVariable::Unset) {
    // Without TEMP the package is looked for in C:\FWSetup.
    if (IsFolder("C:\\FWSetup")) GTEST_SKIP() << "C:\\FWSetup exists on this machine";
    // std::nullopt removes TEMP from the child's environment. TMP points at the package's folder,
    // but the page still finds nothing.
    environment.push_back({"TEMP", std::nullopt});
    environment.push_back({"TMP", scenario.TempFolder()});
  }
  ASSERT_NO_FATAL_FAILURE(StartWizard(environment));

  EXPECT_EQ(wizard->ItemText(IDC_STATIC_TITLE), text::kWelcomeTitle);
  EXPECT_EQ(wizard->ItemText(IDC_STATIC_INTRO),
            std::string(text::kIntroStart) + c.introType + text::kIntroEnd);
  EXPECT_EQ(wizard->ItemVisible(IDC_STATIC_HINT), c.hintShown);
  EXPECT_EQ(wizard->ItemText(IDC_STATIC_HINT), text::kHint);
  EXPECT_EQ(wizard->ItemText(IDCANCEL), c.button2);
  EXPECT_TRUE(wizard->ItemVisible(IDCANCEL));
  EXPECT_TRUE(wizard->ItemEnabled(IDCANCEL));
  EXPECT_TRUE(wizard->ItemVisible(IDC_BUTTON_SETUP));
  EXPECT_EQ(wizard->ItemText(IDC_BUTTON_SETUP), text::kSetup);
  EXPECT_EQ(wizard->ItemEnabled(IDC_BUTTON_SETUP), c.setupEnabled);
  // The launch checkbox and its label stay hidden and unchecked on the welcome page.
  EXPECT_FALSE(wizard->ItemVisible(IDC_CHECK_LAUNCH));
  EXPECT_FALSE(wizard->ItemVisible(IDC_STATIC_LAUNCH));
  EXPECT_EQ(wizard->ItemCheck(IDC_CHECK_LAUNCH), BST_UNCHECKED);
  EXPECT_TRUE(wizard->ItemVisible(IDC_LIST_FILES));
  const std::vector<ListRow> rows = wizard->ListRows();
  EXPECT_EQ(RowsAndImages(rows), c.rows);
  // A state of 0 means no row is selected or focused at startup.
  for (const ListRow& row : rows) EXPECT_EQ(row.state, 0u) << row.text;

  // Closing must not show any message box, and seen collects every one that appeared.
  ASSERT_NO_FATAL_FAILURE(PressFinish());
  EXPECT_TRUE(seen.empty()) << "closing showed a message";
  // The reader leaves both keys behind, also when it found nothing in them.
  EXPECT_TRUE(Scenario::KeyExists(kKbrKey));
  EXPECT_TRUE(Scenario::KeyExists(kQioKey));
}

INSTANTIATE_TEST_SUITE_P(States, WelcomePageTest, ::testing::ValuesIn(kWelcomeCases),
                         CaseName<WelcomeCase>);

using FileListTest = WizardTest;

TEST_F(FileListTest, RefusesSelectionByMouseAndKeyboard) {
  scenario.SetKbrTool(scenario.Path("tools\\kbr"));
  AddTypicalPackage(scenario);
  ASSERT_NO_FATAL_FAILURE(StartWizard());
  const std::vector<ListRow> before = wizard->ListRows();
  ASSERT_EQ(before.size(), 2u);

  // Every row is clicked. A row with no rectangle to click fails the test at once.
  for (int index = 0; index < static_cast<int>(before.size()); ++index)
    ASSERT_TRUE(wizard->ClickListRow(index)) << "no rectangle for row " << index;
  HWND list = wizard->Item(IDC_LIST_FILES);
  // Keys that would move the focus or select rows in an ordinary list view.
  for (int key : {VK_HOME, VK_DOWN, VK_SPACE, VK_END, VK_UP})
    wizard->PressKey(list, static_cast<UINT>(key));
  // The wizard must have handled the clicks and keys before the list is read back.
  ASSERT_TRUE(wizard->Settle());

  // After all of that, no row is selected or focused, and the rows are unchanged.
  EXPECT_EQ(wizard->ListFind(LVNI_SELECTED), -1);
  EXPECT_EQ(wizard->ListFind(LVNI_FOCUSED), -1);
  const std::vector<ListRow> after = wizard->ListRows();
  EXPECT_EQ(RowsAndImages(after), RowsAndImages(before));
  for (const ListRow& row : after) EXPECT_EQ(row.state, 0u) << row.text;

  ASSERT_NO_FATAL_FAILURE(PressFinish());
  EXPECT_TRUE(seen.empty());
}

}  // namespace
