// The kit's text label: a static control with its own font, text colour and
// background, that can open its text as a web or mail link when clicked.
#pragma once

#include "platform/gdi.h"
#include "platform/window.h"

#include <memory>
#include <string>

// Owns one solid brush (DeleteBrush on release).
struct BrushDeleter {
  void operator()(BrushObject* brush) const { DeleteBrush(brush); }
};
using UniqueBrush = std::unique_ptr<BrushObject, BrushDeleter>;

// The state shared by the kit's colour controls; TBase is the platform
// control they extend.
template <class TBase>
class CTemplateZelkControl : public TBase {
 public:
  CTemplateZelkControl() = default;
  ~CTemplateZelkControl() override = default;

 protected:
  ColorRef m_crText = 0;
  UniqueBrush m_backBrush;
  LogFont m_logFont;
  CFont m_font;
  bool m_bWebLink = false;
  bool m_bMailLink = false;
  CursorHandle m_hHoverCursor = nullptr;  // not owned
};

class CZelkStatic : public CTemplateZelkControl<CStatic> {
 public:
  CZelkStatic();
  ~CZelkStatic() override;

  CZelkStatic& SetWebLink(bool bWebLink);
  CZelkStatic& SetMailLink(bool bMailLink);
  CZelkStatic& SetHoverCursor(CursorHandle hCursor);
  CZelkStatic& SetForeColor(ColorRef crText);
  CZelkStatic& SetBackColor(ColorRef crBack);
  CZelkStatic& SetBold(bool bBold);
  CZelkStatic& SetUnderline(bool bUnderline);
  CZelkStatic& SetFontHeight(int nHeight);
  CZelkStatic& RebuildFont();

  // What a click opens: "http://" or "mailto:" and the text, "" for none.
  std::string GetLinkTarget() const;

  ColorRef GetForeColor() const { return m_crText; }
  BrushHandle GetBackBrush() const { return m_backBrush.get(); }
  const LogFont& GetFontDesc() const { return m_logFont; }
  FontHandle GetFont() const { return m_font.GetSafeHandle(); }
  bool IsWebLink() const { return m_bWebLink; }
  bool IsMailLink() const { return m_bMailLink; }
  CursorHandle GetHoverCursor() const { return m_hHoverCursor; }

  // Message handlers.
  BrushHandle CtlColor(DcHandle dc, CtlColorKind kind);
  BrushHandle OnReflectedCtlColor(DcHandle dc, CtlColorKind kind) override;
  void OnLButtonDown(unsigned flags, CPoint point) override;
  bool OnSetCursor(CWnd* pWnd, unsigned hitTest, unsigned message) override;

 private:
  CZelkStatic& SetLinkStyle(bool bNotify);
};
