// CWindow: one Win32 call per method. A null handle makes every call fail
// harmlessly inside the system, so an empty view needs no checks of its own.
#include "platform/window.h"

#include "platform/win32/win32.h"

#include <vector>

using win32::Native;
using win32::Send;

// The framework's constants must equal the Win32 ones, because the methods below cast them
// straight into the calls.
static_assert(static_cast<int>(ShowCommand::Hide) == SW_HIDE);
static_assert(static_cast<int>(ShowCommand::ShowNormal) == SW_SHOWNORMAL);
static_assert(static_cast<int>(ShowCommand::Show) == SW_SHOW);
static_assert(kIdOk == IDOK && kIdCancel == IDCANCEL);
static_assert(kWmUser == WM_USER);
static_assert(kSsNotify == SS_NOTIFY);

bool CWindow::ShowWindow(ShowCommand command) const {
  return ::ShowWindow(Native(m_hWnd), static_cast<int>(command)) != FALSE;
}

// Returns EnableWindow's result, which tells whether the window was disabled before, not whether
// the call succeeded.
bool CWindow::EnableWindow(bool enable) const {
  return ::EnableWindow(Native(m_hWnd), enable ? TRUE : FALSE) != FALSE;
}

bool CWindow::IsWindowVisible() const { return ::IsWindowVisible(Native(m_hWnd)) != FALSE; }

bool CWindow::IsWindowEnabled() const { return ::IsWindowEnabled(Native(m_hWnd)) != FALSE; }

bool CWindow::IsIconic() const { return ::IsIconic(Native(m_hWnd)) != FALSE; }

void CWindow::SetWindowText(const std::string& text) const {
  ::SetWindowTextA(Native(m_hWnd), text.c_str());
}

std::string CWindow::GetWindowText() const {
  const int length = ::GetWindowTextLengthA(Native(m_hWnd));
  if (length <= 0) return {};
  // The length may be an overestimate (double-byte text), never too short.
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
  // The copied count, not the measured length, sets the string's size, so an overestimate leaves
  // no trailing zeros.
  const int copied = ::GetWindowTextA(Native(m_hWnd), buffer.data(), length + 1);
  return std::string(buffer.data(), static_cast<std::size_t>(copied > 0 ? copied : 0));
}

CWindow CWindow::GetDlgItem(int id) const {
  // An empty view returns an empty child without calling the system.
  if (m_hWnd == nullptr) return CWindow();
  return CWindow(win32::ToOpaque<WindowHandle>(::GetDlgItem(Native(m_hWnd), id)));
}

int CWindow::GetDlgCtrlID() const { return ::GetDlgCtrlID(Native(m_hWnd)); }

void CWindow::SetDlgItemText(int id, const std::string& text) const {
  ::SetDlgItemTextA(Native(m_hWnd), id, text.c_str());
}

std::uint32_t CWindow::GetStyle() const {
  // The style bits sit in the low 32 bits of the window long.
  return static_cast<std::uint32_t>(::GetWindowLongPtrA(Native(m_hWnd), GWL_STYLE));
}

// remove is applied before add, so a bit in both ends up set: style 0x5 with remove 0x4 and add
// 0x4 stays 0x5, and nothing is written.
void CWindow::ModifyStyle(std::uint32_t remove, std::uint32_t add) const {
  if (m_hWnd == nullptr) return;
  const std::uint32_t style = GetStyle();
  const std::uint32_t changed = (style & ~remove) | add;
  if (changed != style)
    ::SetWindowLongPtrA(Native(m_hWnd), GWL_STYLE, static_cast<LONG_PTR>(changed));
}

CRect CWindow::GetClientRect() const {
  RECT rect{};
  ::GetClientRect(Native(m_hWnd), &rect);
  // Client coordinates: left and top are 0, so right and bottom give the size.
  return CRect{rect.left, rect.top, rect.right, rect.bottom};
}

void CWindow::SetBigIcon(IconHandle icon) const {
  Send(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Native(icon)));
}

void CWindow::SendIconEraseBkgnd(DcHandle dc) const {
  Send(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(Native(dc)), 0);
}

void CWindow::NextDlgCtl() const { Send(m_hWnd, WM_NEXTDLGCTL, 0, 0); }

void CWindow::RedrawNow() const {
  if (m_hWnd == nullptr) return;  // no window would mean the whole desktop
  ::RedrawWindow(Native(m_hWnd), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// While redraw is false the window does not repaint; setting it true again lets it draw.
void CWindow::SetRedraw(bool redraw) const { Send(m_hWnd, WM_SETREDRAW, redraw ? TRUE : FALSE, 0); }

// Reads BST_UNCHECKED (0), BST_CHECKED (1) or BST_INDETERMINATE (2); an empty view reads 0.
int CWindow::GetCheck() const { return static_cast<int>(Send(m_hWnd, BM_GETCHECK, 0, 0)); }

void CWindow::SetCheck(int check) const {
  Send(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(check), 0);
}
