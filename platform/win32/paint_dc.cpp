// CPaintDC: BeginPaint in the constructor, EndPaint in the destructor.
#include "platform/gdi.h"
#include "platform/window.h"

#include "platform/win32/win32.h"

#include <memory>

CPaintDC::CPaintDC(CWnd& wnd) : m_wnd(wnd) {
  if (wnd.GetSafeHwnd() == nullptr) return;
  auto paint = std::make_unique<PAINTSTRUCT>();
  const HDC dc = ::BeginPaint(win32::Native(wnd.GetSafeHwnd()), paint.get());
  if (dc == nullptr) return;
  m_pPaintStruct = paint.release();  // this object owns it until EndPaint
  m_hDC = win32::ToOpaque<DcHandle>(dc);
}

CPaintDC::~CPaintDC() {
  std::unique_ptr<PAINTSTRUCT> paint(static_cast<PAINTSTRUCT*>(m_pPaintStruct));
  if (paint) ::EndPaint(win32::Native(m_wnd.GetSafeHwnd()), paint.get());
}
