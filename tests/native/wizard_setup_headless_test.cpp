// Setup, the finish page, Finish with its launch rules, and the window's
// behaviour outside the flow.
#include "kit/TextHelpers.h"
#include "kit/ZelkDialog.h"
#include "res/resource.h"

#include "tests/support/HeadlessWizard.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Returns the image index of the first row whose text equals name, or -1 when no row matches,
// which differs from every image the tests expect.
int ImageOf(const CWindow& dlg, const std::string& name) {
  for (const ListRow& row : headless::Rows(dlg, IDC_LIST_FILES)) {
    if (row.text == name) return row.image;
  }
  return -1;
}

// Its package holds five files; a.bif has one section whose FW, FWL and PARAM entries name a.hex,
// l.hex and extra.txt under bus\ab-12, while p.bpf is named by no entry.
class SetupTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    AddPackageFile("a.hex", "firmware A");
    AddPackageFile("l.hex", "loader");
    AddPackageFile("p.bpf", "parameters");
    AddPackageFile("extra.txt", "not listed");
    // extra.txt is named by PARAM but never becomes a row, so it is copied without a tick or a
    // pause.
    AddPackageFile("a.bif",
                   "[X]\r\nFW=.\\bus\\ab-12\\firmware\\a.hex\r\nFWL=.\\bus\\ab-12\\fwl\\l.hex\r\n"
                   "PARAM=.\\bus\\ab-12\\param\\extra.txt\r\n");
  }
};

// Both tools are set here, so one Setup run must reach two roots.
TEST_F(SetupTest, CopiesIntoEveryRootAndTicksEachRow) {
  SetKbr(Win("kbr-app"), Win("kbr-root"));
  SetQio(Win("qio-root"));
  TestableDlg& dlg = Open();
  ASSERT_TRUE(headless::Click(dlg, IDC_BUTTON_SETUP));

  // The same five checks run for each root; SCOPED_TRACE makes a failure name the root it happened
  // in.
  for (const char* root : {"kbr-root", "qio-root"}) {
    SCOPED_TRACE(root);
    const std::string r = std::string(root) + "/";
    // The description itself is copied into an info folder named by the upper-cased coupler type,
    // AB-12, while the files it names keep the case of their paths, ab-12.
    EXPECT_EQ(temp_->ReadFile("FWSetup/a.bif"), temp_->ReadFile(r + "bus/AB-12/info/a.bif"));
    EXPECT_EQ("firmware A", temp_->ReadFile(r + "bus/ab-12/firmware/a.hex"));
    EXPECT_EQ("loader", temp_->ReadFile(r + "bus/ab-12/fwl/l.hex"));
    EXPECT_EQ("not listed", temp_->ReadFile(r + "bus/ab-12/param/extra.txt"));
  }
  // Image 5 is the tick: the description and the two files it names that are also rows.
  EXPECT_EQ(5, ImageOf(dlg, "a.bif"));
  EXPECT_EQ(5, ImageOf(dlg, "a.hex"));
  EXPECT_EQ(5, ImageOf(dlg, "l.hex"));
  EXPECT_EQ(0, ImageOf(dlg, "p.bpf"));  // named by no description
  // One pause per ticked row; the unlisted PARAM file costs none.
  EXPECT_EQ((std::vector<unsigned>{50, 50, 50}), headless::Sleeps());
  // The wait cursor is shown and hidden once for the whole run, not once per file.
  EXPECT_EQ(1, headless::WaitCursorShows());
  EXPECT_EQ(1, headless::WaitCursorHides());

  // The finish page.
  EXPECT_FALSE(headless::IsVisible(dlg, IDC_STATIC_HINT));
  // After the run the page turns into the finish page, so the Setup button is gone.
  EXPECT_FALSE(headless::IsVisible(dlg, IDC_BUTTON_SETUP));
  EXPECT_TRUE(headless::IsVisible(dlg, IDC_CHECK_LAUNCH));
  EXPECT_TRUE(headless::IsVisible(dlg, IDC_STATIC_LAUNCH));
  // The launch box starts ticked on the finish page.
  EXPECT_EQ(1, headless::Check(dlg, IDC_CHECK_LAUNCH));
  // With both tools set, the launch label names the KBR launch.
  EXPECT_EQ(LoadStringText(IDS_LAUNCH_KBR), headless::Text(dlg, IDC_STATIC_LAUNCH));
  // The cancel button is reused as Finish rather than a new button being shown.
  EXPECT_EQ("Finish", headless::Text(dlg, kIdCancel));
  EXPECT_FALSE(headless::Click(dlg, IDC_BUTTON_SETUP));  // hidden: no second run
}

// A journal left in the root by an unfinished run is replayed backwards before any file is copied.
TEST_F(SetupTest, AnUnattendedInstallKilledHalfWayIsUndoneBeforeTheCopies) {
  SetKbr(Win("kbr-app"), Win("kbr-root"));
  // The killed run had moved the older loader aside and put a file of its
  // own in place; it never committed.
  temp_->WriteFile("kbr-root/bus/ab-12/fwl/l.hex", "the killed run's loader");
  temp_->WriteFile("kbr-root/bus/ab-12/fwl/~tv0000000000000001.bak", "older loader");
  temp_->WriteFile("kbr-root/bus/ab-12/old/stray.hex", "the killed run's");
  // The journal lists a replaced file with the name of its backup, then a new folder and a file
  // created in it. Undoing restores the backup over l.hex, removes the folder with its file and
  // deletes the journal.
  temp_->WriteFile("kbr-root/~tvjournal.tvj",
                   "tolvane-journal\t1\t00000000000000aa\n"
                   "replace\tbus\\ab-12\\fwl\\l.hex\t~tv0000000000000001.bak\n"
                   "folder\tbus\\ab-12\\old\ncreate\tbus\\ab-12\\old\\stray.hex\n");
  TestableDlg& dlg = Open();
  ASSERT_TRUE(headless::Click(dlg, IDC_BUTTON_SETUP));
  // Undone first, then installed file by file as ever.
  EXPECT_EQ("loader", temp_->ReadFile("kbr-root/bus/ab-12/fwl/l.hex"));
  EXPECT_FALSE(temp_->Exists("kbr-root/bus/ab-12/fwl/~tv0000000000000001.bak"));
  EXPECT_FALSE(temp_->Exists("kbr-root/bus/ab-12/old"));
  EXPECT_FALSE(temp_->Exists("kbr-root/~tvjournal.tvj"));
  // The user is told what was done, in one box.
  ASSERT_EQ(1u, headless::MessageBoxes().size());
  // The text is searched for its parts, so the wording around them may change without breaking the
  // test.
  const std::string& text = headless::MessageBoxes()[0].text;
  EXPECT_NE(std::string::npos, text.find("put back " + Win("kbr-root\\bus\\ab-12\\fwl\\l.hex")))
      << text;
  EXPECT_NE(std::string::npos,
            text.find("removed the new folder " + Win("kbr-root\\bus\\ab-12\\old")))
      << text;
}

// Three rows are ticked (a.bif, a.hex, l.hex), so the list must log exactly three row updates.
TEST_F(SetupTest, TicksStayVisibleWhileSetupRuns) {
  SetKbr(Win("kbr-app"), Win("kbr-root"));
  TestableDlg& dlg = Open();
  ASSERT_TRUE(headless::Click(dlg, IDC_BUTTON_SETUP));
  // Each tick is painted at once: redraw back on, then the row repainted.
  const std::vector<ListOp> log = headless::ListLog(dlg, IDC_LIST_FILES);
  const auto updates = std::count_if(
      log.begin(), log.end(), [](const ListOp& op) { return op.kind == ListOp::Kind::Update; });
  // A count other than three would mean a tick was left unpainted or a row repainted without need.
  EXPECT_EQ(3, updates);
}

TEST_F(SetupTest, UnsafeAndFailingFilesGetTheRedCross) {
  // Each ".\" loses its dot when read and again when installed: four dots climb.
  AddPackageFile("evil.bif", "[E]\nFW=.\\....\\x\\p.bpf\nFWL=C:\\Windows\\l.hex\n");
  // A file takes the name of the ab-12 folder, so no file under bus\ab-12 can get its folder.
  temp_->WriteFile("kbr-root/bus/ab-12", "a file standing where a folder must be");
  SetKbr(Win("kbr-app"), Win("kbr-root"));
  TestableDlg& dlg = Open();
  ASSERT_TRUE(headless::Click(dlg, IDC_BUTTON_SETUP));

  EXPECT_EQ(4, ImageOf(dlg, "a.hex"));  // its folder cannot be made
  EXPECT_EQ(4, ImageOf(dlg, "p.bpf"));  // refused: climbs out of the root
  // Nothing may be written outside the root, whether measured from the temp folder or from the
  // root's parent.
  EXPECT_FALSE(temp_->Exists("x/p.bpf"));
  EXPECT_FALSE(temp_->Exists("kbr-root/../x/p.bpf"));
  // The blocking file is left as it was.
  EXPECT_EQ("a file standing where a folder must be", temp_->ReadFile("kbr-root/bus/ab-12"));
  EXPECT_EQ(5, ImageOf(dlg, "a.bif"));  // info\ of AB-12 is another folder
  // The portable backend tells the user of the failed copy.
  EXPECT_FALSE(headless::MessageBoxes().empty());
}

TEST_F(SetupTest, FaultsAreSurvivedAndShown) {
  // Both roots the same folder, a file named twice, a source gone after the scan.
  AddPackageFile("b.bif", "[Y]\nFW=.\\bus\\cd-34\\firmware\\a.hex\n");
  // Both tools share one root, so every file is copied twice onto the same target.
  SetKbr(Win("kbr-app"), Win("same-root"));
  SetQio(Win("same-root"));
  TestableDlg& dlg = Open();
  // l.hex is removed after Open, so it was listed by the scan but is missing when Setup copies.
  std::remove(Host("FWSetup/l.hex").c_str());
  ASSERT_TRUE(headless::Click(dlg, IDC_BUTTON_SETUP));

  EXPECT_EQ("firmware A", temp_->ReadFile("same-root/bus/ab-12/firmware/a.hex"));
  // b.bif names a.hex under cd-34 as well, so the one source file reaches two targets.
  EXPECT_EQ("firmware A", temp_->ReadFile("same-root/bus/cd-34/firmware/a.hex"));
  // a.hex still gets its tick although it is named twice.
  EXPECT_EQ(5, ImageOf(dlg, "a.hex"));
  EXPECT_EQ(5, ImageOf(dlg, "b.bif"));
  EXPECT_EQ(4, ImageOf(dlg, "l.hex"));  // listed, then gone: not installed
  EXPECT_FALSE(temp_->Exists("same-root/bus/ab-12/fwl/l.hex"));
}

// InstallFile is called directly, one relative path at a time; each call reports success as a
// bool.
TEST_F(SetupTest, InstallOperationsReportWhatHappened) {
  SetKbr(Win("kbr-app"), Win("kbr-root"));
  TestableDlg& dlg = Open();
  EXPECT_TRUE(dlg.InstallFile(".\\bus\\x\\a.hex"));
  // An empty path fails.
  EXPECT_FALSE(dlg.InstallFile(""));
  // A path whose source file is not in the package fails.
  EXPECT_FALSE(dlg.InstallFile(".\\bus\\x\\missing.hex"));
  EXPECT_FALSE(dlg.InstallFile(".\\...\\a.hex"));  // becomes \..\a.hex
  EXPECT_EQ("firmware A", temp_->ReadFile("kbr-root/bus/x/a.hex"));
}

// One row of the launch table: which tools are set, which programs exist, the string ids of the
// message boxes expected in order, and the program expected to be opened.
struct LaunchCase {
  const char* name;
  bool kbr, qio;
  std::vector<const char*> kbrFiles;
  bool qioExe;
  std::vector<int> messages;
  const char* launched;  // relative to the temp folder, or ""
};

// The table shows the rules. ZKBRUPDT.EXE is preferred to KBRUpdate.exe; falling back to
// KBRUpdate.exe adds box 116. Any case with QIO set shows 117. When KBR is set, QIO's program is
// never opened, even if KBR's is missing ("both without KBR exe").
std::vector<LaunchCase> LaunchCases() {
  return {
      {"KBR", true, false, {"ZKBRUPDT.EXE", "KBRUpdate.exe"}, false, {}, "kbr-app\\ZKBRUPDT.EXE"},
      {"old KBR", true, false, {"KBRUpdate.exe"}, false, {116}, "kbr-app\\KBRUpdate.exe"},
      {"KBR without exe", true, false, {}, false, {}, ""},
      {"QIO", false, true, {}, true, {117}, "qio-root\\ZelkUpdate.exe"},
      {"QIO without exe", false, true, {}, false, {117}, ""},
      {"both", true, true, {"ZKBRUPDT.EXE"}, true, {117}, "kbr-app\\ZKBRUPDT.EXE"},
      {"both, old KBR", true, true, {"KBRUpdate.exe"}, true, {116, 117}, "kbr-app\\KBRUpdate.exe"},
      {"both without KBR exe", true, true, {}, true, {117}, ""},
  };
}

// Inherits SetupTest's package, so Setup has files to copy before Finish is pressed.
class LaunchTest : public SetupTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchTest, FinishLaunchesTheFittingTool) {
  const LaunchCase& c = GetParam();
  if (c.kbr) SetKbr(Win("kbr-app"), Win("kbr-root"));
  if (c.qio) SetQio(Win("qio-root"));
  for (const char* exe : c.kbrFiles) temp_->WriteFile(std::string("kbr-app/") + exe, "exe");
  if (c.qioExe) temp_->WriteFile("qio-root/ZelkUpdate.exe", "exe");
  TestableDlg& dlg = Open();
  ASSERT_TRUE(headless::Click(dlg, IDC_BUTTON_SETUP));
  // The label names KBR whenever it is set and QIO only when it stands alone.
  EXPECT_EQ(LoadStringText(c.kbr ? IDS_LAUNCH_KBR : IDS_LAUNCH_QIO),
            headless::Text(dlg, IDC_STATIC_LAUNCH));
  // Finish is the cancel button renamed, so the launch happens on this click.
  ASSERT_TRUE(headless::Click(dlg, kIdCancel));

  std::vector<int> shown;
  for (const headless::MessageBoxRecord& box : headless::MessageBoxes()) {
    shown.push_back(box.stringId);
    EXPECT_EQ("ZELK KBR Firmware Installer", box.caption);
    // Every box shares one caption and one type, whichever message it carries.
    EXPECT_EQ(0x30u, box.type);
  }
  EXPECT_EQ(c.messages, shown);
  const auto& opens = headless::ShellOpens();
  // An empty launched string means no program may be opened.
  if (*c.launched) {
    ASSERT_EQ(1u, opens.size());
    EXPECT_EQ(Win(c.launched), opens[0].target);
    // The program is opened with the hide show command.
    EXPECT_EQ(ShowCommand::Hide, opens[0].show);
  } else {
    EXPECT_TRUE(opens.empty());
  }
  // The dialog ends with kIdCancel even when Finish launched a program.
  EXPECT_EQ(kIdCancel, headless::ModalResult(dlg));
}

// gtest allows only letters, digits and underscores in parameter names, so "both, old KBR" becomes
// "both__old_KBR".
INSTANTIATE_TEST_SUITE_P(Tools, LaunchTest, ::testing::ValuesIn(LaunchCases()),
                         [](const ::testing::TestParamInfo<LaunchCase>& tested) {
                           std::string name = tested.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// Esc on the welcome page ends the dialog without the launch rules running, even with a program
// present.
TEST_F(SetupTest, EscOnTheWelcomePageLaunchesNothing) {
  SetKbr(Win("kbr-app"), Win("kbr-root"));
  SetQio(Win("qio-root"));
  temp_->WriteFile("kbr-app/ZKBRUPDT.EXE", "exe");
  TestableDlg& dlg = Open();
  ASSERT_TRUE(headless::PressEscape(dlg));
  EXPECT_TRUE(headless::IsEnded(dlg));
  EXPECT_TRUE(headless::MessageBoxes().empty());
  EXPECT_TRUE(headless::ShellOpens().empty());
}

TEST_F(SetupTest, UntickedBoxLaunchesNothing) {
  SetKbr(Win("kbr-app"), Win("kbr-root"));
  SetQio(Win("qio-root"));
  temp_->WriteFile("kbr-app/ZKBRUPDT.EXE", "exe");
  TestableDlg& dlg = Open();
  ASSERT_TRUE(headless::Click(dlg, IDC_BUTTON_SETUP));
  ASSERT_TRUE(headless::Click(dlg, IDC_CHECK_LAUNCH));  // untick
  ASSERT_TRUE(headless::Click(dlg, kIdCancel));
  EXPECT_TRUE(headless::MessageBoxes().empty());
  EXPECT_TRUE(headless::ShellOpens().empty());
}

// The list is display only: a click on a row and the item-changing notification are both refused.
TEST_F(WizardTest, ListRowsRefuseEveryChange) {
  SetKbr("C:\\Kbr");
  TestableDlg& dlg = Open();
  EXPECT_FALSE(headless::ClickListRow(dlg, IDC_LIST_FILES, 4));
  const headless::MessageResult result =
      headless::SendNotify(dlg, IDC_LIST_FILES, kLvnItemChanging);
  EXPECT_TRUE(result.handled);
  // Answering the item-changing notification with 1 stops the list from applying the change.
  EXPECT_EQ(1, result.result);
}

// SetModalDriver runs its callback inside each modal about box; clicking OK ends that box so the
// menu command returns.
TEST_F(WizardTest, AboutBoxFromTheSystemMenu) {
  TestableDlg& dlg = Open();
  std::vector<std::string> captions;
  headless::SetModalDriver([&](CDialog& about) {
    EXPECT_EQ(IDD_ABOUTBOX, about.GetTemplateId());
    captions.push_back(about.GetWindowText());
    EXPECT_EQ("ZELK KBR Firmware Installer", headless::Text(about, IDC_ABOUT_TITLE));
    EXPECT_EQ("4.0.BETA3", headless::Text(about, IDC_ABOUT_VERSION));
    EXPECT_EQ("2010-06-02", headless::Text(about, IDC_ABOUT_DATE));
    EXPECT_TRUE(headless::Click(about, kIdOk));
  });
  // 16 is the About entry appended to the system menu (see WindowDressing).
  EXPECT_TRUE(headless::ChooseSystemMenuEntry(dlg, 16));
  // Command 17, sent directly, also opens the about box, so two captions are recorded.
  headless::SendSysCommand(dlg, 17);
  EXPECT_EQ((std::vector<std::string>{"About ZELK KBR Firmware Installer",
                                      "About ZELK KBR Firmware Installer"}),
            captions);
  EXPECT_FALSE(headless::IsEnded(dlg));
  headless::SendSysCommand(dlg, kScClose);  // the close box: OnCancel
  EXPECT_TRUE(headless::IsEnded(dlg));
}

TEST_F(WizardTest, MinimisedWindowDrawsItsIconCentred) {
  TestableDlg& dlg = Open();
  headless::Minimize(dlg);
  headless::Paint(dlg);
  const std::vector<PaintEvent> log = headless::PaintLog(dlg);
  const auto draw = std::find_if(log.begin(), log.end(), [](const PaintEvent& event) {
    return event.kind == PaintEvent::Kind::DrawIcon;
  });
  ASSERT_NE(log.end(), draw);
  // The icon drawn is the dialog's own.
  EXPECT_EQ(dlg.m_hIcon, draw->icon);
  // A minimised window has an empty client area: (0 - 32 + 1) / 2 = -15.
  EXPECT_EQ(-15, draw->x);
  EXPECT_EQ(-15, draw->y);
  // The drag icon for a minimised window is that same icon.
  EXPECT_EQ(dlg.m_hIcon, headless::QueryDragIcon(dlg));
}

TEST_F(WizardTest, DestroyingTwiceFreesTheDescriptionsOnce) {
  SetKbr("C:\\Kbr");
  AddPackageFile("a.bif", "[A]\n[B]\n");
  TestableDlg& dlg = Open();
  // Two sections give two descriptions to free.
  ASSERT_EQ(2, dlg.m_nSectionCount);
  // The dialog is ended before it is destroyed, as TearDown also does.
  dlg.EndDialog(kIdCancel);
  // The sanitizers of the native build catch a second delete or a leak.
  EXPECT_TRUE(headless::Destroy(dlg));
  // The second Destroy must do nothing; its result is not checked.
  headless::Destroy(dlg);
}

TEST_F(WizardTest, OnlyTheKitsPrivateMessageIsAnsweredByTheKit) {
  TestableDlg& dlg = Open();
  // The kit answers its own private message with 0.
  const headless::MessageResult own = headless::SendMessage(dlg, kWmZelkPrivate, 7, 9);
  EXPECT_TRUE(own.handled);
  EXPECT_EQ(0, own.result);
  // Its neighbours are the application's: the kit leaves them alone.
  for (const unsigned other : {kWmZelkPrivate - 1, kWmZelkPrivate + 1})
    EXPECT_FALSE(headless::SendMessage(dlg, other, 7, 9).handled);
}

}  // namespace
