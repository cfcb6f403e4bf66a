// Which font the dialogs are laid out in, from what the fonts measure at the
// display's DPI.
#include "platform/win32/dialog_layout.h"

#include "platform/win32/dialog_template.h"

#include <cstdlib>

namespace win32 {
namespace {

// The screen's device context, for measuring fonts.
class ScreenDc {
 public:
  ScreenDc() : m_dc(::GetDC(nullptr)) {}
  ~ScreenDc() {
    if (m_dc != nullptr) ::ReleaseDC(nullptr, m_dc);
  }
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
  HDC get() const { return m_dc; }

 private:
  HDC m_dc;
};

// A font selected into a device context while it lives, then deleted.
class SelectedFont {
 public:
  SelectedFont(HDC dc, HFONT font)
      : m_dc(dc), m_font(font), m_previous(font != nullptr ? ::SelectObject(dc, font) : nullptr) {}
  ~SelectedFont() {
    if (m_previous != nullptr) ::SelectObject(m_dc, m_previous);
    if (m_font != nullptr) ::DeleteObject(m_font);
  }
  SelectedFont(const SelectedFont&) = delete;
  SelectedFont& operator=(const SelectedFont&) = delete;
  bool selected() const { return m_previous != nullptr; }

 private:
  HDC m_dc;
  HFONT m_font;
  HGDIOBJ m_previous;
};

constexpr int kBaseUnitX100 = 6;
constexpr int kBaseUnitY100 = 13;

// The dialog base units of a font as the dialog manager takes them: the
// average width of the 52 letters, rounded, and the character cell height.
struct BaseUnits {
  int x = 0;
  int y = 0;
  int averageChar = 0;  // what a static's tab stops are counted in
};

BaseUnits MeasureBaseUnits(HDC dc, int pointSize, const std::wstring& face, int dpi) {
  BaseUnits units;
  const SelectedFont font(
      dc, ::CreateFontW(-MulDivRounded(pointSize, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                        DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        DEFAULT_PITCH | FF_DONTCARE, face.c_str()));
  if (!font.selected()) return units;
  TEXTMETRICW metrics{};
  SIZE extent{};
  static const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  if (::GetTextMetricsW(dc, &metrics) != FALSE &&
      ::GetTextExtentPoint32W(dc, kLetters, 52, &extent) != FALSE) {
    units.x = (extent.cx / 26 + 1) / 2;
    units.y = metrics.tmHeight;
    units.averageChar = metrics.tmAveCharWidth;
  }
  return units;
}

// The base units of the template's point size at 100 %: 6 x 13 for 8 points
// (the standard that the artwork's sizes assume: the side panel's 164 x 314
// pixels are its 109 x 193 dialog units). A font cannot be measured at 96 DPI
// on a display of another DPI, since a bitmap font comes in a set per DPI.
BaseUnits At100(int pointSize) {
  return {MulDivRounded(kBaseUnitX100, pointSize, 8), MulDivRounded(kBaseUnitY100, pointSize, 8)};
}

// How far a font has grown from 100 %, across and along, no further than
// `limit`; null when it could not be measured.
DisplayScale Growth(const BaseUnits& now, const BaseUnits& at100, DisplayScale limit) {
  if (at100.x <= 0 || at100.y <= 0 || now.x <= 0 || now.y <= 0) return {0, 1};
  return SmallerScale(SmallerScale(limit, {now.x, at100.x}), {now.y, at100.y});
}

// A scalable face is drawn with an em of whole pixels (8 points are 10.67
// pixels at 96 DPI and 21.33 at 192: 11 and 21), so its base units miss the
// DPI's growth by up to a pixel either way though the face grew with the DPI.
// Within that it counts as grown to the DPI's scale: the images, the title
// and the columns then have their designed sizes (32 pixels at 200 %), a
// pixel in 13 more than the frames along, which the frames' margins hold.
bool GrewWithDpi(const BaseUnits& now, const BaseUnits& at100, int dpi) {
  return std::abs(now.x - MulDivRounded(at100.x, dpi, kDefaultDpi)) <= 1 &&
         std::abs(now.y - MulDivRounded(at100.y, dpi, kDefaultDpi)) <= 1;
}

// The tab stop of eight average characters of the templates' font, carried
// into the scalable face in dialog units, as whole average characters of
// that face, rounded up; 0 where eight of them reach no further.
int LabelTabChars(const BaseUnits& own, const BaseUnits& scalable) {
  const long long reach = 8LL * own.averageChar * scalable.x;
  const long long perChar = static_cast<long long>(own.x) * scalable.averageChar;
  if (perChar <= 0 || reach <= 0) return 0;
  const long long chars = (reach + perChar - 1) / perChar;
  return chars < 8 ? static_cast<int>(chars) : 0;
}

// a > b, for scales with positive denominators.
bool Exceeds(DisplayScale a, DisplayScale b) {
  return static_cast<long long>(a.numerator) * b.denominator >
         static_cast<long long>(b.numerator) * a.denominator;
}

DialogLayout ChooseLayout() {
  const int dpi = GetDisplayDpi();
  const DisplayScale byDpi{dpi, kDefaultDpi};
  DialogLayout layout{byDpi, {}};
  if (dpi == kDefaultDpi) return layout;
  int templateId = 0;
  std::size_t size = 0;
  TemplateFont font;
  if (!FirstDialogTemplate(templateId)) return layout;
  const std::uint8_t* data = DialogTemplateData(templateId, size);
  if (data == nullptr || !FindTemplateFont(data, size, font)) return layout;
  const ScreenDc screen;
  if (screen.get() == nullptr) return layout;
  const BaseUnits at100 = At100(font.pointSize);
  const BaseUnits own = MeasureBaseUnits(screen.get(), font.pointSize, font.face, dpi);
  const DisplayScale ownScale = Growth(own, at100, byDpi);
  if (ownScale.numerator > 0) layout.scale = ownScale;
  // Where the templates' font falls short of the DPI, the scalable face is
  // taken if it grows further; otherwise (as where a bitmap font's set for
  // the DPI comes close) every pixel stays as the templates lay it out.
  if (ownScale.numerator > 0 && Exceeds(byDpi, ownScale)) {
    const BaseUnits scalable =
        MeasureBaseUnits(screen.get(), font.pointSize, kScalableDialogFace, dpi);
    const DisplayScale scalableScale = Growth(scalable, at100, byDpi);
    if (scalableScale.numerator > 0 && Exceeds(scalableScale, ownScale)) {
      layout.scale = GrewWithDpi(scalable, at100, dpi) ? byDpi : scalableScale;
      layout.layoutFace = kScalableDialogFace;
      layout.labelTabChars = LabelTabChars(own, scalable);
    }
  }
  return layout;
}

}  // namespace

const DialogLayout& GetDialogLayout() {
  static const DialogLayout layout = ChooseLayout();
  return layout;
}

}  // namespace win32
