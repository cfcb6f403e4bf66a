// CWnd: the window -> object link, and the procedure of subclassed controls.
#include "platform/window.h"

#include "platform/win32/binding.h"
#include "platform/win32/win32.h"

using win32::MessageFrame;
using win32::Native;

namespace {

// Declared ahead so that RestoreControl can compare the installed procedure against it.
LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

// Puts the control's own procedure back, when nobody subclassed it after us.
void RestoreControl(HWND hwnd) {
  // Only a control this code subclassed has a recorded previous procedure; any other window is
  // left alone.
  const WNDPROC previous = win32::PreviousProc(hwnd);
  if (previous == nullptr) return;
  // When another procedure was installed after ours, writing previous back would unhook it too, so
  // the control keeps its chain.
  if (::GetWindowLongPtrA(hwnd, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&ControlProc)) return;
  ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
  win32::ForgetPreviousProc(hwnd);
}

CPoint PointOf(LPARAM lParam) {
  // Client coordinates are signed 16-bit values; the short casts keep negative ones, so 0xFFFF
  // gives -1.
  return CPoint{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

LRESULT DispatchControlMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const WNDPROC previous = win32::PreviousProc(hwnd);
  // No recorded procedure means there is nothing to chain to, so the message gets the default
  // handling.
  if (previous == nullptr) return ::DefWindowProcA(hwnd, message, wParam, lParam);
  CWnd* wnd = win32::BoundObject(hwnd);
  if (wnd == nullptr) return ::CallWindowProcA(previous, hwnd, message, wParam, lParam);

  switch (message) {
    // The handler runs first, inside a frame that closes before the control's own procedure sees
    // the click.
    case WM_LBUTTONDOWN: {
      {
        MessageFrame frame(wnd);
        wnd->OnLButtonDown(static_cast<unsigned>(wParam), PointOf(lParam));
      }
      return ::CallWindowProcA(previous, hwnd, message, wParam, lParam);
    }
    case WM_SETCURSOR: {
      MessageFrame frame(wnd);
      CWnd* under = CWnd::FromHandlePermanent(win32::ToOpaque<WindowHandle>(wParam));
      const bool handled = wnd->OnSetCursor(under, LOWORD(lParam), HIWORD(lParam));
      // A handler that set the cursor ends the message with TRUE, unless it called Default, which
      // passes the message on to the control as well.
      if (handled && !frame.DefaultRequested()) return TRUE;
      return ::CallWindowProcA(previous, hwnd, message, wParam, lParam);
    }
    case WM_NCDESTROY:
      // The procedure is put back and the object unbound before the last message reaches the
      // control, so no later message finds the object.
      RestoreControl(hwnd);
      wnd->DetachHandle();
      return ::CallWindowProcA(previous, hwnd, message, wParam, lParam);
    default:
      return ::CallWindowProcA(previous, hwnd, message, wParam, lParam);
  }
}

LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  return win32::NoThrow([&] { return DispatchControlMessage(hwnd, message, wParam, lParam); });
}

}  // namespace

CWnd::~CWnd() {
  if (m_hWnd == nullptr) return;
  RestoreControl(Native(m_hWnd));
  DetachHandle();
}

bool CWnd::SubclassDlgItem(int id, CWnd& parent) {
  // Refuses an object that is already attached, a parent without a window, a missing item, or an
  // item already bound to another object.
  if (m_hWnd != nullptr || parent.GetSafeHwnd() == nullptr) return false;
  const HWND item = ::GetDlgItem(Native(parent.GetSafeHwnd()), id);
  if (item == nullptr || win32::BoundObject(item) != nullptr) return false;
  const auto previous = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(item, GWLP_WNDPROC));
  if (previous == nullptr) return false;
  AttachHandle(win32::ToOpaque<WindowHandle>(item));
  // The previous procedure is recorded before ControlProc is installed, so the first message
  // routed through it can chain.
  win32::SetPreviousProc(item, previous);
  ::SetWindowLongPtrA(item, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlProc));
  return true;
}

bool CWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return false;
  // The window's last message detaches a subclassed control or a dialog; a
  // handle attached without a procedure of ours is dropped here.
  const bool destroyed = ::DestroyWindow(Native(m_hWnd)) != FALSE;
  if (destroyed) DetachHandle();
  return destroyed;
}

CWnd* CWnd::FromHandlePermanent(WindowHandle hWnd) { return win32::BoundObject(Native(hWnd)); }

void CWnd::AttachHandle(WindowHandle hWnd) {
  m_hWnd = hWnd;
  if (hWnd != nullptr) win32::BindObject(Native(hWnd), this);
}

void CWnd::DetachHandle() {
  if (m_hWnd == nullptr) return;
  win32::UnbindObject(Native(m_hWnd), this);
  m_hWnd = nullptr;
}

BrushHandle CWnd::OnReflectedCtlColor(DcHandle, CtlColorKind) { return nullptr; }

void CWnd::OnLButtonDown(unsigned, CPoint) {}

bool CWnd::OnSetCursor(CWnd*, unsigned, unsigned) { return false; }

void CWnd::Default() { MessageFrame::RequestDefault(this); }
