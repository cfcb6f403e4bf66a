// Messages inside messages, on both backends alike: a handler that sends a
// message to another window runs that window's handler before its own ends,
// and Default() asks for the default handling of the message that the
// asking object is handling, whichever object's message is the innermost.
#include "platform/types.h"
#include "platform/window.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include "platform/win32/win32.h"
#else
#include "platform/headless.h"
#endif

namespace {

class NestingDialog;

// A button whose cursor request asks the dialog for its default handling.
class AskingButton : public CWnd {
 public:
  bool OnSetCursor(CWnd*, unsigned, unsigned) override;
  NestingDialog* dialog = nullptr;
  int requests = 0;
};

// Closes from the system menu only when something asks for the default
// handling of that command: its own handler never does.
class NestingDialog : public CDialog {
 public:
  NestingDialog() : CDialog(IDD_TOLVANE_DIALOG, nullptr) {}

  bool OnInitDialog() override {
    CDialog::OnInitDialog();
    button.dialog = this;
    button.SubclassDlgItem(IDC_BUTTON_SETUP, *this);
    ShowWindow(ShowCommand::Show);  // the mouse reaches only what is shown
    SendSysCommand(kScClose);
    EndUnlessClosed();
    return true;
  }

  void OnSysCommand(unsigned, std::intptr_t) override {
    ++sysCommands;
    cursorHandled = SendSetCursorToButton();
  }

  void OnCancel() override {
    closed = true;
    CDialog::OnCancel();
  }

  void AskForDefault() { Default(); }

  AskingButton button;
  int sysCommands = 0;
  bool cursorHandled = false;
  bool closed = false;

 private:
#ifdef _WIN32
  HWND Hwnd(const CWindow& window) const { return reinterpret_cast<HWND>(window.GetSafeHwnd()); }
  void SendSysCommand(unsigned id) { ::SendMessageA(Hwnd(*this), WM_SYSCOMMAND, id, 0); }
  // The default close posts its cancel command; this OK comes after it, and
  // ends the dialog only when no close was on its way.
  void EndUnlessClosed() { ::PostMessageA(Hwnd(*this), WM_COMMAND, kIdOk, 0); }
  bool SendSetCursorToButton() {
    const HWND target = Hwnd(button);
    return ::SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                          MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)) != FALSE;
  }
#else
  void SendSysCommand(unsigned id) { headless::SendSysCommand(*this, id); }
  // The default close has ended the dialog already, if it came.
  void EndUnlessClosed() {
    if (!closed) EndDialog(kIdOk);
  }
  bool SendSetCursorToButton() { return headless::SetCursorOver(button).handled; }
#endif
};

bool AskingButton::OnSetCursor(CWnd*, unsigned, unsigned) {
  ++requests;
  dialog->AskForDefault();
  return true;  // the button's own request is handled
}

TEST(NestedMessages, DefaultMarksTheAskingObjectsMessageNotTheInnermost) {
#ifndef _WIN32
  headless::Reset();
#endif
  NestingDialog dlg;
  EXPECT_EQ(kIdCancel, dlg.DoModal());
  EXPECT_EQ(1, dlg.sysCommands);
  EXPECT_EQ(1, dlg.button.requests);
  // The dialog's close went through (its default handling), and the
  // button's cursor request kept its own answer.
  EXPECT_TRUE(dlg.closed);
  EXPECT_TRUE(dlg.cursorHandled);
}

}  // namespace
