// The window framework on headless windows: what the wizard's code relies on
// and what could go wrong without anyone noticing, such as a dialog built
// from the wrong template items, a list that forgets its order, a click on a
// hidden button that still fires, or a DestroyWindow that runs twice.
#include "platform/app.h"
#include "platform/headless.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Raw values of the Win32 style bits and message of the same names; the tests mask the headless
// records' style fields with them and compare the message log against the last one.
constexpr std::uint32_t kWsTabStop = 0x00010000;
constexpr std::uint32_t kLvsSortAscending = 0x0010;
constexpr std::uint32_t kBsAutoCheckBox = 0x3;
constexpr std::uint32_t kSsBitmap = 0xE;
constexpr unsigned kWmIconEraseBkgnd = 0x0027;

// A dialog that counts what the framework calls and can be told what to do.
class ProbeDialog : public CDialog {
 public:
  // Defaults to the wizard's template, so most tests build the wizard; the about box is chosen by
  // passing its template id.
  explicit ProbeDialog(int templateId = IDD_TOLVANE_DIALOG, CWnd* pParent = nullptr)
      : CDialog(templateId, pParent) {}

  // Counts before calling the base, and runs onInit only after it, so a hook already finds every
  // template item built; the base's result is passed back unchanged.
  bool OnInitDialog() override {
    ++initCalls;
    const bool result = CDialog::OnInitDialog();
    if (onInit) onInit(*this);
    return result;
  }
  // Binds the list and the check box only for the wizard template, so an about box built from
  // ProbeDialog exchanges nothing.
  void DoDataExchange(CDataExchange* pDX) override {
    if (GetTemplateId() != IDD_TOLVANE_DIALOG) return;
    DDX_Control(pDX, IDC_LIST_FILES, list);
    DDX_Check(pDX, IDC_CHECK_LAUNCH, launch);
  }
  // Counted so that tests can prove that every way out of DoModal calls the virtual DestroyWindow
  // exactly once.
  bool DestroyWindow() override {
    ++destroyCalls;
    return CDialog::DestroyWindow();
  }
  // Counts each arrival before the default handling, so cancelCalls says that OnCancel ran, while
  // headless::IsEnded says whether the dialog really ended.
  void OnCancel() override {
    ++cancelCalls;
    CDialog::OnCancel();
  }
  // Records every command as (id, notify code) before the default handling, so a test can see that
  // a refused click produced no command at all.
  bool OnCommand(int id, int notifyCode) override {
    commands.emplace_back(id, notifyCode);
    return CDialog::OnCommand(id, notifyCode);
  }
  // With refuseItemChanges set, an LVN_ITEMCHANGING answered with result 1 refuses the change and
  // never reaches the base; every other notification is logged and then passed on.
  bool OnNotify(int id, int code, std::intptr_t& result) override {
    notifications.emplace_back(id, code);
    if (refuseItemChanges && code == kLvnItemChanging) {
      result = 1;
      return true;
    }
    return CDialog::OnNotify(id, code, result);
  }
  // Logs the id first, then lets onSysCommand take it: a true answer skips the default handling,
  // which is how a test swallows SC_CLOSE or opens the about box itself.
  void OnSysCommand(unsigned id, std::intptr_t lParam) override {
    sysCommands.push_back(id);
    if (onSysCommand && onSysCommand(id)) return;
    CDialog::OnSysCommand(id, lParam);
  }
  // Only a minimised dialog draws its own icon; otherwise the base painting runs, which the paint
  // log records as DefaultPaint.
  void OnPaint() override {
    if (!IsIconic()) {
      CDialog::OnPaint();
      return;
    }
    // The icon is centred in the client area: with a width of 0 and a 32-pixel icon, (0 - 32 + 1)
    // / 2 gives -15. The erase message goes out on the paint DC before the icon is drawn.
    CPaintDC dc(*this);
    SendIconEraseBkgnd(dc.GetSafeHdc());
    const CRect rect = GetClientRect();
    DcDrawIcon(dc.GetSafeHdc(), (rect.Width() - GetSystemIconWidth() + 1) / 2,
               (rect.Height() - GetSystemIconHeight() + 1) / 2, icon);
  }
  // Logs every message that reaches this catch-all; the tests expect only messages without a
  // handler of their own here, such as WM_ICONERASEBKGND or a user message.
  bool OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                 std::intptr_t& result) override {
    messages.push_back(message);
    return CDialog::OnMessage(message, wParam, lParam, result);
  }

  // What the framework did to this dialog, read by the tests after each action; every ProbeDialog
  // starts with empty logs and zero counts.
  int initCalls = 0;
  int destroyCalls = 0;
  int cancelCalls = 0;
  std::vector<std::pair<int, int>> commands;
  std::vector<std::pair<int, int>> notifications;
  std::vector<unsigned> sysCommands;
  std::vector<unsigned> messages;
  // Run after the base initialisation; left empty, nothing extra happens.
  std::function<void(ProbeDialog&)> onInit;
  std::function<bool(unsigned)> onSysCommand;  // true: handled, no default
  bool refuseItemChanges = false;
  // Stays null unless a test loads one; only the minimised paint draws it.
  IconHandle icon = nullptr;
  // Bound through DDX_Control, and expected to lose its handle when the dialog's window goes.
  CListCtrl list;
  // Exchanged with the launch check box by UpdateData: 0 for unticked, 1 for ticked.
  int launch = 0;
};

// A static that owns a font and a brush, as the kit's statics do.
class ProbeStatic : public CStatic {
 public:
  // Builds a bold copy of the default GUI font and a white brush; the brush is freed in the
  // destructor, while the font lives in the CFont member.
  ProbeStatic() {
    LogFont desc = GetDefaultGuiFontDesc();
    desc.lfWeight = kFwBold;
    font.CreateFontIndirect(desc);
    brush = CreateSolidBrush(MakeRgb(255, 255, 255));
  }
  ~ProbeStatic() override { DeleteBrush(brush); }

  // Only a Static request gets the bold font, blue text and a transparent background; the same
  // brush is returned for every kind of request.
  BrushHandle OnReflectedCtlColor(DcHandle dc, CtlColorKind kind) override {
    if (kind == CtlColorKind::Static) {
      DcSelectFont(dc, font.GetSafeHandle());
      DcSetTextColor(dc, MakeRgb(0, 0, 255));
      DcSetBkModeTransparent(dc);
    }
    return brush;
  }
  // Counts only the mouse presses that reach the static, which happens only once it has SS_NOTIFY.
  void OnLButtonDown(unsigned, CPoint) override { ++clicks; }
  // Returning false while no hover cursor is set leaves the default handling in charge; the test
  // checks that it is not marked handled then.
  bool OnSetCursor(CWnd*, unsigned, unsigned) override {
    if (hover == nullptr) return false;
    ::SetCursor(hover);
    return true;
  }

  CFont font;
  BrushHandle brush = nullptr;
  int clicks = 0;
  CursorHandle hover = nullptr;
};

// Each test starts and ends from a reset headless state, and a window count that differs at the
// end from the one at the start fails the test.
class HeadlessFramework : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    m_windowsBefore = headless::LiveWindowCount();
  }
  void TearDown() override {
    headless::Reset();
    EXPECT_EQ(m_windowsBefore, headless::LiveWindowCount()) << "a window outlived its test";
  }

 private:
  std::size_t m_windowsBefore = 0;
};

// Ends the dialog when a test is done with it, as DoModal's end would.
struct Created {
  // Creates the dialog modelessly and records whether that worked; the destructor destroys it only
  // while it still has a handle, so a dialog already ended or destroyed by the test is not
  // destroyed a second time.
  explicit Created(CDialog& dialog) : dlg(dialog) { created = headless::CreateDialog(dlg); }
  ~Created() {
    if (dlg.GetSafeHwnd() != nullptr) headless::Destroy(dlg);
  }
  // Copies are forbidden because each one would hold the same dialog and try the same cleanup.
  Created(const Created&) = delete;
  Created& operator=(const Created&) = delete;
  CDialog& dlg;
  bool created = false;
};

// The hook records, from inside OnInitDialog, whether the dialog was visible yet and whether the
// Setup button already existed.
TEST_F(HeadlessFramework, WizardTemplateBuildsEveryItemWithItsClassTextAndStyle) {
  ProbeDialog dlg;
  bool shownDuringInit = true;
  bool itemsDuringInit = false;
  dlg.onInit = [&](ProbeDialog& self) {
    shownDuringInit = self.IsWindowVisible();
    itemsDuringInit = static_cast<bool>(self.GetDlgItem(IDC_BUTTON_SETUP));
  };
  Created window(dlg);
  ASSERT_TRUE(window.created);

  // The platform shows a dialog after its initialisation, never during it.
  EXPECT_FALSE(shownDuringInit);
  EXPECT_TRUE(itemsDuringInit);
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ("ZELK KBR Firmware Installer", dlg.GetWindowText());

  struct Item {
    int id;
    const char* className;
    const char* text;
  };
  // A null text skips the text comparison for that item; class name and state are still checked.
  const Item items[] = {
      {IDC_STATIC_TITLE, "Static", "Willkommen zum ZELK Firmware Installer."},
      {IDC_STATIC_HINT, "Static", "Click Setup to start the installation."},
      {IDC_BUTTON_SETUP, "Button", "&Setup"},
      {kIdCancel, "Button", "Cancel"},
      {IDC_LIST_FILES, "SysListView32", "List1"},
      {IDC_CHECK_LAUNCH, "Button", ""},
      {IDC_STATIC_INTRO, "Static", nullptr},
      {IDC_STATIC_LAUNCH, "Static", "Yes, I want to launch the firmware update tool now."},
  };
  for (const Item& item : items) {
    SCOPED_TRACE(item.id);
    const WindowObject* record = headless::FindWindowRecord(dlg, item.id);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(item.className, record->className);
    if (item.text != nullptr) {
      EXPECT_EQ(item.text, record->text);
    }
    EXPECT_TRUE(headless::IsVisible(dlg, item.id));
    EXPECT_TRUE(headless::IsShown(dlg, item.id));
    EXPECT_TRUE(headless::IsEnabled(dlg, item.id));
  }
  EXPECT_EQ(kLvsSortAscending, headless::Style(dlg, IDC_LIST_FILES) & kLvsSortAscending);
  EXPECT_EQ(kBsAutoCheckBox, headless::Style(dlg, IDC_CHECK_LAUNCH) & 0xF);
  EXPECT_EQ(0, headless::Check(dlg, IDC_CHECK_LAUNCH));

  // Items without an id are there too, in template order: 11 in all.
  const WindowObject* record = headless::WindowRecord(dlg);
  // Eleven children counted in template order, items without an id included; the one at index 5 is
  // the bitmap picture showing the side panel.
  ASSERT_EQ(11u, record->children.size());
  const WindowObject* picture = record->children[5];
  EXPECT_EQ(kSsBitmap, picture->style & 0x1F);
  EXPECT_EQ(IDB_SIDE_PANEL, picture->bitmapId);

  // 330 x 222 dialog units with the 6 x 13 base units of 8-point MS Sans Serif.
  const CRect client = dlg.GetClientRect();
  // Dialog units become pixels at 6/4 across and 13/8 down: 330 * 6 / 4 = 495, and 222 * 13 / 8 =
  // 360.75, rounded to 361.
  EXPECT_EQ(495, client.Width());
  EXPECT_EQ(361, client.Height());
  const CRect list = headless::FindWindowRecord(dlg, IDC_LIST_FILES)->rect;
  EXPECT_EQ(207, list.left);
  EXPECT_EQ(111, list.top);
  EXPECT_EQ(266, list.Width());
  EXPECT_EQ(161, list.Height());
}

// The about template lacks WS_VISIBLE, yet creating the dialog must show it and every item named
// below.
TEST_F(HeadlessFramework, AboutTemplateIsShownAlthoughItsStyleLacksWsVisible) {
  ProbeDialog dlg(IDD_ABOUTBOX);
  Created window(dlg);
  ASSERT_TRUE(window.created);
  EXPECT_TRUE(dlg.IsWindowVisible());
  for (const int id : {IDC_ABOUT_TITLE, IDC_ABOUT_MAIL, IDC_ABOUT_WEB, IDC_ABOUT_VERSION,
                       IDC_ABOUT_DATE, IDC_ABOUT_COPYRIGHT, kIdOk}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(headless::IsShown(dlg, id));
  }
  EXPECT_EQ("ZELK KBR Firmware Installer", headless::Text(dlg, IDC_ABOUT_TITLE));
}

// DoModal's end: whatever happens inside, the virtual DestroyWindow runs
// exactly once and the window is gone afterwards.
TEST_F(HeadlessFramework, DoModalEndsEveryWayWithOneDestroyWindow) {
  // One way for DoModal to end: the template, the init hook, the driver run while the dialog is
  // modal, and the result, driver calls and init calls expected.
  struct ModalCase {
    const char* name;
    int templateId;
    std::function<void(ProbeDialog&)> onInit;
    headless::ModalDriver driver;
    std::intptr_t result;
    int driverCalls;
    int initCalls;
  };
  int driverCalls = 0;
  // A dialog ended during initialisation never reaches the driver; a missing template gives -1
  // with no initialisation at all, yet still one DestroyWindow.
  const ModalCase cases[] = {
      {"no driver: ends with Cancel", IDD_TOLVANE_DIALOG, nullptr, nullptr, kIdCancel, 0, 1},
      {"driver ends it", IDD_TOLVANE_DIALOG, nullptr,
       [&](CDialog& dlg) {
         ++driverCalls;
         dlg.EndDialog(7);
       },
       7, 1, 1},
      {"driver returns without ending", IDD_TOLVANE_DIALOG, nullptr,
       [&](CDialog&) { ++driverCalls; }, kIdCancel, 1, 1},
      {"driver presses Esc", IDD_TOLVANE_DIALOG, nullptr,
       [&](CDialog& dlg) {
         ++driverCalls;
         headless::PressEscape(dlg);
       },
       kIdCancel, 1, 1},
      {"ended while initialising: no driver", IDD_TOLVANE_DIALOG,
       [](ProbeDialog& dlg) { dlg.EndDialog(kIdOk); }, [&](CDialog&) { ++driverCalls; }, kIdOk, 0,
       1},
      {"missing template", 4242, nullptr, [&](CDialog&) { ++driverCalls; }, -1, 0, 0},
  };
  // The counter and the driver are set afresh for each case, a null driver included, so no case
  // sees another's driver.
  for (const ModalCase& modal : cases) {
    SCOPED_TRACE(modal.name);
    driverCalls = 0;
    headless::SetModalDriver(modal.driver);
    ProbeDialog dlg(modal.templateId);
    dlg.onInit = modal.onInit;
    EXPECT_EQ(modal.result, dlg.DoModal());
    EXPECT_EQ(1, dlg.destroyCalls);
    EXPECT_EQ(modal.driverCalls, driverCalls);
    EXPECT_EQ(modal.initCalls, dlg.initCalls);
    // Both the dialog and its bound list must have lost their handles once DoModal returns.
    EXPECT_EQ(nullptr, dlg.GetSafeHwnd());
    EXPECT_EQ(nullptr, dlg.list.GetSafeHwnd()) << "a bound control outlived its window";
  }
}

TEST_F(HeadlessFramework, CloseBoxEscAndCancelAllArriveAsOnCancel) {
  struct CloseCase {
    const char* name;
    std::function<void(ProbeDialog&)> act;
    int cancelCalls;
  };
  // The low bits of a system command do not matter, so kScClose | 0x2 closes too; a disabled
  // Cancel button keeps the close box from cancelling.
  const CloseCase cases[] = {
      {"close box", [](ProbeDialog& dlg) { headless::SendSysCommand(dlg, kScClose); }, 1},
      {"close with low bits set",
       [](ProbeDialog& dlg) { headless::SendSysCommand(dlg, kScClose | 0x2); }, 1},
      {"Esc", [](ProbeDialog& dlg) { headless::PressEscape(dlg); }, 1},
      {"Cancel button", [](ProbeDialog& dlg) { headless::Click(dlg, kIdCancel); }, 1},
      {"handler swallows the close",
       [](ProbeDialog& dlg) {
         dlg.onSysCommand = [](unsigned) { return true; };
         headless::SendSysCommand(dlg, kScClose);
       },
       0},
      {"disabled Cancel button refuses the close",
       [](ProbeDialog& dlg) {
         dlg.GetDlgItem(kIdCancel).EnableWindow(false);
         headless::SendSysCommand(dlg, kScClose);
       },
       0},
  };
  for (const CloseCase& close : cases) {
    SCOPED_TRACE(close.name);
    ProbeDialog dlg;
    Created window(dlg);
    close.act(dlg);
    EXPECT_EQ(close.cancelCalls, dlg.cancelCalls);
    // The dialog is ended exactly when OnCancel ran, and an ended dialog reports Cancel and is
    // hidden at once.
    EXPECT_EQ(close.cancelCalls == 1, headless::IsEnded(dlg));
    if (close.cancelCalls == 1) {
      EXPECT_EQ(kIdCancel, headless::ModalResult(dlg));
      EXPECT_FALSE(dlg.IsWindowVisible()) << "an ended dialog is hidden at once";
    }
  }
}

TEST_F(HeadlessFramework, ClicksReachOnlyShownEnabledButtons) {
  struct ClickCase {
    const char* name;
    int id;
    std::function<void(ProbeDialog&)> prepare;
    bool reaches;
  };
  const ClickCase cases[] = {
      {"shown and enabled", IDC_BUTTON_SETUP, nullptr, true},
      {"disabled", IDC_BUTTON_SETUP,
       [](ProbeDialog& dlg) { dlg.GetDlgItem(IDC_BUTTON_SETUP).EnableWindow(false); }, false},
      {"hidden", IDC_BUTTON_SETUP,
       [](ProbeDialog& dlg) { dlg.GetDlgItem(IDC_BUTTON_SETUP).ShowWindow(ShowCommand::Hide); },
       false},
      {"hidden check box", IDC_CHECK_LAUNCH,
       [](ProbeDialog& dlg) { dlg.GetDlgItem(IDC_CHECK_LAUNCH).ShowWindow(ShowCommand::Hide); },
       false},
      {"disabled check box", IDC_CHECK_LAUNCH,
       [](ProbeDialog& dlg) { dlg.GetDlgItem(IDC_CHECK_LAUNCH).EnableWindow(false); }, false},
      {"dialog already ended", IDC_BUTTON_SETUP, [](ProbeDialog& dlg) { dlg.EndDialog(kIdCancel); },
       false},
      {"dialog disabled", IDC_BUTTON_SETUP, [](ProbeDialog& dlg) { dlg.EnableWindow(false); },
       false},
      {"a static is no button", IDC_STATIC_TITLE, nullptr, false},
      {"no such item", 4711, nullptr, false},
  };
  for (const ClickCase& click : cases) {
    SCOPED_TRACE(click.name);
    ProbeDialog dlg;
    Created window(dlg);
    if (click.prepare) click.prepare(dlg);
    // Read first, so that a click that is refused can be shown to leave the check box as it was.
    const int checkBefore = headless::Check(dlg, IDC_CHECK_LAUNCH);
    EXPECT_EQ(click.reaches, headless::Click(dlg, click.id));
    // A click that reaches its button produces exactly one BN_CLICKED command; a refused click
    // produces none.
    EXPECT_EQ(click.reaches ? 1u : 0u, dlg.commands.size());
    if (click.reaches) {
      EXPECT_EQ(std::make_pair(click.id, kBnClicked), dlg.commands.front());
    }
    if (!click.reaches) {
      EXPECT_EQ(checkBefore, headless::Check(dlg, IDC_CHECK_LAUNCH));
    }
  }
}

// UpdateData(false) writes launch into the box, UpdateData(true) reads the box back into launch;
// clicks in between toggle it.
TEST_F(HeadlessFramework, CheckBoxRoundTripsThroughDataExchangeAndClicks) {
  ProbeDialog dlg;
  Created window(dlg);
  EXPECT_EQ(0, headless::Check(dlg, IDC_CHECK_LAUNCH));

  dlg.launch = 1;
  dlg.UpdateData(false);
  EXPECT_EQ(1, headless::Check(dlg, IDC_CHECK_LAUNCH));

  ASSERT_TRUE(headless::Click(dlg, IDC_CHECK_LAUNCH));  // the user unticks it
  EXPECT_EQ(0, headless::Check(dlg, IDC_CHECK_LAUNCH));
  dlg.UpdateData(true);
  EXPECT_EQ(0, dlg.launch);

  ASSERT_TRUE(headless::Click(dlg, IDC_CHECK_LAUNCH));
  dlg.UpdateData(true);
  EXPECT_EQ(1, dlg.launch);

  // BM_SETCHECK beyond a two-state box's range gives its highest state; a
  // static has no check state at all.
  dlg.GetDlgItem(IDC_CHECK_LAUNCH).SetCheck(2);
  EXPECT_EQ(1, dlg.GetDlgItem(IDC_CHECK_LAUNCH).GetCheck());
  dlg.GetDlgItem(IDC_STATIC_HINT).SetCheck(1);
  EXPECT_EQ(0, dlg.GetDlgItem(IDC_STATIC_HINT).GetCheck());
}

TEST_F(HeadlessFramework, SortedListKeepsRowsInAscendingOrderWithoutRegardToCase) {
  ProbeDialog dlg;
  Created window(dlg);
  CListCtrl& list = dlg.list;
  ASSERT_NE(nullptr, list.GetSafeHwnd());
  // The first column gets index 0, and its width is kept as the record's column width.
  EXPECT_EQ(0, list.InsertColumn(0, 240));
  EXPECT_EQ(240, headless::ColumnWidth(dlg, IDC_LIST_FILES));

  // Positions asked for are ignored: the list orders the rows itself, and a
  // row equal to others goes after them.
  struct Insert {
    int asked;
    const char* text;
    int landed;
  };
  // Traced: b.hex lands at 0; A.bif sorts before it at 0; c.BPF after both at 2; a.BIF equals
  // A.bif ignoring case and goes after it at 1; the empty text sorts first at 0.
  const Insert inserts[] = {
      {0, "b.hex", 0}, {1, "A.bif", 0}, {2, "c.BPF", 2}, {3, "a.BIF", 1}, {0, "", 0},
  };
  for (const Insert& insert : inserts) {
    SCOPED_TRACE(insert.text);
    EXPECT_EQ(insert.landed, list.InsertItem(insert.asked, insert.text, 0));
  }
  EXPECT_EQ((std::vector<std::string>{"", "A.bif", "a.BIF", "b.hex", "c.BPF"}),
            headless::RowTexts(dlg, IDC_LIST_FILES));

  struct Find {
    const char* text;
    int index;
  };
  // Matching ignores case but needs the whole text: a prefix or a trailing space finds nothing.
  const Find finds[] = {{"B.HEX", 3}, {"a.bif", 1}, {"c.bpf", 4},
                        {"", 0},      {"b.he", -1}, {"b.hex ", -1}};
  for (const Find& find : finds) {
    SCOPED_TRACE(find.text);
    EXPECT_EQ(find.index, list.FindItem(find.text));
  }

  // A row replaced the way the installer ticks it stays where it was.
  const int index = list.FindItem("B.HEX");
  list.SetRedraw(false);
  ASSERT_TRUE(list.DeleteItem(index));
  EXPECT_EQ(index, list.InsertItem(index, "B.HEX", 5));
  ASSERT_TRUE(list.Update(index));
  list.SetRedraw(true);
  EXPECT_EQ("B.HEX", list.GetItemText(index));
  EXPECT_EQ(5, list.GetItemImage(index));

  // The last five logged operations are exactly the tick's steps: redraw off, delete, insert with
  // redraw still off, update of that row, redraw on.
  const std::vector<ListOp> log = headless::ListLog(dlg, IDC_LIST_FILES);
  ASSERT_GE(log.size(), 5u);
  const std::vector<ListOp> tick(log.end() - 5, log.end());
  EXPECT_EQ(ListOp::Kind::SetRedraw, tick[0].kind);
  EXPECT_FALSE(tick[0].redraw);
  EXPECT_EQ(ListOp::Kind::Delete, tick[1].kind);
  EXPECT_EQ(ListOp::Kind::Insert, tick[2].kind);
  EXPECT_FALSE(tick[2].redraw) << "inserted while redrawing was off";
  EXPECT_EQ(ListOp::Kind::Update, tick[3].kind);
  EXPECT_EQ(index, tick[3].index);
  EXPECT_EQ(ListOp::Kind::SetRedraw, tick[4].kind);
  EXPECT_TRUE(tick[4].redraw);

  // Out of range: nothing changes, nothing is read.
  EXPECT_FALSE(list.DeleteItem(5));
  EXPECT_FALSE(list.DeleteItem(-1));
  EXPECT_EQ(-1, list.InsertItem(-1, "x", 0));
  EXPECT_EQ("", list.GetItemText(9));
  EXPECT_EQ(5, list.GetItemCount());
}

TEST_F(HeadlessFramework, ListSearchFoldsTheCaseOfAnsiLetters) {
  ProbeDialog dlg;
  Created window(dlg);
  // The search folds case beyond ASCII, so the upper-case spelling finds the lower-case row.
  dlg.list.InsertItem(0, "\xE9t\xE9.hex", 0);  // "été.hex" in code page 1252
  EXPECT_EQ(0, dlg.list.FindItem("\xC9T\xC9.HEX"));
}

TEST_F(HeadlessFramework, ListRowClickIsSelectedUnlessTheDialogRefusesTheChange) {
  // Either way the first notification is LVN_ITEMCHANGING; only its answer decides whether the row
  // ends up selected.
  for (const bool refuse : {true, false}) {
    SCOPED_TRACE(refuse ? "refused" : "allowed");
    ProbeDialog dlg;
    dlg.refuseItemChanges = refuse;
    Created window(dlg);
    dlg.list.InsertItem(0, "a.hex", 0);
    EXPECT_EQ(!refuse, headless::ClickListRow(dlg, IDC_LIST_FILES, 0));
    EXPECT_EQ(!refuse, headless::Rows(dlg, IDC_LIST_FILES).at(0).selected);
    ASSERT_FALSE(dlg.notifications.empty());
    EXPECT_EQ(std::make_pair(IDC_LIST_FILES, kLvnItemChanging), dlg.notifications.front());
  }
}

// Trace: the wizard's driver opens the about box through the system command, whose driver finds
// the wizard disabled and its Setup unclickable, then presses OK; back in the wizard's driver,
// Setup is clickable again and Esc ends the wizard with Cancel.
TEST_F(HeadlessFramework, ModalDialogDisablesItsOwnerWhileItRuns) {
  CWinApp app("Tolvane Test");
  ProbeDialog wizard;
  // The wizard is the application's main window while the test runs; the about box below is built
  // with no parent.
  app.m_pMainWnd = &wizard;
  bool ownerEnabledInside = true;
  bool clickInside = true;
  int aboutResult = 0;
  wizard.onSysCommand = [&](unsigned id) {
    if (id != IDM_ABOUTBOX) return false;
    ProbeDialog about(IDD_ABOUTBOX);
    aboutResult = static_cast<int>(about.DoModal());
    return true;
  };
  headless::SetModalDriver([&](CDialog& dlg) {
    if (dlg.GetTemplateId() == IDD_TOLVANE_DIALOG) {
      // The cast holds because the only wizard-template dialog run here is the ProbeDialog above.
      headless::SendSysCommand(static_cast<ProbeDialog&>(dlg), IDM_ABOUTBOX);
      EXPECT_TRUE(headless::Click(dlg, IDC_BUTTON_SETUP)) << "the owner is enabled again";
      headless::PressEscape(dlg);
      return;
    }
    ownerEnabledInside = wizard.IsWindowEnabled();
    clickInside = headless::Click(wizard, IDC_BUTTON_SETUP);
    headless::Click(dlg, kIdOk);
  });
  EXPECT_EQ(kIdCancel, wizard.DoModal());
  EXPECT_FALSE(ownerEnabledInside);
  EXPECT_FALSE(clickInside);
  EXPECT_EQ(kIdOk, aboutResult);
  EXPECT_EQ(1, wizard.destroyCalls);
  // Cleared before the wizard goes out of scope, so the app never points at a destroyed dialog.
  app.m_pMainWnd = nullptr;
}

TEST_F(HeadlessFramework, BindingEndsWithTheWindowAndStaleHandlesReadAsNothing) {
  ProbeDialog dlg;
  // Declared outside the block so that it keeps the static's handle after the dialog is destroyed.
  CWindow hint;
  {
    Created window(dlg);
    const WindowHandle listHandle = dlg.list.GetSafeHwnd();
    EXPECT_EQ(&dlg.list, CWnd::FromHandlePermanent(listHandle));
    EXPECT_EQ(&dlg, CWnd::FromHandlePermanent(dlg.GetSafeHwnd()));

    CStatic other;
    // Binding fails for an item already bound to another object and for an id the template lacks.
    EXPECT_FALSE(other.SubclassDlgItem(IDC_LIST_FILES, dlg)) << "already bound";
    EXPECT_FALSE(other.SubclassDlgItem(4711, dlg)) << "no such item";
    EXPECT_TRUE(other.SubclassDlgItem(IDC_STATIC_HINT, dlg));
    hint = dlg.GetDlgItem(IDC_STATIC_HINT);
  }  // destroyed: every object is unbound
  EXPECT_EQ(nullptr, dlg.list.GetSafeHwnd());
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hint.GetSafeHwnd()));
  EXPECT_EQ("", hint.GetWindowText());
  EXPECT_FALSE(hint.IsWindowVisible());
  // Writing through the stale handle is ignored; the reads above show it reads as an empty, hidden
  // window.
  hint.SetWindowText("ignored");  // must not touch freed memory
  // The window is gone already, so a second DestroyWindow returns false.
  EXPECT_FALSE(dlg.DestroyWindow()) << "a second destroy finds no window";
}

TEST_F(HeadlessFramework, StaticGetsMouseOnlyWithNotifyStyleAndAnswersColourRequests) {
  ProbeDialog dlg;
  Created window(dlg);
  ProbeStatic label;
  // The title static is bound to the probe, so reflected requests and mouse input reach its
  // overrides.
  ASSERT_TRUE(label.SubclassDlgItem(IDC_STATIC_TITLE, dlg));

  const headless::CtlColorResult colour = headless::ReflectCtlColor(label, CtlColorKind::Static);
  EXPECT_EQ(label.brush, colour.brush);
  EXPECT_EQ(label.font.GetSafeHandle(), colour.font);
  EXPECT_EQ(MakeRgb(0, 0, 255), colour.textColor);
  EXPECT_TRUE(colour.transparent);
  EXPECT_EQ(kFwBold, headless::FontRecord(colour.font)->desc.lfWeight);

  // Without SS_NOTIFY the mouse goes through the static to the dialog.
  EXPECT_FALSE(headless::MouseDown(label));
  EXPECT_EQ(0, label.clicks);
  label.ModifyStyle(0, kSsNotify);
  EXPECT_TRUE(headless::MouseDown(label));
  EXPECT_EQ(1, label.clicks);
  // A notifying static also sends its dialog a command carrying its id and notify code 0.
  EXPECT_EQ((std::vector<std::pair<int, int>>{{IDC_STATIC_TITLE, 0}}), dlg.commands)
      << "a notifying static tells its dialog (STN_CLICKED)";

  const CursorHandle hand = LoadCursorResource(IDC_CURSOR_LINK);
  ASSERT_NE(nullptr, hand);
  // The request reaches the static, but with no hover cursor set it is left unhandled and the hand
  // is not shown.
  headless::SetCursorResult over = headless::SetCursorOver(label);
  EXPECT_TRUE(over.reached);
  EXPECT_FALSE(over.handled);
  EXPECT_NE(hand, over.cursor);
  label.hover = hand;
  over = headless::SetCursorOver(label);
  EXPECT_TRUE(over.handled);
  EXPECT_EQ(hand, headless::CurrentCursor());

  // Once hidden, the static gets neither mouse presses nor cursor requests, and the current cursor
  // stays as it was.
  label.ShowWindow(ShowCommand::Hide);
  EXPECT_FALSE(headless::MouseDown(label));
  EXPECT_FALSE(headless::SetCursorOver(label).reached);
  EXPECT_NE(hand, headless::CurrentCursor());
}

TEST_F(HeadlessFramework, MinimisedPaintDrawsTheIconInAnEmptyClientArea) {
  ProbeDialog dlg;
  dlg.icon = LoadIconResource(IDR_MAINFRAME);
  ASSERT_NE(nullptr, dlg.icon);
  Created window(dlg);

  headless::Paint(dlg);  // not minimised: the base painting
  ASSERT_EQ(1u, headless::PaintLog(dlg).size());
  EXPECT_EQ(PaintEvent::Kind::DefaultPaint, headless::PaintLog(dlg)[0].kind);

  headless::SendSysCommand(dlg, 0xF020);  // SC_MINIMIZE, default handling
  EXPECT_TRUE(dlg.IsIconic());
  EXPECT_EQ(0, dlg.GetClientRect().Width());
  headless::Paint(dlg);
  const std::vector<PaintEvent> log = headless::PaintLog(dlg);
  // Five events: the DefaultPaint from before minimising, then BeginPaint, the icon erase on the
  // same DC, DrawIcon and EndPaint.
  ASSERT_EQ(5u, log.size());
  EXPECT_EQ(PaintEvent::Kind::BeginPaint, log[1].kind);
  EXPECT_EQ(PaintEvent::Kind::IconEraseBkgnd, log[2].kind);
  EXPECT_EQ(log[1].dc, log[2].dc);
  EXPECT_EQ(PaintEvent::Kind::DrawIcon, log[3].kind);
  // (0 - 32 + 1) / 2 truncates towards zero.
  EXPECT_EQ(-15, log[3].x);
  EXPECT_EQ(-15, log[3].y);
  EXPECT_EQ(dlg.icon, log[3].icon);
  EXPECT_EQ(PaintEvent::Kind::EndPaint, log[4].kind);
  EXPECT_EQ((std::vector<unsigned>{kWmIconEraseBkgnd}), dlg.messages);

  headless::Restore(dlg);
  EXPECT_FALSE(dlg.IsIconic());
  // Restoring gives back the full client width of 495.
  EXPECT_EQ(495, dlg.GetClientRect().Width());
}

TEST_F(HeadlessFramework, FocusStartsAtTheFirstTabStopAndMovesPastHiddenItems) {
  ProbeDialog dlg;
  Created window(dlg);
  // Setup is the first item with WS_TABSTOP, so it gets the focus when the dialog opens.
  EXPECT_EQ(IDC_BUTTON_SETUP, headless::FocusId(dlg));
  EXPECT_EQ(kWsTabStop, headless::Style(dlg, IDC_BUTTON_SETUP) & kWsTabStop);

  // What the wizard's Setup does: disable the focused button, hide it, move on.
  dlg.GetDlgItem(IDC_BUTTON_SETUP).EnableWindow(false);
  // Disabling the focused button leaves no item focused, which FocusId reports as 0.
  EXPECT_EQ(0, headless::FocusId(dlg));
  dlg.GetDlgItem(IDC_BUTTON_SETUP).ShowWindow(ShowCommand::Hide);
  // NextDlgCtl skips the hidden, disabled Setup: first Cancel, then the list.
  dlg.NextDlgCtl();
  EXPECT_EQ(kIdCancel, headless::FocusId(dlg));
  dlg.NextDlgCtl();
  EXPECT_EQ(IDC_LIST_FILES, headless::FocusId(dlg));

  // A click that reaches the check box also moves the focus to it.
  ASSERT_TRUE(headless::Click(dlg, IDC_CHECK_LAUNCH));
  EXPECT_EQ(IDC_CHECK_LAUNCH, headless::FocusId(dlg));
}

TEST_F(HeadlessFramework, SystemMenuTakesEntriesAndChoosingOneSendsItsCommand) {
  ProbeDialog dlg;
  Created window(dlg);
  CSystemMenu menu(dlg);
  ASSERT_TRUE(menu);
  EXPECT_TRUE(menu.AppendSeparator());
  EXPECT_TRUE(menu.AppendString(IDM_ABOUTBOX, "&About ZELK KBR Firmware Installer..."));
  const std::vector<MenuEntry> entries = headless::SystemMenu(dlg);
  // The headless system menu holds only the two entries just appended.
  ASSERT_EQ(2u, entries.size());
  EXPECT_TRUE(entries[0].separator);
  EXPECT_EQ(IDM_ABOUTBOX, entries[1].id);
  EXPECT_EQ("&About ZELK KBR Firmware Installer...", entries[1].text);

  EXPECT_TRUE(headless::ChooseSystemMenuEntry(dlg, IDM_ABOUTBOX));
  // Choosing an id that is not on the menu fails and sends nothing, so only IDM_ABOUTBOX appears
  // among the system commands.
  EXPECT_FALSE(headless::ChooseSystemMenuEntry(dlg, 17));
  EXPECT_EQ((std::vector<unsigned>{IDM_ABOUTBOX}), dlg.sysCommands);

  // A child control has no system menu, so the wrapper tests false.
  EXPECT_FALSE(CSystemMenu(dlg.GetDlgItem(IDC_BUTTON_SETUP))) << "a child has no system menu";
}

TEST_F(HeadlessFramework, FontsBrushesAndImagesAreRecordsThatTestsCanCount) {
  const LogFont gui = GetDefaultGuiFontDesc();
  EXPECT_STREQ("MS Shell Dlg", gui.lfFaceName);
  EXPECT_EQ(-11, gui.lfHeight);
  EXPECT_EQ(kFwNormal, gui.lfWeight);
  EXPECT_EQ(0x000000u, GetSysColor(SysColor::WindowText));
  EXPECT_EQ(0xC0C0C0u, GetSysColor(SysColor::BtnFace));

  const int fontsBefore = headless::LiveFontCount();
  const int brushesBefore = headless::LiveBrushCount();
  {
    CFont font;
    EXPECT_TRUE(font.CreateFontIndirect(gui));
    // A CFont that already holds a font refuses a second creation and keeps the first; after
    // DeleteObject it can create again.
    EXPECT_FALSE(font.CreateFontIndirect(gui)) << "replaces nothing";
    EXPECT_EQ(fontsBefore + 1, headless::LiveFontCount());
    font.DeleteObject();
    EXPECT_EQ(fontsBefore, headless::LiveFontCount());
    EXPECT_TRUE(font.CreateFontIndirect(gui));

    const BrushHandle brush = CreateSolidBrush(MakeRgb(1, 2, 3));
    EXPECT_EQ(brushesBefore + 1, headless::LiveBrushCount());
    EXPECT_EQ(MakeRgb(1, 2, 3), headless::BrushRecord(brush)->color);
    DeleteBrush(brush);
    // Deleting a null brush is accepted and changes no count.
    DeleteBrush(nullptr);
    EXPECT_EQ(nullptr, headless::BrushRecord(brush));
  }
  // Both counts are back: the CFont released its font when it left the block.
  EXPECT_EQ(fontsBefore, headless::LiveFontCount());
  EXPECT_EQ(brushesBefore, headless::LiveBrushCount());

  CImageList images;
  ASSERT_TRUE(images.Create(IDB_FILE_STATES, 16, 1, MakeRgb(255, 0, 255)));
  EXPECT_EQ(17, images.GetImageCount());
  EXPECT_EQ(16, headless::ImageListRecord(images.GetSafeHandle())->cy);
  // A list already created refuses a second creation; a missing bitmap leaves a list with no
  // images.
  EXPECT_FALSE(images.Create(IDB_FILE_STATES, 16, 1, 0)) << "created already";
  CImageList missing;
  EXPECT_FALSE(missing.Create(4242, 16, 1, 0));
  EXPECT_EQ(0, missing.GetImageCount());

  EXPECT_NE(nullptr, LoadIconResource(IDR_MAINFRAME));
  // Loading the same icon twice gives the same handle; a cursor load refuses an icon resource.
  EXPECT_EQ(LoadIconResource(IDR_MAINFRAME), LoadIconResource(IDR_MAINFRAME));
  EXPECT_EQ(nullptr, LoadIconResource(4242));
  EXPECT_EQ(nullptr, LoadCursorResource(IDR_MAINFRAME)) << "an icon is no cursor";
}

TEST_F(HeadlessFramework, WaitCursorShowsWhileItLivesAndRestoresThePreviousCursor) {
  const CursorHandle hand = LoadCursorResource(IDC_CURSOR_LINK);
  ::SetCursor(hand);
  {
    // While the wait cursor lives it is shown once and hidden never; its end hides it once and
    // brings back the hand set before.
    CWaitCursor wait;
    EXPECT_NE(hand, headless::CurrentCursor());
    EXPECT_EQ(1, headless::WaitCursorShows());
    EXPECT_EQ(0, headless::WaitCursorHides());
  }
  EXPECT_EQ(hand, headless::CurrentCursor());
  EXPECT_EQ(1, headless::WaitCursorHides());
  EXPECT_EQ((std::vector<std::string>{"WaitCursor on", "WaitCursor off"}), headless::Journal());
}

TEST_F(HeadlessFramework, MessageBoxIsRecordedWithTheApplicationNameAndAnsweredOk) {
  std::string expected;
  ASSERT_TRUE(LoadResString(IDS_OLD_KBR_VERSION, expected));
  {
    // The app lives only for the call, and its name becomes the box's caption; the box is answered
    // with OK.
    CWinApp app("Tolvane Test");
    EXPECT_EQ(kIdOk, AfxMessageBox(IDS_OLD_KBR_VERSION));
  }
  ASSERT_EQ(1u, headless::MessageBoxes().size());
  const headless::MessageBoxRecord& box = headless::MessageBoxes()[0];
  EXPECT_EQ(IDS_OLD_KBR_VERSION, box.stringId);
  EXPECT_EQ(expected, box.text);
  EXPECT_EQ("Tolvane Test", box.caption);
  EXPECT_EQ(0x30u, box.type);  // MB_OK | MB_ICONEXCLAMATION
  EXPECT_EQ("MessageBox 116", headless::Journal().back());
}

TEST_F(HeadlessFramework, OtherMessagesReachOnMessage) {
  ProbeDialog dlg;
  Created window(dlg);
  // A user message has no handler of its own: it is logged by OnMessage and reported as unhandled.
  const headless::MessageResult answer = headless::SendMessage(dlg, kWmUser + 100, 1, 2);
  EXPECT_FALSE(answer.handled);
  EXPECT_EQ((std::vector<unsigned>{kWmUser + 100}), dlg.messages);
}

}  // namespace
