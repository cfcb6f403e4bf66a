// The about box, opened through the wizard's system menu command. The menu
// itself cannot be read from another process, so its command is sent.
#include "tests/e2e/Packages.h"
#include "tests/e2e/Texts.h"
#include "tests/e2e/WizardTest.h"

#include "res/resource.h"

namespace {

// The three ways the box is dismissed; each case below uses a different one.
enum class AboutClose { Ok, Escape, CloseBox };

// `command` is the WPARAM of the WM_SYSCOMMAND posted to the wizard.
struct AboutCase {
  WPARAM command;
  AboutClose close;
};

using AboutBoxTest = WizardTest;

TEST_F(AboutBoxTest, OpensFromTheSystemMenuCommandAndCloses) {
  AddTypicalPackage(scenario);
  scenario.SetKbrTool(scenario.Path("tools\\kbr"));
  ASSERT_NO_FATAL_FAILURE(StartWizard());

  // Command 16, and 16 with low bits set; each closing way of the box.
  const AboutCase cases[] = {{IDM_ABOUTBOX, AboutClose::Ok},
                             {IDM_ABOUTBOX | 1, AboutClose::Escape},
                             {IDM_ABOUTBOX | 0xF, AboutClose::CloseBox}};
  // Each case reopens the box on the same wizard, so a box that left the wizard disabled or ended
  // it fails the next case.
  for (const AboutCase& c : cases) {
    SCOPED_TRACE("system command " + std::to_string(c.command));
    // The system reserves the low four bits of a system command, so IDM_ABOUTBOX | 1 and | 0xF
    // must still open the box.
    wizard->SysCommand(c.command);
    HWND about = wizard->WaitForDialog(text::kAboutCaption, kActionTimeoutMs);
    ASSERT_NE(about, nullptr) << "no about box";
    EXPECT_EQ(TextOf(about), text::kAboutCaption);
    EXPECT_EQ(TextOf(GetDlgItem(about, IDC_ABOUT_TITLE)), text::kWizardCaption);
    EXPECT_EQ(TextOf(GetDlgItem(about, IDC_ABOUT_VERSION)), text::kVersion);
    EXPECT_EQ(TextOf(GetDlgItem(about, IDC_ABOUT_DATE)), text::kDate);
    EXPECT_FALSE(TextOf(GetDlgItem(about, IDC_ABOUT_COPYRIGHT)).empty());
    const std::string mail = TextOf(GetDlgItem(about, IDC_ABOUT_MAIL));
    const std::string web = TextOf(GetDlgItem(about, IDC_ABOUT_WEB));
    EXPECT_NE(mail.find('@'), std::string::npos) << mail;
    EXPECT_FALSE(web.empty());
    EXPECT_EQ(web.find("://"), std::string::npos) << "the address is shown without a scheme";
    EXPECT_EQ(TextOf(GetDlgItem(about, IDOK)), "OK");
    // Modal over the wizard.
    EXPECT_FALSE(IsWindowEnabled(wizard->Window()));

    switch (c.close) {
      case AboutClose::Ok:
        PostMessageA(GetDlgItem(about, IDOK), BM_CLICK, 0, 0);
        break;
      case AboutClose::Escape:
        // The key goes to the OK button; Escape there must close the box as a cancel.
        wizard->PressKey(GetDlgItem(about, IDOK), VK_ESCAPE);
        break;
      case AboutClose::CloseBox:
        PostMessageA(about, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    }
    ASSERT_TRUE(WaitForWindowGone(about, kActionTimeoutMs)) << "the about box stayed open";
    // Polled rather than read once, because re-enabling happens on the wizard's thread; other
    // dialogs met meanwhile land in `seen`, which must stay empty.
    ASSERT_TRUE(wizard->WaitUntil([this] { return IsWindowEnabled(wizard->Window()) != FALSE; },
                                  kActionTimeoutMs, seen));
    EXPECT_FALSE(process->HasExited()) << "closing the about box ended the wizard";
    EXPECT_TRUE(seen.empty());
  }

  // The wizard is as it was.
  EXPECT_TRUE(wizard->ItemEnabled(IDC_BUTTON_SETUP));
  // The button still reads Cancel, not Finish: the about box did not move the wizard on.
  EXPECT_EQ(wizard->ItemText(IDCANCEL), text::kCancel);
  ASSERT_NO_FATAL_FAILURE(PressFinish());
  EXPECT_TRUE(seen.empty());
}

}  // namespace
