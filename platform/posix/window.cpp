// CWindow on headless windows: every call reads or changes the record.
#include "platform/window.h"

#include "platform/posix/dialog_focus.h"
#include "platform/posix/dialog_messages.h"
#include "platform/posix/window_store.h"

namespace {

// Every method goes through Find, so the handle of a destroyed window reads as null, and each call
// then does nothing or returns its empty value.
WindowObject* Record(WindowHandle handle) { return window_store::Find(handle); }

// Only check boxes, radio buttons and three-state buttons hold a check. Push buttons and other
// classes read 0 and ignore SetCheck. The class match ignores letter case, so "button" passes as
// well.
bool IsButtonWithCheck(const WindowObject* window) {
  if (!window_store::IsClass(window, "Button")) return false;
  switch (window->style & wstyle::kButtonTypeMask) {
    case wstyle::kBsCheckBox:
    case wstyle::kBsAutoCheckBox:
    case wstyle::kBsRadioButton:
    case wstyle::kBs3State:
    case wstyle::kBsAuto3State:
    case wstyle::kBsAutoRadioButton:
      return true;
    default:
      return false;
  }
}

// Three-state buttons go up to 2; every other checkable button stops at 1.
int HighestCheck(const WindowObject* window) {
  const std::uint32_t type = window->style & wstyle::kButtonTypeMask;
  return (type == wstyle::kBs3State || type == wstyle::kBsAuto3State) ? 2 : 1;
}

}  // namespace

// Returns whether the window was visible before the call, not whether the call changed anything.
// Hiding also calls dialog_focus::Release on the window. ShowNormal clears the minimised bit as
// well, while Show leaves it set.
bool CWindow::ShowWindow(ShowCommand command) const {
  WindowObject* window = Record(m_hWnd);
  if (window == nullptr) return false;
  const bool wasVisible = window->IsVisibleStyle();
  if (command == ShowCommand::Hide) {
    window->style &= ~wstyle::kVisible;
    dialog_focus::Release(window);
  } else {
    window->style |= wstyle::kVisible;
    if (command == ShowCommand::ShowNormal) window->style &= ~wstyle::kMinimize;
  }
  return wasVisible;
}

// Returns whether the window was disabled before the call, so enabling an already enabled window
// returns false. Disabling calls dialog_focus::Release, as hiding does.
bool CWindow::EnableWindow(bool enable) const {
  WindowObject* window = Record(m_hWnd);
  if (window == nullptr) return false;
  const bool wasDisabled = !window->IsEnabledStyle();
  if (enable) {
    window->style &= ~wstyle::kDisabled;
  } else {
    window->style |= wstyle::kDisabled;
    dialog_focus::Release(window);
  }
  return wasDisabled;
}

// True only when this window and every ancestor have WS_VISIBLE, so a visible control inside a
// hidden dialog reads false.
bool CWindow::IsWindowVisible() const { return window_store::IsShown(Record(m_hWnd)); }

bool CWindow::IsWindowEnabled() const {
  const WindowObject* window = Record(m_hWnd);
  return window != nullptr && window->IsEnabledStyle();
}

bool CWindow::IsIconic() const {
  const WindowObject* window = Record(m_hWnd);
  return window != nullptr && window->IsIconicStyle();
}

void CWindow::SetWindowText(const std::string& text) const {
  if (WindowObject* window = Record(m_hWnd)) window->text = text;
}

std::string CWindow::GetWindowText() const {
  const WindowObject* window = Record(m_hWnd);
  return window == nullptr ? std::string() : window->text;
}

// A missing parent or id gives a CWindow over a null handle, so later calls on it do nothing.
CWindow CWindow::GetDlgItem(int id) const {
  return CWindow(window_store::Child(Record(m_hWnd), id));
}

int CWindow::GetDlgCtrlID() const {
  const WindowObject* window = Record(m_hWnd);
  return window == nullptr ? 0 : window->id;
}

void CWindow::SetDlgItemText(int id, const std::string& text) const {
  if (WindowObject* item = window_store::Child(Record(m_hWnd), id)) item->text = text;
}

std::uint32_t CWindow::GetStyle() const {
  const WindowObject* window = Record(m_hWnd);
  return window == nullptr ? 0 : window->style;
}

// Add is applied after remove, so a bit named in both ends up set. Example: style 0x3 with remove
// 0x1 and add 0x1 stays 0x3.
void CWindow::ModifyStyle(std::uint32_t remove, std::uint32_t add) const {
  if (WindowObject* window = Record(m_hWnd)) window->style = (window->style & ~remove) | add;
}

// The rect is relative to the parent, so a window at (10, 20, 110, 70) yields (0, 0, 100, 50).
CRect CWindow::GetClientRect() const {
  const WindowObject* window = Record(m_hWnd);
  // A minimised window has no client area to speak of.
  if (window == nullptr || window->IsIconicStyle()) return CRect{};
  return CRect{0, 0, window->rect.Width(), window->rect.Height()};
}

void CWindow::SetBigIcon(IconHandle icon) const {
  if (WindowObject* window = Record(m_hWnd)) window->bigIcon = icon;
}

// Logs the event first. Then, when a dialog is bound, it passes WM_ICONERASEBKGND with the DC as
// the first parameter, and the handler's result is dropped.
void CWindow::SendIconEraseBkgnd(DcHandle dc) const {
  WindowObject* window = Record(m_hWnd);
  if (window == nullptr) return;
  PaintEvent event;
  event.kind = PaintEvent::Kind::IconEraseBkgnd;
  event.dc = dc;
  window->paintLog.push_back(event);
  if (CDialog* dlg = dialog_messages::DialogOf(window)) {
    std::intptr_t result = 0;
    dialog_messages::Message(*dlg, dialog_messages::kWmIconEraseBkgnd,
                             reinterpret_cast<std::uintptr_t>(dc), 0, result);
  }
}

void CWindow::NextDlgCtl() const {
  if (WindowObject* window = Record(m_hWnd)) dialog_focus::MoveToNext(window);
}

// Only counts the request; nothing is painted.
void CWindow::RedrawNow() const {
  if (WindowObject* window = Record(m_hWnd)) ++window->redrawRequests;
}

// Stores the state and also logs it in listLog, so tests see where redrawing was switched off
// relative to row inserts and deletes.
void CWindow::SetRedraw(bool redraw) const {
  WindowObject* window = Record(m_hWnd);
  if (window == nullptr) return;
  window->redraw = redraw;
  ListOp op;
  op.kind = ListOp::Kind::SetRedraw;
  op.redraw = redraw;
  window->listLog.push_back(op);
}

int CWindow::GetCheck() const {
  const WindowObject* window = Record(m_hWnd);
  return IsButtonWithCheck(window) ? window->check : 0;
}

// Example: a plain check box given 2 or -1 gets 1, while a three-state button given 2 keeps 2.
void CWindow::SetCheck(int check) const {
  WindowObject* window = Record(m_hWnd);
  if (!IsButtonWithCheck(window)) return;
  // BM_SETCHECK takes an unsigned state; more than the button has is its highest.
  const int highest = HighestCheck(window);
  window->check = (check < 0 || check > highest) ? highest : check;
}
