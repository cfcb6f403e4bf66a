// The display's DPI and the scale the dialogs are laid out at. The program
// is system-DPI aware, so both hold for its whole life: they are read once.
#include "platform/display.h"

#include "platform/win32/dialog_template.h"
#include "platform/win32/win32.h"

namespace {

constexpr int kBaseUnitX100 = 6;
constexpr int kBaseUnitY100 = 13;

// The dialog base units of a font as the dialog manager takes them: the
// average width of the 52 letters, rounded, and the character cell height.
struct BaseUnits {
  int x = 0;
  int y = 0;
};

BaseUnits MeasureBaseUnits(HDC dc, const win32::TemplateFont& font, int dpi) {
  BaseUnits units;
  const HFONT made =
      ::CreateFontW(-MulDivRounded(font.pointSize, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                    FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, font.face.c_str());
  if (made == nullptr) return units;
  const HGDIOBJ previous = ::SelectObject(dc, made);
  TEXTMETRICW metrics{};
  SIZE extent{};
  static const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  if (::GetTextMetricsW(dc, &metrics) != FALSE &&
      ::GetTextExtentPoint32W(dc, kLetters, 52, &extent) != FALSE) {
    units.x = (extent.cx / 26 + 1) / 2;
    units.y = metrics.tmHeight;
  }
  ::SelectObject(dc, previous);
  ::DeleteObject(made);
  return units;
}

// How far the dialog font of the program's templates has grown from 100 %.
// At 96 DPI an 8-point dialog font has the base units 6 x 13 (the standard
// that the artwork's sizes assume: the side panel's 164 x 314 pixels are its
// 109 x 193 dialog units); the same font cannot be measured at 96 DPI on a
// display of another DPI, since a bitmap font comes in a set per DPI.
DisplayScale DialogFontScale(int dpi, DisplayScale limit) {
  int templateId = 0;
  std::size_t size = 0;
  win32::TemplateFont font;
  if (!win32::FirstDialogTemplate(templateId)) return limit;
  const std::uint8_t* data = win32::DialogTemplateData(templateId, size);
  if (data == nullptr || !win32::FindTemplateFont(data, size, font)) return limit;
  const HDC screen = ::GetDC(nullptr);
  if (screen == nullptr) return limit;
  const BaseUnits now = MeasureBaseUnits(screen, font, dpi);
  ::ReleaseDC(nullptr, screen);
  const BaseUnits at100{MulDivRounded(kBaseUnitX100, font.pointSize, 8),
                        MulDivRounded(kBaseUnitY100, font.pointSize, 8)};
  if (at100.x <= 0 || at100.y <= 0 || now.x <= 0 || now.y <= 0) return limit;
  return SmallerScale(SmallerScale(limit, {now.x, at100.x}), {now.y, at100.y});
}

}  // namespace

int GetDisplayDpi() {
  static const int dpi = [] {
    const HDC screen = ::GetDC(nullptr);
    const int pixels = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr) ::ReleaseDC(nullptr, screen);
    return pixels > 0 ? pixels : kDefaultDpi;
  }();
  return dpi;
}

DisplayScale GetDisplayScale() {
  static const DisplayScale scale = [] {
    const int dpi = GetDisplayDpi();
    const DisplayScale byDpi{dpi, kDefaultDpi};
    return dpi == kDefaultDpi ? byDpi : DialogFontScale(dpi, byDpi);
  }();
  return scale;
}
