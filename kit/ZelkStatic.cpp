#include "kit/ZelkStatic.h"

#include "kit/mbstring.h"
#include "platform/display.h"
#include "platform/files.h"

CZelkStatic::CZelkStatic() {
  m_crText = GetSysColor(SysColor::WindowText);
  m_backBrush.reset(CreateSolidBrush(GetSysColor(SysColor::BtnFace)));
  m_logFont = GetDefaultGuiFontDesc();
  m_font.CreateFontIndirect(m_logFont);
}

// The font object and the brush holder release their handles themselves.
CZelkStatic::~CZelkStatic() = default;

CZelkStatic& CZelkStatic::SetLinkStyle(bool bNotify) {
  if (bNotify)
    ModifyStyle(0, kSsNotify);
  else
    ModifyStyle(kSsNotify, 0);
  return *this;
}

CZelkStatic& CZelkStatic::SetWebLink(bool bWebLink) {
  m_bWebLink = bWebLink;
  return SetLinkStyle(bWebLink);
}

CZelkStatic& CZelkStatic::SetMailLink(bool bMailLink) {
  m_bMailLink = bMailLink;
  return SetLinkStyle(bMailLink);
}

CZelkStatic& CZelkStatic::SetHoverCursor(CursorHandle hCursor) {
  m_hHoverCursor = hCursor;
  return *this;
}

CZelkStatic& CZelkStatic::SetForeColor(ColorRef crText) {
  m_crText = crText;
  RedrawNow();
  return *this;
}

CZelkStatic& CZelkStatic::SetBackColor(ColorRef crBack) {
  m_backBrush.reset();  // the old brush goes before the new one is made
  m_backBrush.reset(CreateSolidBrush(crBack));
  return *this;
}

CZelkStatic& CZelkStatic::SetBold(bool bBold) {
  m_logFont.lfWeight = bBold ? kFwBold : kFwNormal;
  RebuildFont();
  RedrawNow();
  return *this;
}

CZelkStatic& CZelkStatic::SetUnderline(bool bUnderline) {
  m_logFont.lfUnderline = bUnderline ? 1 : 0;
  RebuildFont();
  RedrawNow();
  return *this;
}

// The height is designed at 100 % (16 for the wizard's title) and scaled to
// the display: the default GUI font the other labels use grows with the
// display scale, and a title of a fixed 16 pixels would end up smaller than
// the text below it. At 96 DPI the height field is exactly -nHeight.
CZelkStatic& CZelkStatic::SetFontHeight(int nHeight) {
  m_logFont.lfHeight = -ScaleForDisplay(nHeight);
  RebuildFont();
  RedrawNow();
  return *this;
}

CZelkStatic& CZelkStatic::RebuildFont() {
  m_font.DeleteObject();
  m_font.CreateFontIndirect(m_logFont);
  return *this;
}

std::string CZelkStatic::GetLinkTarget() const {
  const std::string text = GetWindowText();
  std::string target;
  if (m_bWebLink) target = FormatText("http://%s", text.c_str());
  if (m_bMailLink) target = FormatText("mailto:%s", text.c_str());
  return target;
}

BrushHandle CZelkStatic::CtlColor(DcHandle dc, CtlColorKind kind) {
  if (kind == CtlColorKind::Edit || kind == CtlColorKind::ListBox || kind == CtlColorKind::Static) {
    DcSelectFont(dc, m_font.GetSafeHandle());
    DcSetTextColor(dc, m_crText);
    DcSetBkModeTransparent(dc);
  }
  return m_backBrush.get();
}

BrushHandle CZelkStatic::OnReflectedCtlColor(DcHandle dc, CtlColorKind kind) {
  return CtlColor(dc, kind);
}

void CZelkStatic::OnLButtonDown(unsigned, CPoint) {
  const std::string target = GetLinkTarget();
  if (!target.empty()) ShellOpen(target, ShowCommand::ShowNormal);
}

bool CZelkStatic::OnSetCursor(CWnd*, unsigned, unsigned) {
  if (m_hHoverCursor == nullptr) return false;
  ::SetCursor(m_hHoverCursor);
  return true;
}
