// Colours, fonts, brushes and the device-context calls of the colour request.
#include "platform/gdi.h"

#include "platform/display.h"
#include "platform/win32/win32.h"

#include <cstddef>
#include <cstring>

using win32::Native;

// LogFont is copied byte for byte to and from LOGFONTA below, so its size and the offsets of the
// fields read here must match the native structure; a mismatch stops the build instead of garbling
// a font.
static_assert(sizeof(LogFont) == sizeof(LOGFONTA));
static_assert(offsetof(LogFont, lfWeight) == offsetof(LOGFONTA, lfWeight));
static_assert(offsetof(LogFont, lfItalic) == offsetof(LOGFONTA, lfItalic));
static_assert(offsetof(LogFont, lfPitchAndFamily) == offsetof(LOGFONTA, lfPitchAndFamily));
static_assert(offsetof(LogFont, lfFaceName) == offsetof(LOGFONTA, lfFaceName));
// SysColor values go straight to ::GetSysColor and MakeRgb must pack as RGB does, so these
// constants must equal the native ones.
static_assert(kFwNormal == FW_NORMAL && kFwBold == FW_BOLD);
static_assert(static_cast<int>(SysColor::WindowText) == COLOR_WINDOWTEXT);
static_assert(static_cast<int>(SysColor::BtnFace) == COLOR_BTNFACE);
static_assert(MakeRgb(1, 2, 3) == RGB(1, 2, 3));

ColorRef GetSysColor(SysColor color) {
  return static_cast<ColorRef>(::GetSysColor(static_cast<int>(color)));
}

LogFont GetDefaultGuiFontDesc() {
  LOGFONTA native{};
  ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(native), &native);
  LogFont desc;
  std::memcpy(static_cast<void*>(&desc), &native, sizeof(desc));
  // The stock font's height is in pixels at the current display DPI; it is brought back to
  // kDefaultDpi first, then passed through ScaleForDisplay like any other 96-DPI size.
  const int height96 = MulDivRounded(desc.lfHeight, kDefaultDpi, GetDisplayDpi());
  desc.lfHeight = ScaleForDisplay(height96);
  return desc;
}

CFont::~CFont() { DeleteObject(); }

bool CFont::CreateFontIndirect(const LogFont& desc) {
  // While a font is held, nothing is created and the handle stays unchanged, so it is never leaked
  // by being overwritten.
  if (m_hFont != nullptr) return false;  // the caller deletes the old font first
  LOGFONTA native;
  std::memcpy(&native, &desc, sizeof(native));
  m_hFont = win32::ToOpaque<FontHandle>(::CreateFontIndirectA(&native));
  return m_hFont != nullptr;
}

void CFont::DeleteObject() {
  // The null check lets the destructor call this again after an explicit delete without touching a
  // freed handle.
  if (m_hFont == nullptr) return;
  ::DeleteObject(Native(m_hFont));
  m_hFont = nullptr;
}

BrushHandle CreateSolidBrush(ColorRef color) {
  return win32::ToOpaque<BrushHandle>(::CreateSolidBrush(static_cast<COLORREF>(color)));
}

void DeleteBrush(BrushHandle brush) {
  if (brush != nullptr) ::DeleteObject(Native(brush));
}

void DcSelectFont(DcHandle dc, FontHandle font) {
  // The previously selected object that SelectObject returns is dropped, so the font must outlive
  // its use in the device context.
  if (dc != nullptr && font != nullptr) ::SelectObject(Native(dc), Native(font));
}

void DcSetTextColor(DcHandle dc, ColorRef color) {
  ::SetTextColor(Native(dc), static_cast<COLORREF>(color));
}

// TRANSPARENT leaves the background behind each glyph unpainted.
void DcSetBkModeTransparent(DcHandle dc) { ::SetBkMode(Native(dc), TRANSPARENT); }

void DcDrawIcon(DcHandle dc, int x, int y, IconHandle icon) {
  if (dc != nullptr && icon != nullptr) ::DrawIcon(Native(dc), x, y, Native(icon));
}

// The icon size the system uses, which DrawIcon draws at.
int GetSystemIconWidth() { return ::GetSystemMetrics(SM_CXICON); }

int GetSystemIconHeight() { return ::GetSystemMetrics(SM_CYICON); }
