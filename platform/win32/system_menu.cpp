// The window's system menu, changed in place (GetSystemMenu without revert).
#include "platform/window.h"

#include "platform/win32/win32.h"

CSystemMenu::CSystemMenu(const CWindow& wnd) : m_wnd(wnd) {
  // GetSystemMenu with FALSE gives the window's own copy to change; an empty window leaves the
  // menu null, and each append then returns false without calling the system.
  if (wnd) m_hMenu = ::GetSystemMenu(win32::Native(wnd.GetSafeHwnd()), FALSE);
}

bool CSystemMenu::AppendSeparator() {
  if (m_hMenu == nullptr) return false;
  return ::AppendMenuA(static_cast<HMENU>(m_hMenu), MF_SEPARATOR, 0, nullptr) != FALSE;
}

bool CSystemMenu::AppendString(unsigned id, const std::string& text) {
  if (m_hMenu == nullptr) return false;
  return ::AppendMenuA(static_cast<HMENU>(m_hMenu), MF_STRING, id, text.c_str()) != FALSE;
}
