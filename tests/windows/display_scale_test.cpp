// The Win32 backend's side of drawing at the display scale, on real windows
// at the DPI of the prefix: the templates' fonts and pictures as the backend
// reads them, pictures fitted to their frames, image lists with the mask
// transparent (also when their images are scaled), and the artwork's versions.
#include "platform/artwork.h"
#include "platform/dialog_face.h"
#include "platform/display.h"
#include "platform/pixel_image.h"
#include "platform/window.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include "platform/win32/artwork.h"
#include "platform/win32/dialog_layout.h"
#include "platform/win32/dialog_template.h"
#include "platform/win32/label_tabs.h"
#include "platform/win32/win32.h"

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

std::vector<std::uint8_t> TemplateBytes(int id) {
  std::size_t size = 0;
  const std::uint8_t* data = win32::DialogTemplateData(id, size);
  return data == nullptr ? std::vector<std::uint8_t>{}
                         : std::vector<std::uint8_t>(data, data + size);
}

TEST(DisplayScaleTemplates, FontsAndPicturesOfBothTemplates) {
  struct Case {
    int templateId;
    int bitmapId;
    RECT frame;  // left, top, width, height in dialog units
  };
  for (const Case& c : {Case{IDD_TOLVANE_DIALOG, IDB_SIDE_PANEL, {0, 0, 109, 193}},
                        Case{IDD_ABOUTBOX, IDB_LOGO, {7, 7, 113, 40}}}) {
    SCOPED_TRACE(c.templateId);
    const std::vector<std::uint8_t> bytes = TemplateBytes(c.templateId);
    ASSERT_FALSE(bytes.empty());
    win32::TemplateFont font;
    ASSERT_TRUE(win32::FindTemplateFont(bytes.data(), bytes.size(), font));
    EXPECT_EQ(8, font.pointSize);
    EXPECT_EQ(L"MS Sans Serif", font.face);
    const std::vector<win32::TemplatePicture> pictures =
        win32::FindTemplatePictures(bytes.data(), bytes.size());
    ASSERT_EQ(1u, pictures.size());
    EXPECT_EQ(c.bitmapId, pictures[0].bitmapId);
    EXPECT_EQ(c.frame.left, pictures[0].frame.left);
    EXPECT_EQ(c.frame.top, pictures[0].frame.top);
    EXPECT_EQ(c.frame.right, pictures[0].frame.right);
    EXPECT_EQ(c.frame.bottom, pictures[0].frame.bottom);
    // Cut anywhere, the reader stops without reading past the end.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      const std::vector<std::uint8_t> cut(bytes.data(), bytes.data() + length);
      EXPECT_LE(win32::FindTemplatePictures(cut.data(), cut.size()).size(), 1u);
    }
  }
  int first = 0;
  ASSERT_TRUE(win32::FirstDialogTemplate(first));
  EXPECT_TRUE(first == IDD_ABOUTBOX || first == IDD_TOLVANE_DIALOG) << first;
}

// What a dialog is made of: its children's ids, classes, texts and rectangles.
struct Child {
  int id = 0;
  std::string className;
  std::string text;
  RECT rect{};
};

INT_PTR CALLBACK QuietDialog(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

std::vector<Child> Children(HWND dialog) {
  std::vector<Child> children;
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    Child c;
    c.id = ::GetDlgCtrlID(child);
    char text[256] = {};
    ::GetClassNameA(child, text, sizeof(text));
    c.className = text;
    ::GetWindowTextA(child, text, sizeof(text));
    c.text = text;
    ::GetWindowRect(child, &c.rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&c.rect), 2);
    children.push_back(c);
  }
  return children;
}

std::string FaceOf(HWND dialog) {
  LOGFONTA font{};
  const auto handle = reinterpret_cast<HGDIOBJ>(::SendMessageA(dialog, WM_GETFONT, 0, 0));
  if (handle == nullptr || ::GetObjectA(handle, sizeof(font), &font) == 0) return {};
  return font.lfFaceName;
}

// The platform's dialog manager makes the same dialog from a copy of each
// template in the scalable face, only in that face: at 96 DPI, where the
// scalable face has the same base units, to the pixel.
TEST(DisplayScaleTemplates, CopyInTheScalableFaceMakesTheSameDialog) {
  for (const int templateId : {IDD_TOLVANE_DIALOG, IDD_ABOUTBOX}) {
    SCOPED_TRACE(templateId);
    const std::vector<std::uint8_t> bytes = TemplateBytes(templateId);
    const std::vector<std::uint8_t> copy =
        DialogTemplateWithFace(bytes.data(), bytes.size(), u"MS Shell Dlg");
    ASSERT_FALSE(copy.empty());
    const HWND own = ::CreateDialogParamA(win32::ResourceModule(), win32::ResourceName(templateId),
                                          nullptr, &QuietDialog, 0);
    const HWND scalable = ::CreateDialogIndirectParamA(
        win32::ResourceModule(), reinterpret_cast<LPCDLGTEMPLATEA>(copy.data()), nullptr,
        &QuietDialog, 0);
    ASSERT_NE(nullptr, own);
    ASSERT_NE(nullptr, scalable);
    EXPECT_EQ("MS Sans Serif", FaceOf(own));
    EXPECT_EQ("MS Shell Dlg", FaceOf(scalable));
    char caption[128] = {}, copyCaption[128] = {};
    ::GetWindowTextA(own, caption, sizeof(caption));
    ::GetWindowTextA(scalable, copyCaption, sizeof(copyCaption));
    EXPECT_STREQ(caption, copyCaption);
    const std::vector<Child> expected = Children(own);
    const std::vector<Child> made = Children(scalable);
    ASSERT_EQ(expected.size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
      SCOPED_TRACE(expected[i].text);
      EXPECT_EQ(expected[i].id, made[i].id);
      EXPECT_EQ(expected[i].className, made[i].className);
      EXPECT_EQ(expected[i].text, made[i].text);
      if (GetDisplayDpi() == kDefaultDpi) {
        EXPECT_EQ(expected[i].rect.left, made[i].rect.left);
        EXPECT_EQ(expected[i].rect.top, made[i].rect.top);
        EXPECT_EQ(expected[i].rect.right, made[i].rect.right);
        EXPECT_EQ(expected[i].rect.bottom, made[i].rect.bottom);
      }
    }
    ::DestroyWindow(own);
    ::DestroyWindow(scalable);
  }
}

// The face the dialogs are laid out in, at the DPI of the prefix: the
// templates' own where their bitmap font grows as far as the DPI (Wine's
// 96- and 120-DPI sets reach 150 %), the scalable face beyond, at the DPI's
// scale; and a dialog of the program is made in it.
TEST(DisplayScaleTemplates, DialogsAreLaidOutInTheFaceThatGrowsWithTheDpi) {
  const win32::DialogLayout& layout = win32::GetDialogLayout();
  const int dpi = GetDisplayDpi();
  if (dpi <= 144) {
    EXPECT_EQ(L"", layout.layoutFace);
  } else if (dpi == 192) {
    EXPECT_EQ(L"MS Shell Dlg", layout.layoutFace);
    EXPECT_EQ(2 * layout.scale.denominator, layout.scale.numerator);
    EXPECT_EQ(32, ScaleForDisplay(16));
  }
  const HWND dialog = win32::CreateLaidOutDialog(IDD_ABOUTBOX, nullptr, &QuietDialog, 0);
  ASSERT_NE(nullptr, dialog);
  const std::wstring face = layout.layoutFace.empty() ? L"MS Sans Serif" : layout.layoutFace;
  EXPECT_EQ(std::string(face.begin(), face.end()), FaceOf(dialog));
  ::DestroyWindow(dialog);
}

TEST(DisplayScaleArtwork, EveryBitmapWithItsVersions) {
  struct Case {
    int bitmapId;
    std::vector<ArtworkVersion> expected;
  };
  const Case cases[] = {
      {IDB_SIDE_PANEL,
       {{IDB_SIDE_PANEL, 164, 314},
        {IDB_SIDE_PANEL_125, 205, 393},
        {IDB_SIDE_PANEL_150, 246, 471},
        {IDB_SIDE_PANEL_200, 328, 628}}},
      {IDB_FILE_STATES,
       {{IDB_FILE_STATES, 272, 16},
        {IDB_FILE_STATES_20, 340, 20},
        {IDB_FILE_STATES_24, 408, 24},
        {IDB_FILE_STATES_32, 544, 32}}},
      {IDB_LOGO,
       {{IDB_LOGO, 170, 65},
        {IDB_LOGO_125, 213, 81},
        {IDB_LOGO_150, 255, 98},
        {IDB_LOGO_200, 340, 130}}},
      {IDB_SIDE_PANEL_150, {{IDB_SIDE_PANEL_150, 246, 471}}},  // a version lists nothing
      {4711, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bitmapId);
    const std::vector<ArtworkVersion> versions = LoadArtworkVersions(c.bitmapId);
    ASSERT_EQ(c.expected.size(), versions.size());
    for (std::size_t i = 0; i < versions.size(); ++i) {
      EXPECT_EQ(c.expected[i].bitmapId, versions[i].bitmapId);
      EXPECT_EQ(c.expected[i].width, versions[i].width);
      EXPECT_EQ(c.expected[i].height, versions[i].height);
    }
  }
  // Drawn at another size: exactly that size.
  const win32::UniqueBitmap fitted = win32::LoadArtworkAtSize(IDB_SIDE_PANEL, 245, 483);
  BITMAP info{};
  ASSERT_TRUE(fitted);
  ASSERT_NE(0, ::GetObjectA(fitted.get(), sizeof(info), &info));
  EXPECT_EQ(245, info.bmWidth);
  EXPECT_EQ(483, info.bmHeight);
}

// A dialog of the program's templates, looked at from inside its modal loop.
class PictureDialog : public CDialog {
 public:
  explicit PictureDialog(int templateId) : CDialog(templateId, nullptr) {}
  bool OnInitDialog() override {
    CDialog::OnInitDialog();
    ::PostMessageA(reinterpret_cast<HWND>(GetSafeHwnd()), WM_APP, 0, 0);
    return true;
  }
  bool OnMessage(unsigned message, std::uintptr_t, std::intptr_t, std::intptr_t&) override {
    if (message != WM_APP) return false;
    Look();
    EndDialog(kIdOk);
    return true;
  }

  std::vector<std::string> cutLabels;  // labels whose text needs more than their width
  std::vector<std::string> overlaps;   // labels that reach into another text static
  RECT frame{};                        // the template's picture frame, in pixels of this dialog
  RECT control{};                      // the picture control, in the dialog's client area
  SIZE image{};                        // its bitmap
  bool found = false;

 private:
  void LookAtLabels(HWND dialog);
  void Look() {
    const HWND dialog = reinterpret_cast<HWND>(GetSafeHwnd());
    LookAtLabels(dialog);
    const std::vector<std::uint8_t> bytes = TemplateBytes(GetTemplateId());
    const auto pictures = win32::FindTemplatePictures(bytes.data(), bytes.size());
    if (pictures.empty()) return;
    frame = pictures[0].frame;
    ::MapDialogRect(dialog, &frame);
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
      if ((::GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) != SS_BITMAP) continue;
      ::GetWindowRect(child, &control);
      ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&control), 2);
      const auto bitmap =
          reinterpret_cast<HBITMAP>(::SendMessageA(child, STM_GETIMAGE, IMAGE_BITMAP, 0));
      BITMAP info{};
      if (bitmap != nullptr && ::GetObjectA(bitmap, sizeof(info), &info) != 0)
        image = {info.bmWidth, info.bmHeight};
      found = true;
    }
  }
};

void PictureDialog::LookAtLabels(HWND dialog) {
  std::vector<std::pair<std::string, RECT>> texts;
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    const LONG style = ::GetWindowLongA(child, GWL_STYLE);
    char name[16] = {};
    ::GetClassNameA(child, name, sizeof(name));
    char text[256] = {};
    ::GetWindowTextA(child, text, sizeof(text));
    if (::lstrcmpiA(name, "Static") != 0 || (style & SS_TYPEMASK) != SS_LEFT || text[0] == 0)
      continue;
    RECT rect{};
    ::GetClientRect(child, &rect);
    const HDC dc = ::GetDC(child);
    const HGDIOBJ previous =
        ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(child, WM_GETFONT, 0, 0)));
    RECT need{0, 0, rect.right, 0};
    UINT format = DT_CALCRECT | DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK;
    if ((style & SS_NOPREFIX) != 0) format |= DT_NOPREFIX;
    if ((style & SS_CENTERIMAGE) != 0) format |= DT_SINGLELINE;
    win32::DrawLabelText(child, dc, text, need, format);
    ::SelectObject(dc, previous);
    ::ReleaseDC(child, dc);
    if (need.right > rect.right)
      cutLabels.push_back(std::string(text) + " needs " + std::to_string(need.right) + " of " +
                          std::to_string(rect.right));
    RECT inDialog{};
    ::GetWindowRect(child, &inDialog);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&inDialog), 2);
    texts.emplace_back(text, inDialog);
  }
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      RECT both{};
      if (::IntersectRect(&both, &texts[i].second, &texts[j].second) != FALSE)
        overlaps.push_back(texts[i].first + " and " + texts[j].first);
    }
}

TEST(DisplayScalePictures, PictureFillsItsFrameAtThePrefixDpi) {
  for (const int templateId : {IDD_TOLVANE_DIALOG, IDD_ABOUTBOX}) {
    SCOPED_TRACE(templateId);
    PictureDialog dlg(templateId);
    EXPECT_EQ(kIdOk, dlg.DoModal());
    ASSERT_TRUE(dlg.found);
    EXPECT_EQ(dlg.frame.left, dlg.control.left);
    EXPECT_EQ(dlg.frame.top, dlg.control.top);
    EXPECT_EQ(dlg.frame.right, dlg.control.right - dlg.control.left);
    EXPECT_EQ(dlg.frame.bottom, dlg.control.bottom - dlg.control.top);
    EXPECT_EQ(dlg.frame.right, dlg.image.cx);
    EXPECT_EQ(dlg.frame.bottom, dlg.image.cy);
  }
}

// Every plain label shows its whole text: at 150 % the about box's
// "Version\t:" needs a little more than its frame (the tab stop grows with
// the bitmap font's average character), and gets it; at 200 %, in the
// scalable face, its colon stays clear of the value beside it. (The wizard's
// hint and its check box's label share a place: one of them is hidden.)
TEST(DisplayScaleLabels, PlainLabelsShowTheirWholeText) {
  for (const int templateId : {IDD_TOLVANE_DIALOG, IDD_ABOUTBOX}) {
    SCOPED_TRACE(templateId);
    PictureDialog dlg(templateId);
    EXPECT_EQ(kIdOk, dlg.DoModal());
    EXPECT_TRUE(dlg.cutLabels.empty()) << dlg.cutLabels.front();
    if (templateId == IDD_ABOUTBOX) {
      EXPECT_TRUE(dlg.overlaps.empty()) << dlg.overlaps.front();
    }
  }
}

// Image `index` of the list drawn on white: the colours it shows.
std::vector<COLORREF> DrawnImage(HIMAGELIST list, int index, int size) {
  const HDC screen = ::GetDC(nullptr);
  const HDC dc = ::CreateCompatibleDC(screen);
  const HBITMAP canvas = ::CreateCompatibleBitmap(screen, size, size);
  ::ReleaseDC(nullptr, screen);
  const HGDIOBJ previous = ::SelectObject(dc, canvas);
  const RECT all{0, 0, size, size};
  const HBRUSH white = ::CreateSolidBrush(kWhite);
  ::FillRect(dc, &all, white);
  ::DeleteObject(white);
  ::ImageList_Draw(list, index, dc, 0, 0, ILD_NORMAL);
  std::vector<COLORREF> colours;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) colours.push_back(::GetPixel(dc, x, y));
  ::SelectObject(dc, previous);
  ::DeleteObject(canvas);
  ::DeleteDC(dc);
  return colours;
}

bool Shows(const std::vector<COLORREF>& colours, COLORREF colour) {
  for (const COLORREF c : colours)
    if (c == colour) return true;
  return false;
}

// The warning triangle (image 6) is drawn yellow on the white behind it; the
// magenta around it is gone, and nothing near magenta is left at its edges.
void ExpectMaskedWarning(HIMAGELIST list, int size) {
  const std::vector<COLORREF> colours = DrawnImage(list, 6, size);
  EXPECT_FALSE(Shows(colours, kMagenta));
  EXPECT_TRUE(Shows(colours, kWhite));
  EXPECT_TRUE(Shows(colours, RGB(255, 255, 0)));
  for (const COLORREF c : colours)
    EXPECT_FALSE(GetRValue(c) > 0xC0 && GetGValue(c) < 0x40 && GetBValue(c) > 0xC0)
        << std::hex << c;
}

TEST(DisplayScaleImageList, ImagesAtTheDisplayScaleWithTheMaskTransparent) {
  CImageList images;
  ASSERT_TRUE(images.Create(IDB_FILE_STATES, 16, 1, MakeRgb(255, 0, 255)));
  const auto list = reinterpret_cast<HIMAGELIST>(images.GetSafeHandle());
  int cx = 0, cy = 0;
  ASSERT_TRUE(::ImageList_GetIconSize(list, &cx, &cy));
  EXPECT_EQ(ScaleForDisplay(16), cx);
  EXPECT_EQ(ScaleForDisplay(16), cy);
  EXPECT_EQ(17, images.GetImageCount());
  ExpectMaskedWarning(list, cx);
}

TEST(DisplayScaleImageList, ScaledImagesKeepTheMaskTransparent) {
  // 28 pixels (175 %) from the 32-pixel strip, and 18 from the 16-pixel one.
  struct Case {
    int bitmapId;
    int size;
  };
  for (const Case& c : {Case{IDB_FILE_STATES_32, 28}, Case{IDB_FILE_STATES, 18}}) {
    SCOPED_TRACE(c.size);
    PixelImage strip;
    ASSERT_TRUE(win32::LoadBitmapPixels(c.bitmapId, strip));
    const HIMAGELIST list = win32::CreateScaledImageList(strip, 17, c.size, 1, kMagenta);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(17, ::ImageList_GetImageCount(list));
    ExpectMaskedWarning(list, c.size);
    ::ImageList_Destroy(list);
  }
}

TEST(DisplayScaleFonts, TitleAndDefaultFontAtTheDisplayScale) {
  // The stock font and the title as the kit makes them, at the scale the
  // dialogs are laid out at (a half rounds down: 11 is 16 at 150 %).
  const LogFont gui = GetDefaultGuiFontDesc();
  EXPECT_EQ(-ScaleForDisplay(11), gui.lfHeight);
  const DisplayScale scale = GetDisplayScale();
  EXPECT_LE(scale.numerator * kDefaultDpi, GetDisplayDpi() * scale.denominator)
      << "never beyond the DPI";
  if (GetDisplayDpi() == kDefaultDpi) {
    EXPECT_EQ(-11, gui.lfHeight);
    EXPECT_EQ(16, ScaleForDisplay(16));
  }
}

}  // namespace
