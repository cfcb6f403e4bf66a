// Fonts, brushes, colours and device contexts of the headless backend: each
// object is a record, so that tests can count what is alive and read what a
// control asked for; nothing is drawn.
#include "platform/gdi.h"

#include "platform/display.h"
#include "platform/posix/gdi_store.h"
#include "platform/posix/window_store.h"
#include "platform/window.h"

#include <cstring>

// The classic colour scheme: fixed, so that tests read the same everywhere.
ColorRef GetSysColor(SysColor color) {
  switch (color) {
    case SysColor::WindowText:
      return 0x000000;
    case SysColor::BtnFace:
      return 0xC0C0C0;
  }
  return 0x000000;
}

// -11 at 100 %, at the display scale (-16 at 150 %).
LogFont GetDefaultGuiFontDesc() {
  LogFont desc;
  desc.lfHeight = -ScaleForDisplay(11);
  desc.lfWeight = kFwNormal;
  desc.lfCharSet = 0;            // ANSI_CHARSET
  desc.lfPitchAndFamily = 0x20;  // FF_SWISS
  std::strcpy(desc.lfFaceName, "MS Shell Dlg");
  return desc;
}

CFont::~CFont() { DeleteObject(); }

bool CFont::CreateFontIndirect(const LogFont& desc) {
  if (m_hFont != nullptr) return false;
  m_hFont = gdi_store::CreateFont(desc);
  return true;
}

void CFont::DeleteObject() {
  gdi_store::DeleteFont(m_hFont);
  m_hFont = nullptr;
}

BrushHandle CreateSolidBrush(ColorRef color) { return gdi_store::CreateBrush(color); }

void DeleteBrush(BrushHandle brush) { gdi_store::DeleteBrush(brush); }

void DcSelectFont(DcHandle dc, FontHandle font) {
  if (DcObject* context = gdi_store::FindDc(dc)) context->font = font;
}

void DcSetTextColor(DcHandle dc, ColorRef color) {
  if (DcObject* context = gdi_store::FindDc(dc)) context->textColor = color;
}

void DcSetBkModeTransparent(DcHandle dc) {
  if (DcObject* context = gdi_store::FindDc(dc)) context->transparent = true;
}

void DcDrawIcon(DcHandle dc, int x, int y, IconHandle icon) {
  const DcObject* context = gdi_store::FindDc(dc);
  if (context == nullptr) return;
  if (WindowObject* window = window_store::Find(context->window)) {
    PaintEvent event;
    event.kind = PaintEvent::Kind::DrawIcon;
    event.dc = dc;
    event.x = x;
    event.y = y;
    event.icon = icon;
    window->paintLog.push_back(event);
  }
}

int GetSystemIconWidth() { return 32; }
int GetSystemIconHeight() { return 32; }

namespace {

void LogPaint(DcHandle dc, PaintEvent::Kind kind) {
  const DcObject* context = gdi_store::FindDc(dc);
  if (context == nullptr) return;
  if (WindowObject* window = window_store::Find(context->window)) {
    PaintEvent event;
    event.kind = kind;
    event.dc = dc;
    window->paintLog.push_back(event);
  }
}

}  // namespace

// The paint's record is its device context: there is nothing else to keep.
CPaintDC::CPaintDC(CWnd& wnd) : m_wnd(wnd) {
  m_hDC = gdi_store::CreateDc(window_store::Find(m_wnd.GetSafeHwnd()));
  m_pPaintStruct = m_hDC;
  LogPaint(m_hDC, PaintEvent::Kind::BeginPaint);
}

CPaintDC::~CPaintDC() {
  LogPaint(m_hDC, PaintEvent::Kind::EndPaint);
  gdi_store::DeleteDc(static_cast<DcHandle>(m_pPaintStruct));
}
