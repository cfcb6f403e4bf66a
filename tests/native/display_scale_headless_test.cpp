// The wizard and its about box at the display scales the program is drawn
// for: the pictures fill their frames from the nearest version of their
// bitmap, the title's font, the list's icons and column, and the links' hand
// cursor grow with the DPI, and nothing else changes.
#include "kit/TextHelpers.h"
#include "kit/mbstring.h"
#include "platform/display.h"
#include "res/resource.h"

#include "tests/support/HeadlessWizard.h"

#include <string>

namespace {

struct ScaleCase {
  const char* name;
  int dpi;
  int panelId;  // the side panel's version that is drawn from
  bool panelScaled;
  int logoId;
  bool logoScaled;
  int stripId;
  int iconSize;
  bool stripScaled;
  int titleHeight;
  int guiFontHeight;
  int columnWidth;
  int cursorSize;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

// The headless dialog units follow the DPI (8 x 16 at 120, 9 x 20 at 144),
// so the frames are a little off the 125/150/200 % pictures, as they are on
// the platform; at 120 DPI the dialog grows by 16/13 along, and that is the
// scale of what is sized in pixels. Halves round down: 11 is 16 at 150 %.
const ScaleCase kScaleCases[] = {
    {"Percent100", 96, IDB_SIDE_PANEL, false, IDB_LOGO, false, IDB_FILE_STATES, 16, false, 16, 11,
     240, 32},
    {"Percent125", 120, IDB_SIDE_PANEL_125, true, IDB_LOGO_125, true, IDB_FILE_STATES_20, 20, false,
     20, 14, 295, 40},
    {"Percent150", 144, IDB_SIDE_PANEL_150, true, IDB_LOGO_150, true, IDB_FILE_STATES_24, 24, false,
     24, 16, 360, 48},
    {"Percent175", 168, IDB_SIDE_PANEL_200, true, IDB_LOGO_200, true, IDB_FILE_STATES_32, 28, true,
     28, 19, 420, 56},
    {"Percent200", 192, IDB_SIDE_PANEL_200, true, IDB_LOGO_200, true, IDB_FILE_STATES_32, 32, false,
     32, 22, 480, 64},
};

// The picture item of a dialog (the only one in either template).
const WindowObject* Picture(const CWindow& dlg) {
  for (const WindowObject* child : headless::WindowRecord(dlg)->children)
    if ((child->style & wstyle::kStaticTypeMask) == wstyle::kSsBitmap) return child;
  return nullptr;
}

class DisplayScaleTest : public WizardTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(DisplayScaleTest, WizardIsDrawnForTheDisplay) {
  const ScaleCase& c = GetParam();
  headless::SetDisplayDpi(c.dpi);
  ASSERT_EQ(c.dpi, GetDisplayDpi());
  SetKbr(Win("tools\\kbr"));
  AddPackageFile("a.bif", "[X]\r\nFW=.\\bus\\ab-12\\firmware\\a.hex\r\n");
  AddPackageFile("a.hex", "x");
  TestableDlg& dlg = Open();

  // The side panel fills its frame, which ends where the white page begins.
  const WindowObject* panel = Picture(dlg);
  ASSERT_NE(nullptr, panel);
  const WindowObject* page = headless::WindowRecord(dlg)->children.front();
  EXPECT_EQ(c.panelId, panel->bitmapId);
  EXPECT_EQ(c.panelScaled, panel->imageScaled);
  EXPECT_EQ(panel->rect.Width(), panel->imageWidth);
  EXPECT_EQ(panel->rect.Height(), panel->imageHeight);
  EXPECT_EQ(page->rect.left, panel->imageWidth);
  EXPECT_EQ(page->rect.Height(), panel->imageHeight);

  // The title in its design height at the display's scale; the other texts
  // in the default GUI font, which the platform scales itself.
  EXPECT_EQ(-c.titleHeight, dlg.m_stcTitle.GetFontDesc().lfHeight);
  EXPECT_EQ(700, dlg.m_stcTitle.GetFontDesc().lfWeight);
  EXPECT_EQ(-c.guiFontHeight, GetDefaultGuiFontDesc().lfHeight);

  const WindowObject* list = headless::FindWindowRecord(dlg, IDC_LIST_FILES);
  ASSERT_NE(nullptr, list);
  const ImageListObject* images = headless::ImageListRecord(list->smallImageList);
  ASSERT_NE(nullptr, images);
  EXPECT_EQ(c.stripId, images->bitmapId);
  EXPECT_EQ(c.iconSize, images->cx);
  EXPECT_EQ(c.iconSize, images->cy);
  EXPECT_EQ(17, images->count);
  EXPECT_EQ(c.stripScaled, images->scaled);
  EXPECT_EQ(MakeRgb(255, 0, 255), images->mask);
  EXPECT_EQ(c.columnWidth, headless::ColumnWidth(dlg, IDC_LIST_FILES));

  // What the wizard says does not depend on the scale.
  EXPECT_EQ(LoadStringText(IDS_WELCOME_TITLE), headless::Text(dlg, IDC_STATIC_TITLE));
  EXPECT_EQ(FormatText(LoadStringText(IDS_WELCOME_INTRO).c_str(), " AB-12"),
            headless::Text(dlg, IDC_STATIC_INTRO));
  EXPECT_EQ((std::vector<std::string>{"a.bif", "a.hex"}), headless::RowTexts(dlg, IDC_LIST_FILES));
}

TEST_P(DisplayScaleTest, AboutBoxIsDrawnForTheDisplay) {
  const ScaleCase& c = GetParam();
  headless::SetDisplayDpi(c.dpi);
  TestableDlg& dlg = Open();
  bool opened = false;
  headless::SetModalDriver([&](CDialog& about) {
    if (about.GetTemplateId() != IDD_ABOUTBOX) return;
    opened = true;
    const WindowObject* logo = Picture(about);
    ASSERT_NE(nullptr, logo);
    EXPECT_EQ(c.logoId, logo->bitmapId);
    EXPECT_EQ(c.logoScaled, logo->imageScaled);
    EXPECT_EQ(logo->rect.Width(), logo->imageWidth);
    EXPECT_EQ(logo->rect.Height(), logo->imageHeight);

    for (const int id : {IDC_ABOUT_MAIL, IDC_ABOUT_WEB}) {
      SCOPED_TRACE(id);
      CWnd* link = CWnd::FromHandlePermanent(about.GetDlgItem(id).GetSafeHwnd());
      ASSERT_NE(nullptr, link);
      const headless::SetCursorResult over = headless::SetCursorOver(*link);
      ASSERT_TRUE(over.handled);
      ASSERT_NE(nullptr, over.cursor);
      EXPECT_EQ(IDC_CURSOR_LINK, over.cursor->resourceId);
      EXPECT_EQ(c.cursorSize, over.cursor->size);
    }
    EXPECT_EQ(LoadStringText(IDS_APP_TITLE), headless::Text(about, IDC_ABOUT_TITLE));
    about.EndDialog(kIdOk);
  });
  ASSERT_TRUE(headless::ChooseSystemMenuEntry(dlg, IDM_ABOUTBOX));
  EXPECT_TRUE(opened);
}

std::string ScaleName(const ::testing::TestParamInfo<ScaleCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Dpi, DisplayScaleTest, ::testing::ValuesIn(kScaleCases), ScaleName);

}  // namespace
