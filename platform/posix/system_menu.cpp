// The system menu of a headless window: the entries the program appends.
#include "platform/window.h"

#include "platform/posix/window_store.h"

namespace {

WindowObject* MenuWindow(void* menu, const CWindow& wnd) {
  WindowObject* window = window_store::Find(wnd.GetSafeHwnd());
  return (menu != nullptr && window == menu) ? window : nullptr;
}

}  // namespace

// Only a window with WS_SYSMENU has a system menu.
CSystemMenu::CSystemMenu(const CWindow& wnd) : m_wnd(wnd) {
  WindowObject* window = window_store::Find(wnd.GetSafeHwnd());
  if (window != nullptr && (window->style & wstyle::kSysMenu) != 0) m_hMenu = window;
}

bool CSystemMenu::AppendSeparator() {
  WindowObject* window = MenuWindow(m_hMenu, m_wnd);
  if (window == nullptr) return false;
  MenuEntry entry;
  entry.separator = true;
  window->systemMenu.push_back(entry);
  return true;
}

bool CSystemMenu::AppendString(unsigned id, const std::string& text) {
  WindowObject* window = MenuWindow(m_hMenu, m_wnd);
  if (window == nullptr) return false;
  MenuEntry entry;
  entry.id = id;
  entry.text = text;
  window->systemMenu.push_back(entry);
  return true;
}
