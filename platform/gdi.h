// Fonts, brushes, colours and device contexts: what the kit's statics and the
// wizard's minimised painting need of GDI.
#pragma once

#include "platform/types.h"

#include <cstdint>

// The platform's font description (LOGFONTA), field for field: 60 bytes.
struct LogFont {
  std::int32_t lfHeight = 0;
  std::int32_t lfWidth = 0;
  std::int32_t lfEscapement = 0;
  std::int32_t lfOrientation = 0;
  std::int32_t lfWeight = 0;
  std::uint8_t lfItalic = 0;
  std::uint8_t lfUnderline = 0;
  std::uint8_t lfStrikeOut = 0;
  std::uint8_t lfCharSet = 0;
  std::uint8_t lfOutPrecision = 0;
  std::uint8_t lfClipPrecision = 0;
  std::uint8_t lfQuality = 0;
  std::uint8_t lfPitchAndFamily = 0;
  char lfFaceName[32] = {};
};
static_assert(sizeof(LogFont) == 60, "LogFont must match LOGFONTA");

constexpr std::int32_t kFwNormal = 400;
constexpr std::int32_t kFwBold = 700;

enum class SysColor : int { WindowText = 8, BtnFace = 15 };
ColorRef GetSysColor(SysColor color);

// Kinds of the WM_CTLCOLOR request (CTLCOLOR_*).
enum class CtlColorKind : int {
  MsgBox = 0,
  Edit = 1,
  ListBox = 2,
  Button = 3,
  Dlg = 4,
  ScrollBar = 5,
  Static = 6
};

// The description of the stock DEFAULT_GUI_FONT, its height at the display
// scale (platform/display.h): the platform makes the stock font for the DPI
// and rounds halves up (-17 at 144 DPI for -11 at 96), which lets a label that
// just fits its frame at 100 % outgrow it; the height here is the stock
// font's at 96 DPI through ScaleForDisplay (-16 at 150 %).
LogFont GetDefaultGuiFontDesc();

// An owned font (CFont). Move-only.
class CFont {
 public:
  CFont() = default;
  ~CFont();
  CFont(const CFont&) = delete;
  CFont& operator=(const CFont&) = delete;

  bool CreateFontIndirect(const LogFont& desc);  // replaces nothing: call DeleteObject first
  void DeleteObject();
  FontHandle GetSafeHandle() const { return m_hFont; }

 private:
  FontHandle m_hFont = nullptr;
};

// Solid brushes are plain handles owned by whoever created them.
BrushHandle CreateSolidBrush(ColorRef color);
void DeleteBrush(BrushHandle brush);

// Device context operations used by the colour request and painting.
void DcSelectFont(DcHandle dc, FontHandle font);
void DcSetTextColor(DcHandle dc, ColorRef color);
void DcSetBkModeTransparent(DcHandle dc);
void DcDrawIcon(DcHandle dc, int x, int y, IconHandle icon);

int GetSystemIconWidth();   // SM_CXICON
int GetSystemIconHeight();  // SM_CYICON

class CWnd;

// BeginPaint/EndPaint for a window (CPaintDC).
class CPaintDC {
 public:
  explicit CPaintDC(CWnd& wnd);
  ~CPaintDC();
  CPaintDC(const CPaintDC&) = delete;
  CPaintDC& operator=(const CPaintDC&) = delete;
  DcHandle GetSafeHdc() const { return m_hDC; }

 private:
  CWnd& m_wnd;
  DcHandle m_hDC = nullptr;
  void* m_pPaintStruct = nullptr;  // backend's paint record
};
