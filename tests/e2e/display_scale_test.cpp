// The wizard and its about box as drawn at the display scale of the prefix
// (scripts/wintests.sh runs these at 96 DPI and again at 144 DPI, 150 %, and
// 192 DPI, 200 %): the artwork fills its frame, the file list's images and
// the title's font are scaled, the mask of the images stays transparent, and
// every text is the same as at 100 %. Where the templates' bitmap font cannot
// grow as far as the DPI (at 192 DPI), the dialogs are laid out in the
// scalable "MS Shell Dlg" instead; below that, in the templates' own face.
#include "tests/e2e/Packages.h"
#include "tests/e2e/ScreenPixels.h"
#include "tests/e2e/Texts.h"
#include "tests/e2e/WizardTest.h"

#include "res/resource.h"

#include <commctrl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

// A control that has no id, found by the kind of static it is.
HWND StaticOfType(HWND dialog, LONG type) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (ClassNameOf(child) == "Static" && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == type)
      return child;
  }
  return nullptr;
}

// A control's rectangle in the dialog's client area.
RECT RectIn(HWND dialog, HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }

// The base unit that makes `units` dialog units `pixels` wide (MulDiv, as
// the dialog manager places controls); 0 when none does.
int BaseUnitFor(int units, int divisor, int pixels) {
  for (int base = 1; base < 64; ++base)
    if (MulDiv(units, base, divisor) == pixels) return base;
  return 0;
}

constexpr char kTemplateFace[] = "MS Sans Serif";
constexpr char kScalableFace[] = "MS Shell Dlg";

// The dialog base units of an 8-point face at `dpi`, as the dialog manager
// takes them: the average width of the 52 letters, rounded, and the cell height.
std::pair<int, int> BaseUnitsOf(const char* face, int dpi) {
  const HDC screen = GetDC(nullptr);
  const HFONT font = CreateFontA(-MulDiv(8, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                 DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
  const HGDIOBJ previous = SelectObject(screen, font);
  TEXTMETRICA metrics{};
  SIZE extent{};
  GetTextMetricsA(screen, &metrics);
  GetTextExtentPoint32A(screen, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &extent);
  SelectObject(screen, previous);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
  return {(extent.cx / 26 + 1) / 2, metrics.tmHeight};
}

// The face a dialog with these base units was laid out in (a font handle of
// another process cannot be read here): the templates' where both faces have
// the same base units (at 96 DPI), none where neither has them.
std::string FaceOfBaseUnits(int baseX, int baseY, int dpi) {
  const std::pair<int, int> units{baseX, baseY};
  if (BaseUnitsOf(kTemplateFace, dpi) == units) return kTemplateFace;
  if (BaseUnitsOf(kScalableFace, dpi) == units) return kScalableFace;
  return "none of both";
}

// How the wizard is laid out: its DPI, its dialog face and base units (read
// from the white page, 220 x 193 dialog units from 109, 0), and the scale of
// what the program sizes in pixels: the smallest of the DPI's and the base
// units' growth from 6 x 13 at 100 %, halves rounded down; the DPI's for the
// scalable face when its base units are the DPI's to a pixel (its em is
// whole pixels: 11 for 8 points at 96 DPI, 21 at 192).
struct Layout {
  int dpi = 0;
  std::string face;
  int baseX = 0;
  int baseY = 0;

  static Layout Of(HWND wizard) {
    Layout layout;
    const HDC screen = GetDC(nullptr);
    layout.dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const RECT page = RectIn(wizard, StaticOfType(wizard, SS_WHITERECT));
    layout.baseX = BaseUnitFor(220, 4, Width(page));
    layout.baseY = BaseUnitFor(193, 8, Height(page));
    layout.face = FaceOfBaseUnits(layout.baseX, layout.baseY, layout.dpi);
    return layout;
  }

  bool ScalableAtTheDpi() const {
    return face == kScalableFace && std::abs(baseX - MulDiv(6, dpi, 96)) <= 1 &&
           std::abs(baseY - MulDiv(13, dpi, 96)) <= 1;
  }

  int Scale(int pixels) const {
    // The fractions dpi / 96, baseX / 6 and baseY / 13; the smallest wins.
    std::int64_t numerator = dpi, denominator = 96;
    if (ScalableAtTheDpi()) return static_cast<int>((2 * pixels * numerator + 95) / 192);
    const auto take = [&](std::int64_t n, std::int64_t d) {
      if (n * denominator < numerator * d) numerator = n, denominator = d;
    };
    take(baseX, 6);
    take(baseY, 13);
    return static_cast<int>((2 * pixels * numerator + denominator - 1) / (2 * denominator));
  }
};

std::string Describe(const Layout& layout) {
  return "at " + std::to_string(layout.dpi) + " DPI, " + layout.face + ", base units " +
         std::to_string(layout.baseX) + " x " + std::to_string(layout.baseY);
}

// What the list shows in the icon part of a row, and where that part lies
// in the list.
Pixels RowIcon(const WizardDriver& wizard, int row, RECT& icon) {
  icon = {};
  EXPECT_TRUE(wizard.ListItemRect(row, LVIR_ICON, icon));
  return CaptureClientRect(wizard.Item(IDC_LIST_FILES), icon);
}

// The same, once the row shows the colour: the list paints on its own
// thread's time, so the screen may still hold the row before its image. If
// the colour has not come after two seconds, the wizard is raised above any
// other window and the list asked to paint again, once (and stderr says so);
// after five seconds, gives up and returns what the row shows then.
// `captured` says where that was and what it held, for a failure.
Pixels RowIconShowing(const WizardDriver& wizard, int row, COLORREF colour, int tolerance,
                      int& size, std::string& captured) {
  const HWND list = wizard.Item(IDC_LIST_FILES);
  const DWORD start = GetTickCount();
  bool repainted = false;
  for (;;) {
    RECT icon{};
    Pixels pixels = RowIcon(wizard, row, icon);
    size = Width(icon);
    const DWORD waited = GetTickCount() - start;
    const bool shows = ShowsColour(pixels, colour, tolerance);
    if (shows || waited > 5000) {
      if (shows && repainted)
        std::fprintf(stderr, "row %d showed its image only once raised and repainted\n", row);
      captured = DescribeCapture(list, icon, pixels);
      return pixels;
    }
    if (!repainted && waited > 2000) {
      SetWindowPos(GetAncestor(list, GA_ROOT), HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      InvalidateRect(list, nullptr, TRUE);
      repainted = true;
    }
    Sleep(50);
  }
}

constexpr COLORREF kMagenta = RGB(255, 0, 255);

class DisplayScaleTest : public WizardTest {
 protected:
  static void SetUpTestSuite() { SetProcessDPIAware(); }
};

TEST_F(DisplayScaleTest, WelcomePageFillsItsFramesAndScalesTitleAndImages) {
  scenario.SetKbrTool(scenario.Path("tools\\kbr"));
  AddTypicalPackage(scenario);
  ASSERT_NO_FATAL_FAILURE(StartWizard());
  const HWND window = wizard->Window();
  const Layout layout = Layout::Of(window);
  SCOPED_TRACE(Describe(layout));
  ASSERT_GT(layout.baseX, 0);
  ASSERT_GT(layout.baseY, 0);

  // The texts are those of 100 %.
  EXPECT_EQ(text::kWelcomeTitle, wizard->ItemText(IDC_STATIC_TITLE));
  EXPECT_EQ(std::string(text::kIntroStart) + " AB-12" + text::kIntroEnd,
            wizard->ItemText(IDC_STATIC_INTRO));
  EXPECT_EQ(text::kHint, wizard->ItemText(IDC_STATIC_HINT));
  EXPECT_EQ(text::kSetup, wizard->ItemText(IDC_BUTTON_SETUP));
  EXPECT_EQ(text::kCancel, wizard->ItemText(IDCANCEL));
  EXPECT_EQ(
      (std::vector<std::pair<std::string, int>>{{"a.bif", kImageNone}, {"a.hex", kImageNone}}),
      RowsAndImages(wizard->ListRows()));

  // The side panel's control is exactly its frame: from the corner to the
  // white page and down to the line above the buttons.
  const RECT page = RectIn(window, StaticOfType(window, SS_WHITERECT));
  const RECT panel = RectIn(window, StaticOfType(window, SS_BITMAP));
  const RECT line = RectIn(window, StaticOfType(window, SS_ETCHEDHORZ));
  EXPECT_EQ(0, panel.left);
  EXPECT_EQ(0, panel.top);
  EXPECT_EQ(page.left, Width(panel));
  EXPECT_EQ(Height(page), Height(panel));
  EXPECT_EQ(line.top, panel.bottom);

  // The dialog face: the templates' own up to 150 %, where their bitmap
  // font grows as far as the DPI; the scalable face at 200 %, where it stops.
  if (layout.dpi <= 144) {
    EXPECT_EQ(kTemplateFace, layout.face);
  } else if (layout.dpi == 192) {
    EXPECT_EQ(kScalableFace, layout.face);
    EXPECT_TRUE(layout.ScalableAtTheDpi());
  }

  // The list's images: 16 pixels at 100 %, 24 at 150 %, 32 at 200 %; nothing magenta.
  RECT iconRect{};
  const Pixels icon = RowIcon(*wizard, 0, iconRect);
  const int iconSize = Width(iconRect);
  EXPECT_EQ(layout.Scale(16), iconSize);
  if (layout.dpi == 144) {
    EXPECT_EQ(24, iconSize);
  } else if (layout.dpi == 192) {
    EXPECT_EQ(32, iconSize);
  }
  EXPECT_FALSE(ShowsColour(icon, kMagenta, 60));

  // The title: its lines are as tall as the title drawn here in the bold
  // default GUI font at the scaled height (24 pixels at 150 %).
  LOGFONTA font{};
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
  font.lfWeight = FW_BOLD;
  font.lfHeight = -layout.Scale(16);
  const int expected = FirstLineInkHeight(DrawTextLine(font, text::kWelcomeTitle));
  const HWND title = wizard->Item(IDC_STATIC_TITLE);
  RECT titleClient{};
  GetClientRect(title, &titleClient);
  int shown = 0;
  for (const DWORD start = GetTickCount(); shown == 0 && GetTickCount() - start < 5000; Sleep(50))
    shown = FirstLineInkHeight(CaptureClientRect(title, titleClient));
  EXPECT_GT(expected, 0);
  EXPECT_NEAR(expected, shown, 1) << "title font of " << layout.Scale(16) << " pixels";
  if (layout.Scale(16) > 16) {
    font.lfHeight = -16;
    EXPECT_GT(shown, FirstLineInkHeight(DrawTextLine(font, text::kWelcomeTitle)) + 1)
        << "the title kept its 100 % size";
  }

  ASSERT_NO_FATAL_FAILURE(PressFinish());
}

TEST_F(DisplayScaleTest, WarningAndTickImagesKeepTheirMaskTransparent) {
  // No tool: the hint row with the warning triangle, five rows down.
  ASSERT_NO_FATAL_FAILURE(StartWizard());
  const Layout layout = Layout::Of(wizard->Window());
  SCOPED_TRACE(Describe(layout));
  ASSERT_EQ(kImageWarning, wizard->ListRows().at(4).image);
  int iconSize = 0;
  std::string captured;
  const Pixels warning = RowIconShowing(*wizard, 4, RGB(255, 255, 0), 40, iconSize, captured);
  EXPECT_EQ(layout.Scale(16), iconSize);
  EXPECT_TRUE(ShowsColour(warning, RGB(255, 255, 0), 40)) << "no yellow triangle at " << captured;
  EXPECT_FALSE(ShowsColour(warning, kMagenta, 60));
  EXPECT_EQ(text::kNoTool, wizard->ListRows().at(4).text);
  ASSERT_NO_FATAL_FAILURE(PressFinish());
}

TEST_F(DisplayScaleTest, FinishPageTicksKeepTheirMaskTransparent) {
  scenario.SetKbrTool(scenario.Path("tools\\kbr"));
  AddTypicalPackage(scenario);
  ASSERT_NO_FATAL_FAILURE(StartWizard());
  const Layout layout = Layout::Of(wizard->Window());
  SCOPED_TRACE(Describe(layout));
  ASSERT_NO_FATAL_FAILURE(RunSetup());
  EXPECT_EQ(text::kLaunchKbr, wizard->ItemText(IDC_STATIC_LAUNCH));
  EXPECT_EQ(text::kFinish, wizard->ItemText(IDCANCEL));
  int iconSize = 0;
  std::string captured;
  const Pixels tick = RowIconShowing(*wizard, 0, RGB(0, 255, 0), 60, iconSize, captured);
  ASSERT_EQ(kImageInstalled, wizard->ListRows().at(0).image);
  EXPECT_EQ(layout.Scale(16), iconSize);
  EXPECT_TRUE(ShowsColour(tick, RGB(0, 255, 0), 60)) << "no green tick at " << captured;
  EXPECT_FALSE(ShowsColour(tick, kMagenta, 60));
  // Finish with the box cleared: the stand-in is not started.
  SendTimed(wizard->Item(IDC_CHECK_LAUNCH), BM_SETCHECK, BST_UNCHECKED, 0);
  ASSERT_NO_FATAL_FAILURE(PressFinish());
}

TEST_F(DisplayScaleTest, AboutBoxLogoFillsItsFrame) {
  ASSERT_NO_FATAL_FAILURE(StartWizard());
  const Layout layout = Layout::Of(wizard->Window());
  SCOPED_TRACE(Describe(layout));
  wizard->SysCommand(IDM_ABOUTBOX);
  const HWND about = wizard->WaitForDialog(text::kAboutCaption, kActionTimeoutMs);
  ASSERT_NE(nullptr, about);
  EXPECT_EQ(text::kWizardCaption, TextOf(GetDlgItem(about, IDC_ABOUT_TITLE)));
  EXPECT_EQ(text::kVersion, TextOf(GetDlgItem(about, IDC_ABOUT_VERSION)));
  EXPECT_EQ(text::kDate, TextOf(GetDlgItem(about, IDC_ABOUT_DATE)));
  // The logo's frame: 113 x 40 dialog units at 7, 7, in the same font as the
  // wizard's.
  const RECT logo = RectIn(about, StaticOfType(about, SS_BITMAP));
  EXPECT_EQ(MulDiv(7, layout.baseX, 4), logo.left);
  EXPECT_EQ(MulDiv(7, layout.baseY, 8), logo.top);
  EXPECT_EQ(MulDiv(113, layout.baseX, 4), Width(logo));
  EXPECT_EQ(MulDiv(40, layout.baseY, 8), Height(logo));
  PostMessageA(GetDlgItem(about, IDOK), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitForWindowGone(about, kActionTimeoutMs));
  ASSERT_NO_FATAL_FAILURE(PressFinish());
}

}  // namespace
