// Leaving the wizard from its welcome page: whatever way the user takes, it
// closes at once, says nothing, starts nothing and copies nothing.
#include "tests/e2e/FileTree.h"
#include "tests/e2e/Packages.h"
#include "tests/e2e/WizardTest.h"

#include "res/resource.h"

namespace {

enum class CloseBy { Button2, Escape, CloseCommand };

struct CloseCase {
  const char* name;
  CloseBy by;
  bool toolsInstalled;
};

// Failure messages name the row of the table.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

const CloseCase kCloseCases[] = {
    {"Button2NoTool", CloseBy::Button2, false},
    {"Button2ToolsInstalled", CloseBy::Button2, true},
    {"EscapeNoTool", CloseBy::Escape, false},
    {"EscapeToolsInstalled", CloseBy::Escape, true},
    {"CloseCommandNoTool", CloseBy::CloseCommand, false},
    {"CloseCommandToolsInstalled", CloseBy::CloseCommand, true},
};

class CloseTest : public WizardTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, ClosesWithoutMessageOrLaunch) {
  const CloseCase& c = GetParam();
  AddTypicalPackage(scenario);
  if (c.toolsInstalled) {
    // Both tools with their executables: Finish with the box ticked would
    // show a message and start one.
    scenario.SetKbrTool(scenario.Path("tools\\kbr"));
    scenario.SetKbrBusRoot(scenario.Path("roots\\kbr"));
    scenario.SetQioTool(scenario.Path("tools\\qio"));
    scenario.AddStandIn(scenario.Path("tools\\kbr"), "ZKBRUPDT.EXE");
    scenario.AddStandIn(scenario.Path("tools\\kbr"), "KBRUpdate.exe");
    scenario.AddStandIn(scenario.Path("tools\\qio"), "ZelkUpdate.exe");
  }
  ASSERT_NO_FATAL_FAILURE(StartWizard());
  if (c.toolsInstalled) {
    ASSERT_TRUE(wizard->ItemEnabled(IDC_BUTTON_SETUP));
  }

  switch (c.by) {
    case CloseBy::Button2:
      ASSERT_NO_FATAL_FAILURE(CloseAndWait([this] { wizard->Click(IDCANCEL); }));
      break;
    case CloseBy::Escape:
      ASSERT_NO_FATAL_FAILURE(CloseAndWait([this] { wizard->PressEscape(); }));
      break;
    case CloseBy::CloseCommand:
      ASSERT_NO_FATAL_FAILURE(CloseAndWait([this] { wizard->SysCommand(SC_CLOSE); }));
      break;
  }

  EXPECT_TRUE(seen.empty()) << "closing showed a message";
  EXPECT_TRUE(WaitForLaunches(0).empty()) << "closing started an update tool";
  EXPECT_TRUE(FilesBelow(scenario.Path("roots")).empty()) << "closing copied files";
  std::vector<std::string> qioFiles = FilesBelow(scenario.Path("tools\\qio"));
  EXPECT_LE(qioFiles.size(), 1u) << "closing copied files into the QIO tool's root";
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseTest, ::testing::ValuesIn(kCloseCases), CaseName<CloseCase>);

}  // namespace
