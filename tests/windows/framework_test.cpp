// The window framework on real windows: the modal loop, the dialog procedure's
// dispatch, data exchange, subclassed controls with reflection, the list view,
// the image list, the message box and the wildcard search.
#include "platform/app.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/window.h"
#include "res/resource.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

// The system headers as the backend sees them, without the A/W macros that
// share names with the framework's methods.
#include "platform/win32/win32.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Tests for the window framework, each driven by ProbeDialog. Its OnInitDialog posts kRunScenario,
// so the scenario lambda runs once from inside the modal loop, while the dialog and its controls
// are live. The lambda pokes the windows through the framework or straight through the system API,
// then calls EndDialog. Checks on the recorded fields run after DoModal returns and the window is
// gone. ProbeStatic, bound through data exchange or SubclassDlgItem, records the reflected colour
// requests, clicks and cursor requests that reach it. A thread timer answers the message box, and
// FindAll walks CFileFind the way callers must.
constexpr UINT kRunScenario = WM_APP + 1;
// A message in the private range from WM_USER up to WM_APP: OnMessage answers it and the one after
// it, and passes kZelkPrivate + 2 on to the base.
constexpr unsigned kZelkPrivate = WM_USER + 100;

// Turns the framework's opaque handle back into the system HWND, so tests can call the API
// directly and compare handles.
HWND Hwnd(const CWindow& wnd) { return reinterpret_cast<HWND>(wnd.GetSafeHwnd()); }

// A static that records what reaches it through the framework.
class ProbeStatic : public CStatic {
 public:
  // Each reflected WM_CTLCOLOR* request is logged, the test's font is selected into the control's
  // DC when one is set, and the test's brush is returned. The returned brush is what the parent's
  // SendMessage yields, as the colour test checks.
  BrushHandle OnReflectedCtlColor(DcHandle dc, CtlColorKind kind) override {
    kinds.push_back(kind);
    if (font != nullptr) DcSelectFont(dc, font);
    return brush;
  }
  void OnLButtonDown(unsigned, CPoint point) override { clicks.push_back(point); }
  // The return value decides whether default handling runs. With setsCursor true the parent is
  // never asked (count 0); with false the default asks the parent once (count 1).
  bool OnSetCursor(CWnd* pWnd, unsigned hitTest, unsigned message) override {
    cursorRequests.push_back({pWnd, hitTest, message});
    return setsCursor;
  }

  // One WM_SETCURSOR as the object saw it: the window it was meant for, the hit-test code and the
  // mouse message that triggered it.
  struct CursorRequest {
    CWnd* pWnd;
    unsigned hitTest;
    unsigned message;
  };
  // Test inputs that the scenario sets before a paint or colour request and resets to null before
  // ending, so later requests fall back to defaults.
  BrushHandle brush = nullptr;
  FontHandle font = nullptr;
  bool setsCursor = false;
  std::vector<CtlColorKind> kinds;
  std::vector<CPoint> clicks;
  std::vector<CursorRequest> cursorRequests;
};

// A dialog that runs a test scenario from inside its own modal loop.
class ProbeDialog : public CDialog {
 public:
  using Scenario = std::function<void(ProbeDialog&)>;
  ProbeDialog(int templateId, Scenario scenario, CWnd* pParent = nullptr)
      : CDialog(templateId, pParent), m_scenario(std::move(scenario)) {}

  // The handle is recorded before the base call, so tests can check that it matches the one seen
  // during the scenario and that it is gone after DoModal.
  bool OnInitDialog() override {
    hwndAtInit = Hwnd(*this);
    CDialog::OnInitDialog();
    // A nonzero endInInit ends the dialog before the scenario message is posted, so the loop gets
    // nothing to run and DoModal returns that value.
    if (endInInit != 0) {
      EndDialog(endInInit);
      return true;
    }
    ::PostMessageA(Hwnd(*this), kRunScenario, 0, 0);
    return true;
  }

  // Only the main template has these controls, so other templates (the about box) skip exchange.
  // DDX_Control subclasses the list and the title, and the check and text move in the direction
  // UpdateData picks.
  void DoDataExchange(CDataExchange* pDX) override {
    if (GetTemplateId() != IDD_TOLVANE_DIALOG) return;
    DDX_Control(pDX, IDC_LIST_FILES, list);
    DDX_Check(pDX, IDC_CHECK_LAUNCH, launch);
    DDX_Text(pDX, IDC_STATIC_HINT, hint);
    DDX_Control(pDX, IDC_STATIC_TITLE, title);
  }

  // Handles the scenario message itself. WM_SETCURSOR is counted so tests can see whether a
  // child's default handling asked its parent. Every private message is logged with its
  // parameters.
  bool OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                 std::intptr_t& result) override {
    if (message == kRunScenario) {
      m_scenario(*this);
      result = 0;
      return true;
    }
    if (message == WM_SETCURSOR) ++setCursorRequests;
    if (message >= WM_USER && message < WM_APP) {
      privateMessages.push_back({message, wParam, lParam});
      // kZelkPrivate answers 0 and kZelkPrivate + 1 answers 1234. Any other private message goes
      // to the base, which the test expects to answer 0.
      if (message == kZelkPrivate) {
        result = 0;
        return true;
      }
      if (message == kZelkPrivate + 1) {
        result = 1234;
        return true;
      }
    }
    return CDialog::OnMessage(message, wParam, lParam, result);
  }

  // The low four bits of a system command id are used by the system itself, so they are masked off
  // before the id is compared with kScClose.
  void OnSysCommand(unsigned id, std::intptr_t lParam) override {
    sysCommands.push_back(id & 0xFFF0);
    CDialog::OnSysCommand(id, lParam);
  }

  void OnCancel() override {
    ++cancelCalls;
    CDialog::OnCancel();
  }

  // Counts calls and checks that the window still exists at this point, so tests can prove that
  // the framework destroys it exactly once and only after leaving the loop.
  bool DestroyWindow() override {
    ++destroyCalls;
    windowAliveAtDestroy = ::IsWindow(Hwnd(*this)) != FALSE;
    return CDialog::DestroyWindow();
  }

  struct PrivateMessage {
    unsigned message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
  };

  CListCtrl list;
  ProbeStatic title;
  int launch = 0;
  std::string hint;
  HWND hwndAtInit = nullptr;
  // Zero means run the scenario; any other value is the result to end with during OnInitDialog.
  int endInInit = 0;
  int destroyCalls = 0;
  bool windowAliveAtDestroy = false;
  int cancelCalls = 0;
  int setCursorRequests = 0;
  std::vector<unsigned> sysCommands;
  std::vector<PrivateMessage> privateMessages;

 private:
  Scenario m_scenario;
};

// EndDialog(42) inside the loop only hides the window. After DoModal returns, the window is
// destroyed once, the object's handle and its permanent map entry are cleared, and the bound
// controls are released too.
TEST(FrameworkDialog, ModalLoopEndsWithTheResultAndDestroysTheWindowOnce) {
  HWND during = nullptr;
  ProbeDialog dlg(IDD_TOLVANE_DIALOG, [&](ProbeDialog& self) {
    during = Hwnd(self);
    EXPECT_TRUE(self.IsWindowVisible());
    self.EndDialog(42);
    // The window stays until the loop ends; EndDialog only hides it.
    EXPECT_TRUE(::IsWindow(during));
    EXPECT_FALSE(self.IsWindowVisible());
  });
  EXPECT_EQ(42, dlg.DoModal());
  EXPECT_EQ(during, dlg.hwndAtInit);
  EXPECT_EQ(1, dlg.destroyCalls);
  EXPECT_TRUE(dlg.windowAliveAtDestroy);
  EXPECT_FALSE(::IsWindow(during));
  EXPECT_EQ(nullptr, dlg.GetSafeHwnd());
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(reinterpret_cast<WindowHandle>(during)));
  // Controls bound through data exchange let go of their windows with it.
  EXPECT_EQ(nullptr, dlg.list.GetSafeHwnd());
  EXPECT_EQ(nullptr, dlg.title.GetSafeHwnd());
}

// The about box template is shown by DoModal, so it is visible when the scenario runs.
TEST(FrameworkDialog, DialogWithoutVisibleStyleIsShown) {
  bool visible = false;
  ProbeDialog dlg(IDD_ABOUTBOX, [&](ProbeDialog& self) {
    visible = self.IsWindowVisible();
    self.EndDialog(kIdOk);
  });
  EXPECT_EQ(kIdOk, dlg.DoModal());
  EXPECT_TRUE(visible);
}

// The loop is skipped, yet the dialog is still destroyed once through DestroyWindow, and its
// handle stops being a window.
TEST(FrameworkDialog, EndingInOnInitDialogSkipsTheLoop) {
  bool scenarioRan = false;
  ProbeDialog dlg(IDD_TOLVANE_DIALOG, [&](ProbeDialog& self) {
    scenarioRan = true;
    self.EndDialog(kIdOk);
  });
  dlg.endInInit = 5;
  EXPECT_EQ(5, dlg.DoModal());
  EXPECT_FALSE(scenarioRan);
  EXPECT_EQ(1, dlg.destroyCalls);
  EXPECT_TRUE(dlg.windowAliveAtDestroy);
  EXPECT_FALSE(::IsWindow(dlg.hwndAtInit));
}

// 4711 names no dialog template: DoModal yields -1, and DestroyWindow is still called exactly
// once.
TEST(FrameworkDialog, MissingTemplateFailsWithMinusOne) {
  ProbeDialog dlg(4711, [](ProbeDialog& self) { self.EndDialog(1); });
  EXPECT_EQ(-1, dlg.DoModal());
  EXPECT_EQ(1, dlg.destroyCalls);
}

// The results come back through SendMessage: 0 and 1234 from the probe, 0 from the base for the
// third message. All three are logged in order, with the first one's parameters 7 and 8.
TEST(FrameworkDialog, PrivateMessagesReachOnMessageWithTheirResult) {
  LRESULT zelk = -1;
  LRESULT other = -1;
  LRESULT unhandled = -1;
  ProbeDialog dlg(IDD_TOLVANE_DIALOG, [&](ProbeDialog& self) {
    zelk = ::SendMessageA(Hwnd(self), kZelkPrivate, 7, 8);
    other = ::SendMessageA(Hwnd(self), kZelkPrivate + 1, 0, 0);
    unhandled = ::SendMessageA(Hwnd(self), kZelkPrivate + 2, 0, 0);
    self.EndDialog(kIdOk);
  });
  dlg.DoModal();
  EXPECT_EQ(0, zelk);
  EXPECT_EQ(1234, other);
  EXPECT_EQ(0, unhandled);
  ASSERT_EQ(3u, dlg.privateMessages.size());
  EXPECT_EQ(kZelkPrivate, dlg.privateMessages[0].message);
  EXPECT_EQ(7u, dlg.privateMessages[0].wParam);
  EXPECT_EQ(8, dlg.privateMessages[0].lParam);
}

// Every way of closing the window arrives as OnCancel and ends with IDCANCEL.
TEST(FrameworkDialog, CloseBoxEscapeAndCancelButtonEndWithCancel) {
  // Only the close box travels through WM_SYSCOMMAND, so only that case expects a recorded system
  // command.
  struct CloseCase {
    const char* name;
    std::function<void(HWND)> close;
    bool viaSystemCommand;
  };
  const CloseCase cases[] = {
      {"close box", [](HWND dlg) { ::PostMessageA(dlg, WM_SYSCOMMAND, SC_CLOSE, 0); }, true},
      {"escape key",
       [](HWND dlg) {
         // A key press goes to the window with focus. Posting to the focused control lets the
         // dialog's message handling turn Escape into a cancel, with the dialog itself as the
         // fallback.
         HWND focus = ::GetFocus();
         ::PostMessageA(focus != nullptr ? focus : dlg, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
       },
       false},
      {"cancel button",
       [](HWND dlg) {
         ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                        reinterpret_cast<LPARAM>(::GetDlgItem(dlg, IDCANCEL)));
       },
       false},
  };
  // Each case gets a fresh dialog, so the counts of exactly one OnCancel and one destroy apply per
  // case. SCOPED_TRACE names the case in any failure.
  for (const CloseCase& closeCase : cases) {
    SCOPED_TRACE(closeCase.name);
    ProbeDialog dlg(IDD_TOLVANE_DIALOG, [&](ProbeDialog& self) { closeCase.close(Hwnd(self)); });
    EXPECT_EQ(kIdCancel, dlg.DoModal());
    EXPECT_EQ(1, dlg.cancelCalls);
    EXPECT_EQ(1, dlg.destroyCalls);
    if (closeCase.viaSystemCommand) {
      ASSERT_EQ(1u, dlg.sysCommands.size());
      EXPECT_EQ(kScClose, dlg.sysCommands[0]);
    }
  }
}

// UpdateData(false) copies launch and hint into the controls. UpdateData(true) reads the controls
// back into the members after the window side was changed directly.
TEST(FrameworkDialog, DataExchangeMovesCheckAndTextBothWays) {
  ProbeDialog dlg(IDD_TOLVANE_DIALOG, [](ProbeDialog& self) {
    CWindow check = self.GetDlgItem(IDC_CHECK_LAUNCH);
    EXPECT_EQ(BST_UNCHECKED, check.GetCheck());  // OnInitDialog put 0 there

    self.launch = 1;
    self.hint = "Neuer Hinweis";
    self.UpdateData(false);
    EXPECT_EQ(BST_CHECKED, check.GetCheck());
    EXPECT_EQ("Neuer Hinweis", self.GetDlgItem(IDC_STATIC_HINT).GetWindowText());

    check.SetCheck(BST_UNCHECKED);
    self.GetDlgItem(IDC_STATIC_HINT).SetWindowText("Vom Fenster");
    self.UpdateData(true);
    EXPECT_EQ(0, self.launch);
    EXPECT_EQ("Vom Fenster", self.hint);
    self.EndDialog(kIdOk);
  });
  dlg.DoModal();
}

// A CWindow with no handle answers every query with its empty value and ignores every change.
// GetDlgItem on a live dialog yields an empty view for an id that does not exist.
TEST(FrameworkWindow, EmptyViewAndMissingItemsAreHarmless) {
  const CWindow empty;
  EXPECT_FALSE(empty.ShowWindow(ShowCommand::Show));
  EXPECT_FALSE(empty.IsWindowVisible());
  empty.SetWindowText("x");
  EXPECT_EQ("", empty.GetWindowText());
  EXPECT_FALSE(empty.GetDlgItem(IDCANCEL));
  empty.RedrawNow();
  empty.SetCheck(1);
  EXPECT_EQ(0, empty.GetCheck());
  empty.ModifyStyle(0, kSsNotify);
  EXPECT_EQ(0u, empty.GetStyle());

  ProbeDialog dlg(IDD_TOLVANE_DIALOG, [](ProbeDialog& self) {
    EXPECT_FALSE(self.GetDlgItem(4711));
    EXPECT_TRUE(self.GetDlgItem(IDC_BUTTON_SETUP));
    self.EndDialog(kIdOk);
  });
  dlg.DoModal();
}

// ShowWindow returns the earlier visibility and EnableWindow returns whether the window was
// disabled before. Hiding and showing leave the disabled state alone, and ModifyStyle changes only
// the bits it is given.
TEST(FrameworkWindow, ShowAndEnableKeepEachOther) {
  ProbeDialog dlg(IDD_TOLVANE_DIALOG, [](ProbeDialog& self) {
    CWindow setup = self.GetDlgItem(IDC_BUTTON_SETUP);
    setup.EnableWindow(false);
    EXPECT_TRUE(setup.ShowWindow(ShowCommand::Hide));  // was visible
    EXPECT_FALSE(setup.ShowWindow(ShowCommand::Show));
    EXPECT_TRUE(setup.IsWindowVisible());
    EXPECT_FALSE(setup.IsWindowEnabled());
    EXPECT_TRUE(setup.EnableWindow(true));  // was disabled

    CWindow title = self.GetDlgItem(IDC_STATIC_TITLE);
    title.ModifyStyle(0, kSsNotify);
    EXPECT_NE(0u, title.GetStyle() & kSsNotify);
    title.ModifyStyle(kSsNotify, 0);
    EXPECT_EQ(0u, title.GetStyle() & kSsNotify);
    EXPECT_NE(0u, title.GetStyle() & WS_VISIBLE);  // other bits stay
    self.EndDialog(kIdOk);
  });
  dlg.DoModal();
}

// The dialog reflects WM_CTLCOLORSTATIC to the object bound to the sending static, and the
// object's brush becomes the answer. The hint static has no object, so it gets some other brush.
TEST(FrameworkControl, ColourRequestIsReflectedToTheControlObject) {
  const HBRUSH brush = ::CreateSolidBrush(RGB(255, 255, 255));
  LRESULT forStatic = 0;
  LRESULT forUnbound = 0;
  ProbeDialog dlg(IDD_TOLVANE_DIALOG, [&](ProbeDialog& self) {
    self.title.brush = reinterpret_cast<BrushHandle>(brush);
    HDC dc = ::GetDC(Hwnd(self));
    forStatic = ::SendMessageA(Hwnd(self), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                               reinterpret_cast<LPARAM>(Hwnd(self.title)));
    // A static without an object of its own gets the dialog's default colours.
    forUnbound = ::SendMessageA(Hwnd(self), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                reinterpret_cast<LPARAM>(Hwnd(self.GetDlgItem(IDC_STATIC_HINT))));
    ::ReleaseDC(Hwnd(self), dc);
    self.EndDialog(kIdOk);
  });
  dlg.DoModal();
  EXPECT_EQ(reinterpret_cast<LRESULT>(brush), forStatic);
  EXPECT_NE(reinterpret_cast<LRESULT>(brush), forUnbound);
  ASSERT_FALSE(dlg.title.kinds.empty());
  EXPECT_EQ(CtlColorKind::Static, dlg.title.kinds.back());
  ::DeleteObject(brush);
}

// The static selects the font it was given after asking for its colours; the
// font that the object chose there is what it must draw with.
TEST(FrameworkControl, FontChosenInTheColourRequestIsTheOneTheControlDrawsWith) {
  const HBRUSH brush = ::CreateSolidBrush(RGB(255, 255, 255));
  LOGFONTA desc{};
  desc.lfHeight = -16;
  desc.lfWeight = FW_BOLD;
  const HFONT bold = ::CreateFontIndirectA(&desc);
  HFONT before = nullptr;
  HFONT after = nullptr;
  ProbeDialog dlg(IDD_TOLVANE_DIALOG, [&](ProbeDialog& self) {
    before = reinterpret_cast<HFONT>(::SendMessageA(Hwnd(self.title), WM_GETFONT, 0, 0));
    self.title.brush = reinterpret_cast<BrushHandle>(brush);
    self.title.font = reinterpret_cast<FontHandle>(bold);
    self.title.RedrawNow();  // paints now, asking for colours on the way
    after = reinterpret_cast<HFONT>(::SendMessageA(Hwnd(self.title), WM_GETFONT, 0, 0));
    self.title.brush = nullptr;
    self.title.font = nullptr;
    self.EndDialog(kIdOk);
  });
  dlg.DoModal();
  EXPECT_NE(bold, before);
  EXPECT_EQ(bold, after);
  ::DeleteObject(bold);
  ::DeleteObject(brush);
}

// Both the dialog and the title are registered as permanent objects for their handles, so messages
// sent straight to the control's window reach ProbeStatic's overrides with the original
// coordinates 3 and 4.
TEST(FrameworkControl, MouseMessagesReachTheSubclassedControl) {
  int parentAskedWhenHandled = -1;
  int parentAskedByDefault = -1;
  ProbeDialog dlg(IDD_TOLVANE_DIALOG, [&](ProbeDialog& self) {
    HWND title = Hwnd(self.title);
    EXPECT_EQ(&self.title, CWnd::FromHandlePermanent(self.title.GetSafeHwnd()));
    EXPECT_EQ(&self, CWnd::FromHandlePermanent(self.GetSafeHwnd()));
    ::SendMessageA(title, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4));
    // The default handling of a child asks its parent first: that shows whether it ran.
    self.title.setsCursor = true;
    // The count is reset before each send, so the number read afterwards covers only that one
    // WM_SETCURSOR.
    self.setCursorRequests = 0;
    EXPECT_EQ(TRUE, ::SendMessageA(title, WM_SETCURSOR, reinterpret_cast<WPARAM>(title),
                                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    parentAskedWhenHandled = self.setCursorRequests;
    self.title.setsCursor = false;
    self.setCursorRequests = 0;
    ::SendMessageA(title, WM_SETCURSOR, reinterpret_cast<WPARAM>(title),
                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    parentAskedByDefault = self.setCursorRequests;
    // The control keeps working as a static behind the object.
    self.title.SetWindowText("Titel");
    EXPECT_EQ("Titel", self.title.GetWindowText());
    self.EndDialog(kIdOk);
  });
  dlg.DoModal();
  ASSERT_EQ(1u, dlg.title.clicks.size());
  EXPECT_EQ(3, dlg.title.clicks[0].x);
  EXPECT_EQ(4, dlg.title.clicks[0].y);
  ASSERT_EQ(2u, dlg.title.cursorRequests.size());
  EXPECT_EQ(&dlg.title, dlg.title.cursorRequests[0].pWnd);
  EXPECT_EQ(static_cast<unsigned>(HTCLIENT), dlg.title.cursorRequests[0].hitTest);
  EXPECT_EQ(static_cast<unsigned>(WM_MOUSEMOVE), dlg.title.cursorRequests[0].message);
  EXPECT_EQ(0, parentAskedWhenHandled);
  EXPECT_EQ(1, parentAskedByDefault);
}

// When a subclassing object is destroyed before its window, the original window procedure comes
// back and the handle map entry goes. A later click reaches no object, and the control can be
// subclassed again.
TEST(FrameworkControl, ObjectDestroyedBeforeItsWindowLetsGo) {
  ProbeDialog dlg(IDD_TOLVANE_DIALOG, [](ProbeDialog& self) {
    HWND intro = ::GetDlgItem(Hwnd(self), IDC_STATIC_INTRO);
    const LONG_PTR ownProc = ::GetWindowLongPtrA(intro, GWLP_WNDPROC);
    {
      ProbeStatic early;
      ASSERT_TRUE(early.SubclassDlgItem(IDC_STATIC_INTRO, self));
      // A second bind of the same control by the same object fails while the first is in place.
      EXPECT_FALSE(early.SubclassDlgItem(IDC_STATIC_INTRO, self));  // bound already
      EXPECT_NE(ownProc, ::GetWindowLongPtrA(intro, GWLP_WNDPROC));
    }
    EXPECT_EQ(ownProc, ::GetWindowLongPtrA(intro, GWLP_WNDPROC));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(reinterpret_cast<WindowHandle>(intro)));
    ::SendMessageA(intro, WM_LBUTTONDOWN, MK_LBUTTON, 0);  // reaches no object
    ProbeStatic later;
    EXPECT_TRUE(later.SubclassDlgItem(IDC_STATIC_INTRO, self));
    // 4711 is no child of the dialog, so binding to it fails.
    EXPECT_FALSE(later.SubclassDlgItem(4711, self));
    self.EndDialog(kIdOk);
  });
  dlg.DoModal();
}

// Reads the first-column text of every row in display order.
std::vector<std::string> Rows(const CListCtrl& list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list.GetItemCount(); ++i) rows.push_back(list.GetItemText(i));
  return rows;
}

// The list sorts by text without regard to case, so the empty text comes first and "A.bpf" comes
// before "b.hex". FindItem matches the whole text, in any case.
TEST(FrameworkList, SortedRowsAreFoundReplacedAndKeepTheirPlace) {
  ProbeDialog dlg(IDD_TOLVANE_DIALOG, [](ProbeDialog& self) {
    CListCtrl& list = self.list;
    EXPECT_EQ(0, list.InsertColumn(0, 240));
    EXPECT_TRUE(list.SetBkColor(MakeRgb(255, 255, 255)));
    EXPECT_TRUE(list.SetTextBkColor(MakeRgb(255, 255, 255)));
    // Asked positions follow the found order; the list sorts by text.
    list.InsertItem(0, "b.hex", 0);
    list.InsertItem(1, "c.bif", 0);
    list.InsertItem(2, "A.bpf", 0);
    list.InsertItem(3, "", 0);
    EXPECT_EQ((std::vector<std::string>{"", "A.bpf", "b.hex", "c.bif"}), Rows(list));

    EXPECT_EQ(1, list.FindItem("a.BPF"));  // any case
    EXPECT_EQ(-1, list.FindItem("b.he"));  // the whole text
    EXPECT_EQ(-1, list.FindItem("missing"));

    // Ticking a row: delete it and insert it again with another text case and image.
    const int row = list.FindItem("b.hex");
    // Deleting and reinserting with redraw off shows one change. "B.HEX" sorts to the same place
    // as "b.hex", so the insert returns the same row, 2, with image 5.
    list.SetRedraw(false);
    EXPECT_TRUE(list.DeleteItem(row));
    EXPECT_EQ(row, list.InsertItem(row, "B.HEX", 5));
    EXPECT_TRUE(list.Update(row));
    list.SetRedraw(true);
    EXPECT_EQ((std::vector<std::string>{"", "A.bpf", "B.HEX", "c.bif"}), Rows(list));
    EXPECT_EQ(5, list.GetItemImage(row));
    EXPECT_EQ(0, list.GetItemImage(0));

    // Row 17 is past the end: deleting fails, the image is -1 and the text is empty.
    EXPECT_FALSE(list.DeleteItem(17));
    EXPECT_EQ(-1, list.GetItemImage(17));
    EXPECT_EQ("", list.GetItemText(17));
    self.EndDialog(kIdOk);
  });
  dlg.DoModal();
}

TEST(FrameworkList, LongRowTextComesBackWhole) {
  // 704 characters, so reading them back checks that GetItemText returns the whole string.
  const std::string name = std::string(700, 'x') + ".hex";
  std::string read;
  ProbeDialog dlg(IDD_TOLVANE_DIALOG, [&](ProbeDialog& self) {
    self.list.InsertColumn(0, 240);
    self.list.InsertItem(0, name, 0);
    read = self.list.GetItemText(0);
    self.EndDialog(kIdOk);
  });
  dlg.DoModal();
  EXPECT_EQ(name, read);
}

// The image list belongs to its object: it outlives the list view's window.
TEST(FrameworkList, ImageStripOutlivesTheListWindow) {
  // A second Create on an object that already holds a list fails. The strip yields 17 images of
  // the given width.
  CImageList images;
  ASSERT_TRUE(images.Create(IDB_FILE_STATES, 16, 1, MakeRgb(255, 0, 255)));
  EXPECT_FALSE(images.Create(IDB_FILE_STATES, 16, 1, MakeRgb(255, 0, 255)));
  EXPECT_EQ(17, images.GetImageCount());
  HIMAGELIST attached = nullptr;
  ProbeDialog dlg(IDD_TOLVANE_DIALOG, [&](ProbeDialog& self) {
    self.list.SetSmallImageList(images);
    attached = reinterpret_cast<HIMAGELIST>(
        ::SendMessageA(Hwnd(self.list), LVM_GETIMAGELIST, LVSIL_SMALL, 0));
    self.EndDialog(kIdOk);
  });
  dlg.DoModal();
  // The list view was given the object's own handle, and after the dialog's destruction the list
  // still holds 17 images.
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(images.GetSafeHandle()), attached);
  EXPECT_EQ(17, images.GetImageCount());
  int cx = 0;
  int cy = 0;
  EXPECT_TRUE(::ImageList_GetIconSize(attached, &cx, &cy));
  // Icon sizes follow the display scale rather than the raw 16.
  EXPECT_EQ(ScaleForDisplay(16), cx);  // 16 at 100 %
  EXPECT_EQ(ScaleForDisplay(16), cy);

  CImageList missing;
  // A missing bitmap resource makes Create fail and leaves the count at 0.
  EXPECT_FALSE(missing.Create(4711, 16, 1, MakeRgb(255, 0, 255)));
  EXPECT_EQ(0, missing.GetImageCount());
}

// With no parent given, the inner dialog takes the app's main window as owner. The owner is
// disabled while the inner loop runs and enabled again once the loop returns.
TEST(FrameworkDialog, DialogWithoutParentIsModalToTheMainWindow) {
  CWinApp app("Tolvane test");
  HWND outerHwnd = nullptr;
  HWND innerOwner = nullptr;
  bool outerEnabledDuringInner = true;
  std::intptr_t innerResult = 0;
  ProbeDialog outer(IDD_TOLVANE_DIALOG, [&](ProbeDialog& self) {
    outerHwnd = Hwnd(self);
    ProbeDialog inner(IDD_ABOUTBOX, [&](ProbeDialog& about) {
      innerOwner = ::GetWindow(Hwnd(about), GW_OWNER);
      outerEnabledDuringInner = ::IsWindowEnabled(outerHwnd) != FALSE;
      about.EndDialog(7);
    });
    innerResult = inner.DoModal();
    EXPECT_TRUE(::IsWindowEnabled(outerHwnd));
    self.EndDialog(kIdOk);
  });
  app.m_pMainWnd = &outer;
  EXPECT_EQ(kIdOk, outer.DoModal());
  EXPECT_EQ(7, innerResult);
  EXPECT_EQ(outerHwnd, innerOwner);
  EXPECT_FALSE(outerEnabledDuringInner);
}

// Reads and answers the message box that the thread shows next.
struct MessageBoxSeen {
  std::string caption;
  std::string text;
  HICON icon = nullptr;
};
MessageBoxSeen* g_pSeen = nullptr;

// A thread timer fires from within the message box's own loop. The callback looks for a visible
// window of the system dialog class on this thread. If the box is not up yet it returns and waits
// for the next tick. Once found, it stops the timer, reads caption, text and icon, then presses
// OK.
void CALLBACK AnswerMessageBox(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = nullptr;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hwnd, LPARAM found) -> BOOL {
        char cls[32] = {};
        ::GetClassNameA(hwnd, cls, sizeof(cls));
        if (std::string(cls) != "#32770" || !::IsWindowVisible(hwnd)) return TRUE;
        *reinterpret_cast<HWND*>(found) = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&box));
  if (box == nullptr) return;
  ::KillTimer(nullptr, timer);
  char text[512] = {};
  ::GetWindowTextA(box, text, sizeof(text));
  g_pSeen->caption = text;
  ::GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));  // the message's static
  g_pSeen->text = text;
  ::EnumChildWindows(
      box,
      [](HWND child, LPARAM icon) -> BOOL {
        // The icon is found by static style, since the loop stops at the first child whose type is
        // SS_ICON.
        if ((::GetWindowLongPtrA(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) return TRUE;
        *reinterpret_cast<HICON*>(icon) =
            reinterpret_cast<HICON>(::SendMessageA(child, STM_GETICON, 0, 0));
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&g_pSeen->icon));
  ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

// The caption is the name given to CWinApp, and the text is the string resource. The icon being
// the exclamation icon shows which box style AfxMessageBox chose.
TEST(FrameworkMessageBox, ShowsTheStringWithTheApplicationNameAsCaption) {
  CWinApp app("ZELK KBR Firmware Installer");
  MessageBoxSeen seen;
  g_pSeen = &seen;
  // A null window gives a thread timer that fires every 50 ms. Its id comes from the return value,
  // which the callback receives and kills.
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &AnswerMessageBox);
  ASSERT_NE(0u, timer);
  EXPECT_EQ(IDOK, AfxMessageBox(IDS_OLD_KBR_VERSION));
  ::KillTimer(nullptr, timer);
  g_pSeen = nullptr;
  EXPECT_EQ("ZELK KBR Firmware Installer", seen.caption);
  EXPECT_EQ(
      "An older version of ZELK-KBR-Update is installed on your computer.\nPlease contact our "
      "support team, to obtain a more recent version.",
      seen.text);
  EXPECT_EQ(::LoadIconA(nullptr, IDI_EXCLAMATION), seen.icon);
}

struct FoundEntry {
  std::string name;
  std::string path;
  bool directory;
  bool dots;
};

// FindFile only starts the search. Each FindNextFile makes one entry readable and returns whether
// another follows, so the loop still reads the entry from the step that returned false. Every
// step's result is recorded in more.
std::vector<FoundEntry> FindAll(const std::string& pattern, std::vector<bool>* more = nullptr) {
  std::vector<FoundEntry> found;
  CFileFind finder;
  if (!finder.FindFile(pattern)) return found;
  bool another = true;
  while (another) {
    another = finder.FindNextFile();
    if (more != nullptr) more->push_back(another);
    found.push_back(
        {finder.GetFileName(), finder.GetFilePath(), finder.IsDirectory(), finder.IsDots()});
  }
  finder.Close();
  return found;
}

// Three entries match "*.bif", including the folder "old.bif", but not c.hex. The steps report
// true, true, false, and every path is the folder path joined with the name.
TEST(FrameworkFileFind, StepsReportWhetherAnotherMatchFollows) {
  TempFolder folder;
  folder.WriteFile("a.bif", "[A]\n");
  folder.WriteFile("b.bif", "[B]\n");
  folder.MakeFolder("old.bif");
  folder.WriteFile("c.hex", "");
  std::vector<bool> more;
  const std::vector<FoundEntry> found = FindAll(folder.WinPath("*.bif"), &more);
  ASSERT_EQ(3u, found.size());
  EXPECT_EQ((std::vector<bool>{true, true, false}), more);
  int directories = 0;
  for (const FoundEntry& entry : found) {
    EXPECT_EQ(folder.WinPath(entry.name), entry.path);
    EXPECT_FALSE(entry.dots);
    if (entry.directory) {
      ++directories;
      EXPECT_EQ("old.bif", entry.name);
    }
  }
  EXPECT_EQ(1, directories);
}

// The working directory is changed for the searches and restored at once. "pkg\\*" finds ".", ".."
// and x.hex: three entries, two marked as dots, with absolute paths.
TEST(FrameworkFileFind, RelativePatternGivesAbsolutePathsAndDotsAreMarked) {
  TempFolder folder;
  folder.WriteFile("pkg\\x.hex", "");
  char previous[MAX_PATH] = {};
  ::GetCurrentDirectoryA(MAX_PATH, previous);
  ASSERT_TRUE(::SetCurrentDirectoryA(folder.WinPath().c_str()));
  const std::vector<FoundEntry> hex = FindAll("pkg\\*.hex");
  const std::vector<FoundEntry> all = FindAll("pkg\\*");
  ::SetCurrentDirectoryA(previous);

  ASSERT_EQ(1u, hex.size());
  EXPECT_EQ(folder.WinPath("pkg\\x.hex"), hex[0].path);
  int dots = 0;
  for (const FoundEntry& entry : all)
    if (entry.dots) ++dots;
  EXPECT_EQ(2, dots);
  EXPECT_EQ(3u, all.size());
}

// Before any FindFile, stepping fails and names are empty. An empty folder, a missing folder and a
// 300-character folder name longer than MAX_PATH each make FindFile fail.
TEST(FrameworkFileFind, NoMatchAndUnstartedSearchFindNothing) {
  TempFolder folder;
  CFileFind finder;
  EXPECT_FALSE(finder.FindNextFile());
  EXPECT_EQ("", finder.GetFileName());
  EXPECT_EQ("", finder.GetFilePath());
  EXPECT_FALSE(finder.FindFile(folder.WinPath("*.bif")));
  EXPECT_FALSE(finder.FindNextFile());
  EXPECT_FALSE(finder.FindFile(folder.WinPath("missing\\*.bif")));
  EXPECT_FALSE(finder.FindFile(folder.WinPath(std::string(300, 'p') + "\\*.bif")));
}

}  // namespace
