// The kit's colour and link static, base dialog and text helpers on headless
// windows of the about box's template.
#include "kit/TextHelpers.h"
#include "kit/ZelkDialog.h"
#include "kit/ZelkStatic.h"
#include "platform/headless.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The about box's template offers plain statics to bind the kit's control to.
class KitDialog : public CZelkDialog {
 public:
  // No parent window is given, so the about box's template is used on its own. Only one of its
  // statics is bound.
  KitDialog() : CZelkDialog(IDD_ABOUTBOX, nullptr) {}
  // Binding happens when the headless dialog is created in SetUp, so every test sees link already
  // attached to IDC_ABOUT_WEB.
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_ABOUT_WEB, link); }
  CZelkStatic link;
};

class KitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    ASSERT_TRUE(headless::CreateDialog(dlg));
  }
  void TearDown() override {
    // The dialog is ended with cancel before it is destroyed, the same order a closing modal
    // dialog goes through.
    dlg.EndDialog(kIdCancel);
    headless::Destroy(dlg);
  }
  KitDialog dlg;
};

TEST_F(KitTest, UnstyledStaticDrawsInTheSystemLook) {
  const headless::CtlColorResult color = headless::ReflectCtlColor(dlg.link, CtlColorKind::Static);
  // With no colours set, the reflected static request falls back to system colours. The text is
  // drawn transparently, so the brush shows only where the text does not.
  EXPECT_EQ(GetSysColor(SysColor::WindowText), color.textColor);
  EXPECT_TRUE(color.transparent);
  EXPECT_EQ(dlg.link.GetFont(), color.font);
  ASSERT_NE(nullptr, headless::BrushRecord(color.brush));
  EXPECT_EQ(GetSysColor(SysColor::BtnFace), headless::BrushRecord(color.brush)->color);
  const LogFont gui = GetDefaultGuiFontDesc();
  // Unstyled, the link's font description copies the default GUI font's height and weight.
  EXPECT_EQ(gui.lfHeight, dlg.link.GetFontDesc().lfHeight);
  EXPECT_EQ(gui.lfWeight, dlg.link.GetFontDesc().lfWeight);
  // Other kinds of request leave the context alone but still get the brush.
  const headless::CtlColorResult button = headless::ReflectCtlColor(dlg.link, CtlColorKind::Button);
  EXPECT_FALSE(button.transparent);
  EXPECT_EQ(color.brush, button.brush);
}

TEST_F(KitTest, SettersChangeTheFontAndKeepOneBrushAndOneFont) {
  // Counts are taken after creation. The setters below must replace the link's one brush and one
  // font rather than add more, so the counts stay level.
  const int brushes = headless::LiveBrushCount();
  const int fonts = headless::LiveFontCount();
  dlg.link.SetBackColor(MakeRgb(1, 2, 3)).SetBackColor(MakeRgb(255, 255, 255));
  dlg.link.SetBold(true).SetUnderline(true).SetFontHeight(16).SetForeColor(MakeRgb(0, 0, 255));
  EXPECT_EQ(brushes, headless::LiveBrushCount());
  EXPECT_EQ(fonts, headless::LiveFontCount());
  // Bold maps to weight 700 and back to 400. A font height of 16 is stored as -16 in the
  // description.
  EXPECT_EQ(700, dlg.link.GetFontDesc().lfWeight);
  EXPECT_EQ(1, dlg.link.GetFontDesc().lfUnderline);
  EXPECT_EQ(-16, dlg.link.GetFontDesc().lfHeight);
  dlg.link.SetBold(false);
  EXPECT_EQ(400, dlg.link.GetFontDesc().lfWeight);
  const headless::CtlColorResult color = headless::ReflectCtlColor(dlg.link, CtlColorKind::Static);
  EXPECT_EQ(MakeRgb(0, 0, 255), color.textColor);
  EXPECT_EQ(MakeRgb(255, 255, 255), headless::BrushRecord(color.brush)->color);
  ASSERT_NE(nullptr, headless::FontRecord(color.font));
}

TEST_F(KitTest, LinksOpenTheirTextAndFollowTheLastSetter) {
  // The template's static lacks SS_NOTIFY, so the click is not handled until a link setter turns
  // notification on.
  EXPECT_FALSE(headless::MouseDown(dlg.link));  // without SS_NOTIFY the click passes through
  dlg.link.SetWebLink(true);
  EXPECT_TRUE(headless::MouseDown(dlg.link));
  dlg.link.SetMailLink(true);
  EXPECT_TRUE(headless::MouseDown(dlg.link));
  // Turning the mail link off clears notification for the web link as well, since the last setter
  // decides. The flag itself still reports the web link.
  dlg.link.SetMailLink(false);  // the web link stays on, but clicks no longer arrive
  EXPECT_FALSE(headless::MouseDown(dlg.link));
  EXPECT_TRUE(dlg.link.IsWebLink());
  ASSERT_EQ(2u, headless::ShellOpens().size());
  EXPECT_EQ("http://www.zelk.example", headless::ShellOpens()[0].target);
  EXPECT_EQ("mailto:www.zelk.example", headless::ShellOpens()[1].target);
  EXPECT_EQ(ShowCommand::ShowNormal, headless::ShellOpens()[1].show);

  dlg.link.SetWindowText("");
  // With no text, the target is the bare scheme prefix.
  EXPECT_EQ("http://", dlg.link.GetLinkTarget());
}

TEST_F(KitTest, HoverCursorOnlyWhenSet) {
  dlg.link.SetWebLink(true);
  // A web link alone does not take the cursor request. Only a hover cursor set on it does.
  EXPECT_FALSE(headless::SetCursorOver(dlg.link).handled);
  const CursorHandle hand = LoadCursorResource(IDC_CURSOR_LINK);
  ASSERT_NE(nullptr, hand);
  dlg.link.SetHoverCursor(hand);
  const headless::SetCursorResult over = headless::SetCursorOver(dlg.link);
  EXPECT_TRUE(over.handled);
  EXPECT_EQ(hand, over.cursor);
}

TEST_F(KitTest, ItemHelpers) {
  dlg.ShowDlgItem(IDC_ABOUT_DATE, false);
  dlg.EnableDlgItem(IDC_ABOUT_DATE, false);
  // Showing and enabling are independent. Showing the item again leaves it disabled.
  EXPECT_FALSE(headless::IsVisible(dlg, IDC_ABOUT_DATE));
  dlg.ShowDlgItem(IDC_ABOUT_DATE, true);
  EXPECT_TRUE(headless::IsVisible(dlg, IDC_ABOUT_DATE));
  EXPECT_FALSE(headless::IsEnabled(dlg, IDC_ABOUT_DATE));
  // 4711 names no item in the template. The helpers must simply do nothing for it.
  dlg.ShowDlgItem(4711, true);  // no such item: nothing happens
  dlg.EnableDlgItem(4711, false);
}

struct TextCase {
  const char* name;
  unsigned id;
  const char* value;
  std::string expected;
};

TEST_F(KitTest, TextsFromTheStringTableFormattedOnce) {
  const std::string intro =
      "This program installs the files on your computer, which are\nneeded for updating ZELK";
  const std::vector<TextCase> cases = {
      {"empty value", IDS_WELCOME_INTRO, "", intro + " fieldbus coupler."},
      {"coupler type", IDS_WELCOME_INTRO, " AB-12", intro + " AB-12 fieldbus coupler."},
      {"percent signs stay", IDS_WELCOME_INTRO, " %s%%", intro + " %s%% fieldbus coupler."},
      {"missing id empties", 200, "", ""},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetItemTextFromId(dlg, IDC_ABOUT_DATE, c.id, c.value);
    EXPECT_EQ(c.expected, headless::Text(dlg, IDC_ABOUT_DATE));
  }
  // Printf-style: the format's two %s take "a" and "b" in order.
  SetItemTextFormat(dlg, IDC_ABOUT_DATE, "%s-%s", "a", "b");
  EXPECT_EQ("a-b", headless::Text(dlg, IDC_ABOUT_DATE));
}

}  // namespace
