// CWnd on headless windows: the window -> object link and the handlers'
// base behaviour.
#include "platform/window.h"

#include "platform/posix/dispatch.h"
#include "platform/posix/window_store.h"

// An object destroyed before its window leaves the record unbound, so the window lives on but
// FromHandlePermanent returns null for it.
CWnd::~CWnd() {
  if (m_hWnd != nullptr) DetachHandle();
}

// Fails, changing nothing, when this object already has a live window, or the control is missing
// or already bound to another object.
bool CWnd::SubclassDlgItem(int id, CWnd& parent) {
  if (window_store::Find(m_hWnd) != nullptr) return false;  // bound already
  WindowObject* item = window_store::Child(window_store::Find(parent.GetSafeHwnd()), id);
  if (item == nullptr || item->object != nullptr) return false;
  AttachHandle(item);
  return true;
}

// A stale handle is cleared and reports false. Otherwise Destroy reaches this object's
// DetachHandle, which nulls m_hWnd.
bool CWnd::DestroyWindow() {
  WindowObject* window = window_store::Find(m_hWnd);
  if (window == nullptr) {
    m_hWnd = nullptr;
    return false;
  }
  window_store::Destroy(window);  // detaches this object too
  return true;
}

CWnd* CWnd::FromHandlePermanent(WindowHandle hWnd) {
  const WindowObject* window = window_store::Find(hWnd);
  return window == nullptr ? nullptr : window->object;
}

void CWnd::AttachHandle(WindowHandle hWnd) {
  m_hWnd = hWnd;
  if (WindowObject* window = window_store::Find(hWnd)) window->object = this;
}

// Clears the record's link only when it points at this object, so detaching never unbinds another
// object attached to the same window later.
void CWnd::DetachHandle() {
  WindowObject* window = window_store::Find(m_hWnd);
  if (window != nullptr && window->object == this) window->object = nullptr;
  m_hWnd = nullptr;
}

BrushHandle CWnd::OnReflectedCtlColor(DcHandle, CtlColorKind) { return nullptr; }

void CWnd::OnLButtonDown(unsigned, CPoint) {}

bool CWnd::OnSetCursor(CWnd*, unsigned, unsigned) { return false; }

void CWnd::Default() { dispatch::RequestDefault(this); }
