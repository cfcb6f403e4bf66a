// The compiled resources as the portable backend reads them: dialog
// templates, bitmaps, the other resources of the executable, and the reader's
// behaviour on broken data.
#include "platform/posix/res_parse.h"
#include "platform/posix/res_reader.h"
#include "platform/posix/resource_data.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using resdata::Bitmap;
using resdata::DialogItem;
using resdata::DialogTemplate;

constexpr std::uint16_t kGermany = 0x0407;
constexpr std::uint16_t kEnglishUs = 0x0409;
constexpr std::uint16_t kNeutral = 0x0000;

// Resource types beyond those the loader names.
constexpr unsigned kTypeCursor = 1;
// These are the numeric resource type ids of the Windows resource format, used with FindResource
// to fetch the raw bytes.
constexpr unsigned kTypeIcon = 3;
constexpr unsigned kTypeGroupCursor = 12;
constexpr unsigned kTypeGroupIcon = 14;
constexpr unsigned kTypeVersion = 16;
constexpr unsigned kTypeManifest = 24;

// Window and control styles the templates use.
constexpr std::uint32_t kWsPopup = 0x80000000, kWsChild = 0x40000000, kWsVisible = 0x10000000;
constexpr std::uint32_t kWsCaption = 0x00C00000, kWsSysMenu = 0x00080000;
constexpr std::uint32_t kWsGroup = 0x00020000, kWsTabStop = 0x00010000;
constexpr std::uint32_t kDsModalFrame = 0x80, kDsSetFont = 0x40, kWsExAppWindow = 0x00040000;
// The low static styles are a type number, not flags (white rectangle, bitmap and etched line are
// values of one field), so each item carries exactly one of them, ORed with the flag bits.
constexpr std::uint32_t kSsLeft = 0x0, kSsWhiteRect = 0x6, kSsBitmap = 0xE, kSsEtchedHorz = 0x10;
constexpr std::uint32_t kSsNoPrefix = 0x80, kSsCenterImage = 0x200, kSsRealSizeImage = 0x800;
constexpr std::uint32_t kBsPushButton = 0x0, kBsDefPushButton = 0x1, kBsAutoCheckBox = 0x3;
constexpr std::uint32_t kLvsReport = 0x1, kLvsSortAscending = 0x10, kLvsNoColumnHeader = 0x4000;
constexpr std::uint32_t kWsBorder = 0x00800000;

// Pixels come out as 0xRRGGBB, as the row-order test shows, so this is full red plus full blue:
// the colour the image strips use for their transparent area.
constexpr std::uint32_t kMagenta = 0xFF00FF;

// EXPECT rather than ASSERT: a missing resource is reported and an empty vector comes back. Any
// later Word or Dword on it then throws from at(), which gtest records as a failure instead of
// reading out of range.
std::vector<std::uint8_t> Resource(unsigned type, unsigned name) {
  std::vector<std::uint8_t> data;
  EXPECT_TRUE(resdata::FindResource(type, name, data)) << type << "/" << name;
  return data;
}

// Little-endian fields of the resource data.
unsigned Word(const std::vector<std::uint8_t>& data, std::size_t offset) {
  // at() checks bounds on both bytes, so a field that runs past the end throws instead of reading
  // garbage.
  return data.at(offset) | (unsigned{data.at(offset + 1)} << 8);
}
std::uint32_t Dword(const std::vector<std::uint8_t>& data, std::size_t offset) {
  // Two little-endian words, low first; the bytes BD 04 EF FE give 0xFEEF04BD.
  return Word(data, offset) | (static_cast<std::uint32_t>(Word(data, offset + 2)) << 16);
}
// Widens ASCII by giving each character a zero high byte and searches the raw bytes for that run.
// No terminator is added and alignment is not checked, so it also matches inside longer strings.
bool HoldsUtf16(const std::vector<std::uint8_t>& data, const std::string& ascii) {
  std::vector<std::uint8_t> wide;
  for (char ch : ascii) wide.insert(wide.end(), {static_cast<std::uint8_t>(ch), 0});
  return std::search(data.begin(), data.end(), wide.begin(), wide.end()) != data.end();
}

// ---------------------------------------------------------------------------
// String table

TEST(ResourceStrings, TableIsGermanInEveryBlock) {
  // The ids are spread over the table, so each must come from a block whose reported language is
  // German, not merely the first block found.
  for (int id : {IDS_COMPANY, IDS_WELCOME_INTRO, IDS_NO_TOOL, IDS_QIO_INSTALLED, IDS_APP_TITLE}) {
    SCOPED_TRACE(id);
    std::string text;
    std::uint16_t language = 0;
    ASSERT_TRUE(resdata::LoadString(static_cast<unsigned>(id), text, &language));
    EXPECT_EQ(kGermany, language);
  }
}

TEST(ResourceStrings, Utf16BecomesCodePage1252) {
  struct Case {
    std::u16string wide;
    std::string ansi;
  };
  // The cases cover four things. Latin-1 letters keep their byte. Typographic characters map to
  // their slots in the 0x80–0x9F range. The five positions the code page leaves unassigned pass
  // through unchanged. Anything else becomes '?', and a surrogate pair counts as one character
  // while a lone surrogate gives one '?'.
  const Case cases[] = {
      {u"f\u00fcr \u00c4\u00df", "f\xfcr \xc4\xdf"},
      {u"\u20ac \u201e\u201c \u2122 \u0178", "\x80 \x84\x93 \x99 \x9f"},
      {u"\u0081\u008d\u008f\u0090\u009d", "\x81\x8d\x8f\x90\x9d"},  // unassigned bytes
      {u"\u0080\u0100\u4e2d", "???"},                               // not in the code page
      {u"a\U0001F600b", "a?b"},                                     // one character, one '?'
      {u"\xd800x", "?x"},                                           // a lone surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(c.ansi, resdata::Utf16ToAnsi(c.wide));
}

// ---------------------------------------------------------------------------
// Dialog templates

struct ItemCase {
  // Either text holds the title and textResourceId is -1, or the title is an ordinal: text is then
  // empty and the ordinal sits in textResourceId.
  std::int32_t id;
  const char* className;
  std::uint32_t style;  // the whole style, WS_CHILD | WS_VISIBLE included
  std::int16_t x, y, cx, cy;
  const char* text;
  int textResourceId;
};

void ExpectItems(const DialogTemplate& dialog, const std::vector<ItemCase>& expected) {
  // The size is asserted first, so the loop below can index dialog.items without running past it.
  // Items are compared in template order, and every item is expected to have no extended style.
  ASSERT_EQ(expected.size(), dialog.items.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("item " + std::to_string(i + 1));
    const ItemCase& want = expected[i];
    const DialogItem& item = dialog.items[i];
    EXPECT_EQ(want.id, item.id);
    EXPECT_EQ(want.className, item.className);
    EXPECT_EQ(want.style, item.style);
    EXPECT_EQ(0u, item.exStyle);
    EXPECT_EQ(want.x, item.x);
    EXPECT_EQ(want.y, item.y);
    EXPECT_EQ(want.cx, item.cx);
    EXPECT_EQ(want.cy, item.cy);
    EXPECT_EQ(want.text, item.text);
    EXPECT_EQ(want.textResourceId, item.textResourceId);
  }
}

// Every control in both templates is a visible child, so the item styles below are this plus their
// own type and flag bits.
constexpr std::uint32_t kChild = kWsChild | kWsVisible;

TEST(ResourceDialogs, WizardTemplate101) {
  DialogTemplate dialog;
  // The wizard template reports US English while the About box reports German, so the reader must
  // keep each dialog's own language.
  ASSERT_TRUE(resdata::LoadDialog(IDD_TOLVANE_DIALOG, dialog));
  EXPECT_EQ(kWsPopup | kWsVisible | kWsCaption | kWsSysMenu | kDsModalFrame | kDsSetFont,
            dialog.style);
  EXPECT_EQ(kWsExAppWindow, dialog.exStyle);
  EXPECT_EQ(0, dialog.x);
  EXPECT_EQ(0, dialog.y);
  EXPECT_EQ(330, dialog.cx);
  EXPECT_EQ(222, dialog.cy);
  EXPECT_EQ("ZELK KBR Firmware Installer", dialog.caption);
  EXPECT_EQ("MS Sans Serif", dialog.fontName);
  EXPECT_EQ(8, dialog.pointSize);
  EXPECT_EQ(kEnglishUs, dialog.language);
  ExpectItems(
      dialog,
      {
          {IDC_STATIC, "Static", kChild | kSsWhiteRect, 109, 0, 220, 193, "", -1},
          {IDC_STATIC_TITLE, "Static", kChild | kSsLeft | kWsGroup, 117, 7, 198, 27,
           "Willkommen zum ZELK Firmware Installer.", -1},
          {IDC_STATIC_HINT, "Static", kChild | kSsLeft | kWsGroup, 141, 174, 149, 8,
           "Click Setup to start the installation.", -1},
          {IDC_BUTTON_SETUP, "Button", kChild | kBsDefPushButton | kWsTabStop, 217, 200, 50, 14,
           "&Setup", -1},
          {2, "Button", kChild | kBsPushButton | kWsTabStop, 273, 200, 50, 14, "Cancel", -1},
          {IDC_STATIC, "Static", kChild | kSsBitmap, 0, 0, 109, 193, "", IDB_SIDE_PANEL},
          {IDC_STATIC, "Static", kChild | kSsEtchedHorz, 0, 193, 330, 1, "", -1},
          {IDC_LIST_FILES, "SysListView32",
           kChild | kLvsReport | kLvsSortAscending | kLvsNoColumnHeader | kWsTabStop, 138, 68, 177,
           99, "List1", -1},
          {IDC_CHECK_LAUNCH, "Button", kChild | kBsAutoCheckBox | kWsTabStop, 141, 174, 8, 8, "",
           -1},
          {IDC_STATIC_INTRO, "Static", kChild | kSsLeft | kWsGroup, 117, 39, 198, 25,
           "Dieses Programm installiert die Dateien auf Ihrem Computer, \ndie f\xfcr die "
           "Aktualisierung der ZELK DEVICENET Buskoppler bzw. Controller mittels ZELK-QIO-Update "
           "erforderlich sind.",
           -1},
          {IDC_STATIC_LAUNCH, "Static", kChild | kSsLeft | kWsGroup, 154, 174, 157, 8,
           "Yes, I want to launch the firmware update tool now.", -1},
      });
  // Equal styles already imply this; the extra check only gives a readable message if a border bit
  // appears.
  EXPECT_EQ(0u, dialog.items[7].style & kWsBorder) << "the list has no border";
}

TEST(ResourceDialogs, AboutTemplate100) {
  DialogTemplate dialog;
  ASSERT_TRUE(resdata::LoadDialog(IDD_ABOUTBOX, dialog));
  EXPECT_EQ(0x80C800C0u, dialog.style);
  EXPECT_EQ(0u, dialog.exStyle);
  EXPECT_EQ(273, dialog.cx);
  EXPECT_EQ(98, dialog.cy);
  // The literal is split after \xfc because a hex escape would otherwise swallow the following "b"
  // as another hex digit.
  EXPECT_EQ(
      "Info \xfc"
      "ber ZELK KBR Firmware Installer",
      dialog.caption);
  EXPECT_EQ("MS Sans Serif", dialog.fontName);
  EXPECT_EQ(8, dialog.pointSize);
  EXPECT_EQ(kGermany, dialog.language);
  const std::uint32_t label = kChild | kSsLeft | kWsGroup;
  ExpectItems(dialog,
              {
                  {IDC_STATIC, "Static", kChild | kSsBitmap | kSsRealSizeImage, 7, 7, 113, 40, "",
                   IDB_LOGO},
                  {IDC_ABOUT_TITLE, "Static", label | kSsNoPrefix, 131, 9, 135, 8,
                   "ZELK KBR Firmware Installer", -1},
                  {IDC_ABOUT_COPYRIGHT, "Static", label | kSsCenterImage, 7, 77, 196, 14,
                   "Copyright (C) 2010 ZELK Software", -1},
                  {1, "Button", kChild | kBsDefPushButton | kWsGroup | kWsTabStop, 208, 77, 50, 14,
                   "OK", -1},
                  {IDC_STATIC, "Static", kChild | kSsEtchedHorz, 7, 71, 259, 1, "", -1},
                  {IDC_STATIC, "Static", label, 131, 45, 29, 8, "Internet\t:", -1},
                  {IDC_ABOUT_MAIL, "Static", label, 166, 57, 73, 8, "help@zelk.example", -1},
                  {IDC_ABOUT_WEB, "Static", label, 166, 45, 73, 8, "www.zelk.example", -1},
                  {IDC_STATIC, "Static", label, 131, 21, 29, 8, "Version\t:", -1},
                  {IDC_STATIC, "Static", label, 131, 33, 29, 8, "Datum\t:", -1},
                  {IDC_ABOUT_VERSION, "Static", label, 166, 21, 73, 8, "", -1},
                  {IDC_ABOUT_DATE, "Static", label, 166, 33, 73, 8, "", -1},
                  {IDC_STATIC, "Static", label, 131, 57, 29, 8, "Email\t:", -1},
              });
}

TEST(ResourceDialogs, MissingTemplateFailsAndKeepsTheOutput) {
  DialogTemplate dialog;
  dialog.caption = "unchanged";
  // One id that does not exist at all and one that exists only as a bitmap. Both must fail and
  // leave the output untouched.
  EXPECT_FALSE(resdata::LoadDialog(102, dialog));
  EXPECT_FALSE(resdata::LoadDialog(IDB_LOGO, dialog));  // a bitmap, not a dialog
  EXPECT_EQ("unchanged", dialog.caption);
}

// ---------------------------------------------------------------------------
// Bitmaps

TEST(ResourceBitmaps, SizesAndDepths) {
  // pixels holds one 32-bit value per pixel whatever the depth, so the 4-bit strip must also come
  // out with width × height entries.
  struct Case {
    unsigned id;
    int width, height, bitsPerPixel;
  };
  // Each picture at 100, 125, 150 and 200 %; the strip's images in 16, 20,
  // 24 and 32 pixels.
  const Case cases[] = {
      {IDB_SIDE_PANEL, 164, 314, 24},
      {IDB_SIDE_PANEL_125, 205, 393, 24},
      {IDB_SIDE_PANEL_150, 246, 471, 24},
      {IDB_SIDE_PANEL_200, 328, 628, 24},
      {IDB_FILE_STATES, 272, 16, 4},
      {IDB_FILE_STATES_20, 340, 20, 24},
      {IDB_FILE_STATES_24, 408, 24, 24},
      {IDB_FILE_STATES_32, 544, 32, 24},
      {IDB_LOGO, 170, 65, 24},
      {IDB_LOGO_125, 213, 81, 24},
      {IDB_LOGO_150, 255, 98, 24},
      {IDB_LOGO_200, 340, 130, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Bitmap bitmap;
    ASSERT_TRUE(resdata::LoadBitmap(c.id, bitmap));
    EXPECT_EQ(c.width, bitmap.width);
    EXPECT_EQ(c.height, bitmap.height);
    EXPECT_EQ(c.bitsPerPixel, bitmap.bitsPerPixel);
    EXPECT_EQ(static_cast<std::size_t>(c.width * c.height), bitmap.pixels.size());
  }
}

// LoadBitmap must fail both for an id that exists only as a cursor and for an unknown id, and must
// leave pixels empty.
TEST(ResourceBitmaps, MissingBitmapFails) {
  Bitmap bitmap;
  EXPECT_FALSE(resdata::LoadBitmap(IDC_CURSOR_LINK, bitmap));  // a cursor
  EXPECT_FALSE(resdata::LoadBitmap(999, bitmap));
  EXPECT_TRUE(bitmap.pixels.empty());
}

// The pixels of one square cell of the image strip.
std::vector<std::uint32_t> Cell(const Bitmap& strip, int index) {
  // The strip's cells are squares whose side is the strip height, laid out left to right. Pixel
  // (x, y) of cell i is therefore at y * width + i * size + x; with size 16 (width 272), cell 2
  // row 1 starts at 272 + 32 = 304.
  const int size = strip.height;
  std::vector<std::uint32_t> cell;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      cell.push_back(strip.pixels[static_cast<std::size_t>(y * strip.width + index * size + x)]);
  return cell;
}

class ResourceImageStrip : public ::testing::TestWithParam<unsigned> {};

TEST_P(ResourceImageStrip, CellsShowTheirPictureOnMagenta) {
  Bitmap strip;
  ASSERT_TRUE(resdata::LoadBitmap(GetParam(), strip));
  const int size = strip.height;
  // Seventeen cells side by side, so the width must be exactly 17 times the height at every size.
  ASSERT_EQ(17 * size, strip.width);
  const auto area = static_cast<std::ptrdiff_t>(size * size);
  // A colour that tells the picture apart: the cross is red, the tick green,
  // the warning triangle yellow. Images 0 and 14 show nothing. The larger
  // strips are drawn with blended colours inside the pictures, but their
  // edges never blend into the magenta that the mask takes away.
  struct Case {
    int index;
    bool empty;
    std::uint32_t colour;
  };
  const Case cases[] = {
      {0, true, 0},          {1, false, 0xFFFFFF},  {2, false, 0x000000},  {3, false, 0xC0C0C0},
      {4, false, 0xFF0000},  {5, false, 0x00FF00},  {6, false, 0xFFFF00},  {7, false, 0xC0C0C0},
      {8, false, 0xFFFFFF},  {9, false, 0x000000},  {10, false, 0xFF0000}, {11, false, 0xFF0000},
      {12, false, 0xFF0000}, {13, false, 0x0000FF}, {14, true, 0},         {15, false, 0x000000},
      {16, false, 0x000080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const std::vector<std::uint32_t> cell = Cell(strip, c.index);
    const auto magenta = std::count(cell.begin(), cell.end(), kMagenta);
    if (c.empty) {
      // An empty cell must be magenta everywhere.
      EXPECT_EQ(area, magenta);
    } else {
      // A picture must cover part of the cell but not all of it, and must contain its telltale
      // colour at least once.
      EXPECT_LT(magenta, area);
      EXPECT_GT(magenta, 0) << "the picture leaves a transparent margin";
      EXPECT_NE(cell.end(), std::find(cell.begin(), cell.end(), c.colour));
    }
    for (const std::uint32_t pixel : cell) {
      // Strong red, weak green and strong blue counts as near magenta. Any such pixel that is not
      // exact magenta would fail the test, because a blended edge would keep a pink fringe once
      // the mask removes pure magenta.
      const bool nearMagenta =
          (pixel >> 16) > 0xC0 && ((pixel >> 8) & 0xFF) < 0x40 && (pixel & 0xFF) > 0xC0;
      EXPECT_TRUE(pixel == kMagenta || !nearMagenta) << std::hex << pixel;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EverySize, ResourceImageStrip,
                         ::testing::Values(IDB_FILE_STATES, IDB_FILE_STATES_20, IDB_FILE_STATES_24,
                                           IDB_FILE_STATES_32));

// ---------------------------------------------------------------------------
// Icon, cursor, version information and manifest

TEST(ResourceOthers, IconInThreeSizes) {
  // A group icon directory is a 6-byte header (reserved, type, count) followed by 14-byte entries.
  // Each entry holds width, height and colour count bytes, then planes and bit count words, the
  // image size as a dword and the icon's resource id as a word.
  const std::vector<std::uint8_t> group = Resource(kTypeGroupIcon, IDR_MAINFRAME);
  // Checks that the header and all three entries fit before any entry is read.
  ASSERT_GE(group.size(), 6u + 3 * 14);
  EXPECT_EQ(1u, Word(group, 2));  // icons
  ASSERT_EQ(3u, Word(group, 4));
  struct Entry {
    unsigned width, height, colours, bitCount;
  };
  // A colour count of 0 is the format's value for depths above 8 colour bits, which is why the
  // 8-bit entry has it.
  const Entry expected[] = {{32, 32, 16, 4}, {16, 16, 16, 4}, {16, 16, 0, 8}};
  for (unsigned i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::size_t entry = 6 + 14 * i;  // GRPICONDIRENTRY
    EXPECT_EQ(expected[i].width, group[entry]);
    EXPECT_EQ(expected[i].height, group[entry + 1]);
    EXPECT_EQ(expected[i].colours, group[entry + 2]);
    EXPECT_EQ(expected[i].bitCount, Word(group, entry + 6));
    // The entry's id names a separate icon resource. Its size must match the size in the
    // directory, and it starts with a bitmap info header whose height counts colour image and mask
    // together.
    const std::vector<std::uint8_t> image = Resource(kTypeIcon, Word(group, entry + 12));
    EXPECT_EQ(Dword(group, entry + 8), image.size());
    EXPECT_EQ(expected[i].width, Dword(image, 4));
    EXPECT_EQ(2 * expected[i].height, Dword(image, 8));  // colour and mask
  }
}

// The hand in 32 pixels, and in 40, 48 and 64 for larger display scales;
// each with the hot spot on the tip of the finger.
TEST(ResourceOthers, HandCursorInFourSizesWithItsHotSpot) {
  // Cursor directory entries store width and height as words, with the height doubled. Each cursor
  // resource starts with the hot spot's x and y words, followed by the DIB header, whose bit count
  // sits 14 bytes into it.
  const std::vector<std::uint8_t> group = Resource(kTypeGroupCursor, IDC_CURSOR_LINK);
  struct Entry {
    unsigned size, hotX;
  };
  const Entry expected[] = {{32, 7}, {40, 9}, {48, 11}, {64, 15}};
  ASSERT_GE(group.size(), 6u + 4 * 14);
  EXPECT_EQ(2u, Word(group, 2));  // cursors
  ASSERT_EQ(4u, Word(group, 4));
  for (unsigned i = 0; i < 4; ++i) {
    SCOPED_TRACE(expected[i].size);
    const std::size_t entry = 6 + 14 * i;
    EXPECT_EQ(expected[i].size, Word(group, entry));          // width
    EXPECT_EQ(2 * expected[i].size, Word(group, entry + 2));  // height of colour and mask
    EXPECT_EQ(1u, Word(group, entry + 6));                    // monochrome
    const std::vector<std::uint8_t> image = Resource(kTypeCursor, Word(group, entry + 12));
    EXPECT_EQ(expected[i].hotX, Word(image, 0));
    EXPECT_EQ(0u, Word(image, 2));
    EXPECT_EQ(1u, Word(image, 4 + 14));  // bits per pixel of the DIB
  }
}

TEST(ResourceOthers, VersionInformation) {
  std::vector<std::uint8_t> version;
  // Starts with a value the call must overwrite, so the neutral language is known to come from
  // FindResource.
  std::uint16_t language = 0xFFFF;
  ASSERT_TRUE(resdata::FindResource(kTypeVersion, 1, version, &language));
  EXPECT_EQ(kNeutral, language);
  // VS_FIXEDFILEINFO follows the root block's header ("VS_VERSION_INFO").
  const std::size_t fixed = 40;
  // The fixed-info signature; if it is not here, the offsets below do not point at the version
  // fields.
  ASSERT_EQ(0xFEEF04BDu, Dword(version, fixed));
  // Each version is two dwords, major.minor in the first and build.revision in the second, each
  // half a word; 0x00040000 is 4.0 and 0x00000003 is 0.3.
  EXPECT_EQ(0x00040000u, Dword(version, fixed + 8));   // file version 4.0
  EXPECT_EQ(0x00000003u, Dword(version, fixed + 12));  // .0.3
  EXPECT_EQ(0x00040000u, Dword(version, fixed + 16));  // product version
  EXPECT_EQ(0x00000003u, Dword(version, fixed + 20));
  // The string table keeps its keys and values in UTF-16, so each text is searched for in its
  // widened form.
  for (const char* text :
       {"ZELK Software", "ZELK KBR Firmware Installer", "4.0.BETA3", "BuildDate", "2010-06-02"})
    EXPECT_TRUE(HoldsUtf16(version, text)) << text;
}

TEST(ResourceOthers, ApplicationManifest) {
  // The manifest is plain text, so substring checks are enough for the common-controls dependency,
  // the execution level and the DPI setting.
  const std::vector<std::uint8_t> manifest = Resource(kTypeManifest, 1);
  const std::string text(manifest.begin(), manifest.end());
  for (const char* part : {"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                           "level=\"asInvoker\"", "<dpiAware"})
    EXPECT_NE(std::string::npos, text.find(part)) << part;
}

// ---------------------------------------------------------------------------
// Broken data: every parser refuses it without reading outside the bytes.

// Builds template bytes field by field.
struct Bytes {
  // Appends little-endian fields to data; each method returns the builder, so a record is written
  // as one chain.
  std::vector<std::uint8_t> data;
  Bytes& U16(unsigned value) {
    data.push_back(static_cast<std::uint8_t>(value));
    data.push_back(static_cast<std::uint8_t>(value >> 8));
    return *this;
  }
  // Low word first, matching the little-endian layout the parsers read.
  Bytes& U32(std::uint32_t value) { return U16(value & 0xFFFF).U16(value >> 16); }
  // Writes UTF-16 code units followed by a zero terminator.
  Bytes& Text(const std::u16string& text) {
    for (char16_t unit : text) U16(unit);
    return U16(0);
  }
  // 0xFFFF followed by a word is the template's ordinal form, used for class atoms, menus and
  // resource-id titles.
  Bytes& Ordinal(unsigned value) { return U16(0xFFFF).U16(value); }
  // Pads relative to the start of data, which is the start of the template, since items must begin
  // on four-byte boundaries counted from there.
  Bytes& Align() {
    while (data.size() % 4 != 0) data.push_back(0);
    return *this;
  }
};

// An extended template with the given items already encoded.
Bytes ExtendedTemplate(unsigned itemCount) {
  Bytes b;
  // Extended header: version 1, signature 0xFFFF, help id, extended style, style, item count.
  // DS_SETFONT makes the font fields below part of the header.
  b.U16(1).U16(0xFFFF).U32(0).U32(0).U32(kWsPopup | kDsSetFont).U16(itemCount);
  // Position and size, then a zero word each for no menu and the default class, the caption, point
  // size 9, weight 400, italic and charset packed in one zero word, and the font name.
  b.U16(1).U16(2).U16(30).U16(40).U16(0).U16(0).Text(u"T").U16(9).U16(400).U16(0).Text(u"F");
  return b;
}

void ExtendedItem(Bytes& b, std::uint32_t id, Bytes cls, Bytes title, unsigned extra) {
  // Extended item: help id, extended style, style, four coordinates and a 32-bit id. The class,
  // title, creation-data size and that many filler bytes follow.
  b.Align().U32(0).U32(0).U32(kChild).U16(1).U16(2).U16(3).U16(4).U32(id);
  b.data.insert(b.data.end(), cls.data.begin(), cls.data.end());
  b.data.insert(b.data.end(), title.data.begin(), title.data.end());
  b.U16(extra);
  for (unsigned i = 0; i < extra; ++i) b.data.push_back(0xEE);
}

// Atoms 0x80–0x85 become their class names, any other atom becomes "#" plus its decimal value
// (0x90 gives "#144"). Known class names given as text are matched regardless of case and returned
// in their usual spelling, and unknown names are kept as written.
TEST(ResourceParsing, ClassAtomsNamesAndCreationData) {
  struct Case {
    Bytes cls;
    const char* name;
  };
  const Case cases[] = {
      {Bytes().Ordinal(0x80), "Button"},
      {Bytes().Ordinal(0x81), "Edit"},
      {Bytes().Ordinal(0x82), "Static"},
      {Bytes().Ordinal(0x83), "ListBox"},
      {Bytes().Ordinal(0x84), "ScrollBar"},
      {Bytes().Ordinal(0x85), "ComboBox"},
      {Bytes().Ordinal(0x90), "#144"},
      {Bytes().Text(u"BUTTON"), "Button"},
      {Bytes().Text(u"syslistview32"), "SysListView32"},
      {Bytes().Text(u"MyClass"), "MyClass"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes b = ExtendedTemplate(2);
    // Creation data of odd length in front of a second item, which must
    // still be found at the next four-byte boundary.
    ExtendedItem(b, 7, c.cls, Bytes().Ordinal(131), 3);
    // An id of 0xFFFFFFFF must come out as -1, and a text title must leave textResourceId at -1.
    ExtendedItem(b, 0xFFFFFFFF, Bytes().Ordinal(0x82), Bytes().Text(u"x"), 0);
    DialogTemplate dialog;
    ASSERT_TRUE(resdata::ParseDialog(b.data, dialog));
    EXPECT_EQ("T", dialog.caption);
    EXPECT_EQ("F", dialog.fontName);
    EXPECT_EQ(9, dialog.pointSize);
    ASSERT_EQ(2u, dialog.items.size());
    EXPECT_EQ(c.name, dialog.items[0].className);
    EXPECT_EQ(131, dialog.items[0].textResourceId);
    EXPECT_EQ("", dialog.items[0].text);
    EXPECT_EQ(-1, dialog.items[1].id);
    EXPECT_EQ("x", dialog.items[1].text);
    EXPECT_EQ(-1, dialog.items[1].textResourceId);
  }
}

TEST(ResourceParsing, PlainTemplateWithoutFontAndWithMenu) {
  Bytes b;
  // A plain (non-extended) header: style, extended style, one item, then position and size.
  // Without DS_SETFONT there are no font fields after the caption.
  b.U32(kWsPopup).U32(0).U16(1).U16(0).U16(0).U16(50).U16(60);
  b.Ordinal(5).Text(u"Cls").Text(u"Caption");  // menu, window class, caption
  // A plain item has a 16-bit id, so 0xFFFF must also be read as -1. A zero creation-data size
  // follows the title.
  b.Align().U32(kChild).U32(0).U16(1).U16(2).U16(3).U16(4).U16(0xFFFF);
  b.Ordinal(0x81).Text(u"edit me").U16(0);
  DialogTemplate dialog;
  ASSERT_TRUE(resdata::ParseDialog(b.data, dialog));
  EXPECT_EQ("Caption", dialog.caption);
  EXPECT_EQ("", dialog.fontName);
  EXPECT_EQ(0, dialog.pointSize);
  ASSERT_EQ(1u, dialog.items.size());
  EXPECT_EQ(-1, dialog.items[0].id);
  EXPECT_EQ("Edit", dialog.items[0].className);
  EXPECT_EQ("edit me", dialog.items[0].text);
}

// Copies the first length bytes; the callers always pass less than data.size().
std::vector<std::uint8_t> Prefix(const std::vector<std::uint8_t>& data, std::size_t length) {
  return std::vector<std::uint8_t>(data.data(), data.data() + length);
}

TEST(ResourceParsing, TruncatedDataIsRefusedAtEveryLength) {
  for (unsigned id : {unsigned{IDD_TOLVANE_DIALOG}, unsigned{IDD_ABOUTBOX}}) {
    const std::vector<std::uint8_t> full = Resource(resdata::kTypeDialog, id);
    // Every strict prefix of both dialogs, down to zero bytes, must be refused.
    for (std::size_t length = 0; length < full.size(); ++length) {
      DialogTemplate dialog;
      ASSERT_FALSE(resdata::ParseDialog(Prefix(full, length), dialog))
          << id << " cut to " << length;
    }
  }
  const std::vector<std::uint8_t> strip = Resource(resdata::kTypeBitmap, IDB_FILE_STATES);
  for (std::size_t length = 0; length < strip.size(); ++length) {
    Bitmap bitmap;
    ASSERT_FALSE(resdata::ParseBitmap(Prefix(strip, length), bitmap)) << "strip cut to " << length;
  }
  // The block ends with empty entries; whatever is cut, 117 comes out whole
  // or not at all.
  const std::vector<std::uint8_t> block = Resource(resdata::kTypeString, IDS_NO_TOOL / 16 + 1);
  std::string full;
  ASSERT_TRUE(resdata::ParseStringBlock(block, IDS_QIO_INSTALLED % 16, full));
  for (std::size_t length = 0; length < block.size(); ++length) {
    std::string text;
    // A cut block may still parse, but only with the full text, never a shortened one.
    if (resdata::ParseStringBlock(Prefix(block, length), IDS_QIO_INSTALLED % 16, text)) {
      EXPECT_EQ(full, text) << length;
    }
  }
}

TEST(ResourceParsing, ResFileWalkStopsAtBrokenRecords) {
  // kTolvaneRes is the compiled .res image, a sequence of header-plus-data records that
  // FindResourceIn walks.
  const std::vector<std::uint8_t> res(kTolvaneRes, kTolvaneRes + kTolvaneResSize);
  std::vector<std::uint8_t> data;
  // The manifest is the last record: cutting the file anywhere loses it.
  ASSERT_TRUE(resdata::FindResourceIn(res.data(), res.size(), 24, 1, data, nullptr));
  // Short, half and nearly complete lengths; because the manifest is the last record, each cut
  // must make the lookup fail.
  for (std::size_t length : {std::size_t{0}, std::size_t{7}, std::size_t{31}, std::size_t{33},
                             res.size() / 2, res.size() - 4, res.size() - 1})
    EXPECT_FALSE(resdata::FindResourceIn(res.data(), length, 24, 1, data, nullptr)) << length;

  struct Case {
    const char* what;
    std::uint32_t dataSize, headerSize;
  };
  // Each case is one hand-built 32-byte header: the two sizes, type and name ordinals, then
  // version, flags, language and two more dwords. A header size of 4 does not even cover the size
  // fields, 12 ends before the name, 0x1000 runs past the file, and a data size near 2^32 would
  // wrap an unchecked sum.
  const Case cases[] = {
      {"header shorter than its sizes", 0, 4},
      {"header longer than the file", 0, 0x1000},
      {"data longer than the file", 0xFFFFFFF0, 32},
      {"names cut off by the header size", 0, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes b;
    b.U32(c.dataSize).U32(c.headerSize).Ordinal(5).Ordinal(100).U32(0).U16(0).U16(0).U32(0).U32(0);
    EXPECT_FALSE(resdata::FindResourceIn(b.data.data(), b.data.size(), 5, 100, data, nullptr));
  }
}

TEST(ResourceParsing, BitmapHeadersOutOfRange) {
  // BITMAPINFOHEADER of a 2 x 2 bitmap, then one row of bits per case.
  auto header = [](std::int32_t width, std::int32_t height, unsigned bpp, std::uint32_t colours,
                   std::uint32_t compression = 0, unsigned planes = 1) {
    Bytes b;
    b.U32(40).U32(static_cast<std::uint32_t>(width)).U32(static_cast<std::uint32_t>(height));
    b.U16(planes).U16(bpp).U32(compression).U32(0).U32(0).U32(0).U32(colours).U32(0);
    return b;
  };
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // A colours-used value of 0 at 8 bits means a full 256-entry palette, 1024 bytes, but only 12
  // bytes follow. 17 colours do not fit in 4 bits. The huge size overflows width × height × 4.
  const Case cases[] = {
      {"height of INT_MIN", header(1, INT32_MIN, 24, 0)},
      {"zero width", header(0, 1, 24, 0)},
      {"negative width", header(-1, 1, 24, 0)},
      {"zero height", header(1, 0, 24, 0)},
      {"huge size", header(0x7FFFFFFF, 0x7FFFFFFF, 32, 0)},
      {"16 bits per pixel", header(1, 1, 16, 0)},
      {"compressed", header(1, 1, 8, 0, 1)},
      {"two planes", header(1, 1, 24, 0, 0, 2)},
      {"more colours than the depth holds", header(1, 1, 4, 17)},
      {"palette beyond the data", header(1, 1, 8, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes b = c.bytes;
    // Twelve zero bytes of pixel data, so each case fails on the header and not simply on missing
    // bits.
    b.U32(0).U32(0).U32(0);
    Bitmap bitmap;
    EXPECT_FALSE(resdata::ParseBitmap(b.data, bitmap));
  }
}

TEST(ResourceParsing, BitmapRowOrderAndPalette) {
  // 2 x 2, 8 bpp, three palette entries; index 7 lies past the palette.
  Bytes indexed;
  // Colours used 3 gives a three-entry palette. Each dword is stored as blue, green, red, zero in
  // memory, so 0x00112233 comes out as pixel 0x112233.
  indexed.U32(40).U32(2).U32(2).U16(1).U16(8).U32(0).U32(0).U32(0).U32(0).U32(3).U32(0);
  indexed.U32(0x00112233).U32(0x00445566).U32(0x00778899);
  // Each two-byte row is padded to four. The first row in the data is the bottom one, so the
  // output starts with the top row: index 2 gives 0x778899 and index 7, past the palette, gives 0;
  // then indices 0 and 1.
  indexed.U16(0x0100).U16(0).U16(0x0702).U16(0);  // bottom row 0 1, top row 2 7
  Bitmap bitmap;
  ASSERT_TRUE(resdata::ParseBitmap(indexed.data, bitmap));
  EXPECT_EQ(8, bitmap.bitsPerPixel);
  EXPECT_EQ((std::vector<std::uint32_t>{0x778899, 0, 0x112233, 0x445566}), bitmap.pixels);

  // 1 x 2, 24 bpp, top-down (negative height).
  Bytes topDown;
  topDown.U32(40).U32(1).U32(static_cast<std::uint32_t>(-2)).U16(1).U16(24).U32(0).U32(0);
  topDown.U32(0).U32(0).U32(0).U32(0);
  // Three bytes per pixel, padded to four per row. Bytes 01 02 03 are blue, green and red, giving
  // 0x030201; with a negative height the rows stay in stored order.
  topDown.U16(0x0201).U16(0x0003).U16(0x0504).U16(0x0006);  // B G R pad
  ASSERT_TRUE(resdata::ParseBitmap(topDown.data, bitmap));
  EXPECT_EQ((std::vector<std::uint32_t>{0x030201, 0x060504}), bitmap.pixels);
}

TEST(ResourceParsing, ItemCountBeyondTheData) {
  // The header claims 0xFFFF items but only one is encoded, so the parser must stop at the end of
  // the data and fail rather than read beyond it.
  Bytes b = ExtendedTemplate(0xFFFF);
  ExtendedItem(b, 1, Bytes().Ordinal(0x80), Bytes().Text(u"a"), 0);
  DialogTemplate dialog;
  EXPECT_FALSE(resdata::ParseDialog(b.data, dialog));
}

}  // namespace
