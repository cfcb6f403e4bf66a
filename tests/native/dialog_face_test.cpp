// A dialog template's copy with another font face: both template forms,
// faces of odd and even length (the items behind them move to the next
// 4-byte boundary), menus, classes and titles as texts or ordinals, and
// templates cut short.
#include "platform/dialog_face.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kSetFont = 0x40;
constexpr std::uint32_t kPopupCaption = 0x80C00000;

// A menu, class or title: an ordinal when `ordinal` is set, else a text.
struct Name {
  std::u16string text;
  int ordinal = -1;
};

struct Shape {
  bool extended = false;
  std::uint32_t style = kPopupCaption | kSetFont;
  Name menu;
  Name windowClass;
  Name title;
  std::u16string face;
  int items = 0;
};

// The bytes of a template as a resource compiler lays it out: little-endian,
// every item on a 4-byte boundary from the template's start.
class Bytes {
 public:
  void Word(std::uint32_t value) {
    data.push_back(static_cast<std::uint8_t>(value & 0xFF));
    data.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
  }
  void Dword(std::uint32_t value) {
    Word(value & 0xFFFF);
    Word(value >> 16);
  }
  void Text(const std::u16string& text) {
    for (const char16_t unit : text) Word(unit);
    Word(0);
  }
  void NameOrOrdinal(const Name& name) {
    if (name.ordinal >= 0) {
      Word(0xFFFF);
      Word(static_cast<std::uint32_t>(name.ordinal));
    } else {
      Text(name.text);
    }
  }
  void AlignDword() {
    while (data.size() % 4 != 0) data.push_back(0);
  }
  std::vector<std::uint8_t> data;
};

std::vector<std::uint8_t> Build(const Shape& shape) {
  Bytes out;
  if (shape.extended) {
    out.Word(1);
    out.Word(0xFFFF);
    out.Dword(0);  // help id
    out.Dword(0);  // extended style
    out.Dword(shape.style);
  } else {
    out.Dword(shape.style);
    out.Dword(0);  // extended style
  }
  out.Word(static_cast<std::uint32_t>(shape.items));
  for (const int position : {0, 0, 330, 222}) out.Word(static_cast<std::uint32_t>(position));
  out.NameOrOrdinal(shape.menu);
  out.NameOrOrdinal(shape.windowClass);
  out.NameOrOrdinal(shape.title);
  if ((shape.style & kSetFont) != 0) {
    out.Word(8);
    if (shape.extended) {
      out.Word(400);     // weight
      out.Word(0x0100);  // not italic, charset 1
    }
    out.Text(shape.face);
  }
  for (int item = 0; item < shape.items; ++item) {
    out.AlignDword();
    if (shape.extended) out.Dword(0);  // help id
    out.Dword(shape.extended ? 0 : 0x50000000 + static_cast<std::uint32_t>(item));
    out.Dword(shape.extended ? 0x50000000 + static_cast<std::uint32_t>(item) : 0);
    for (const int position : {117, 7, 198, 27}) out.Word(static_cast<std::uint32_t>(position));
    if (shape.extended) {
      out.Dword(1000 + static_cast<std::uint32_t>(item));
    } else {
      out.Word(1000 + static_cast<std::uint32_t>(item));
    }
    out.NameOrOrdinal(Name{{}, 0x0082});  // a static
    out.Text(item % 2 == 0 ? u"Odd" : u"Even");
    out.Word(0);  // no creation data
  }
  return out.data;
}

std::vector<std::uint8_t> WithFace(const std::vector<std::uint8_t>& bytes,
                                   std::u16string_view face) {
  return DialogTemplateWithFace(bytes.data(), bytes.size(), face);
}

TEST(DialogFace, CopyIsTheTemplateWithOnlyTheFaceReplaced) {
  const std::u16string faces[] = {u"MS Sans Serif", u"MS Shell Dlg", u"A", u"Tahoma"};
  const Name none;
  const Name menuText{u"M", -1};
  const Name ordinal{{}, 7};
  const Name caption{u"ZELK KBR Firmware Installer", -1};
  const Name captionEven{u"Info", -1};
  struct Case {
    bool extended;
    Name menu;
    Name windowClass;
    Name title;
    int items;
  };
  const Case cases[] = {
      {false, none, none, caption, 2},
      {true, none, none, caption, 2},
      {false, menuText, ordinal, captionEven, 3},
      {true, ordinal, menuText, captionEven, 3},
      {false, none, none, none, 0},
      {true, none, none, caption, 0},
      {true, none, none, none, 1},
  };
  for (const Case& c : cases) {
    for (const std::u16string& from : faces) {
      for (const std::u16string& to : faces) {
        Shape shape{c.extended, kPopupCaption | kSetFont, c.menu, c.windowClass, c.title, from,
                    c.items};
        const std::vector<std::uint8_t> original = Build(shape);
        shape.face = to;
        SCOPED_TRACE(testing::Message()
                     << (c.extended ? "DIALOGEX" : "DIALOG") << ", " << c.items
                     << " items, face of " << from.size() << " to one of " << to.size());
        EXPECT_EQ(Build(shape), WithFace(original, to));
      }
    }
  }
}

TEST(DialogFace, ShellFontStyleKeepsItsStyle) {
  // DS_SHELLFONT is DS_SETFONT with DS_FIXEDSYS: the style is copied as it is.
  Shape shape{true, kPopupCaption | kSetFont | 0x08, {}, {}, {u"T", -1}, u"MS Shell Dlg", 2};
  const std::vector<std::uint8_t> original = Build(shape);
  shape.face = u"Tahoma";
  EXPECT_EQ(Build(shape), WithFace(original, u"Tahoma"));
}

TEST(DialogFace, NothingForATemplateWithoutFontOrAFaceThatCannotBeWritten) {
  for (const bool extended : {false, true}) {
    SCOPED_TRACE(extended);
    const Shape noFont{extended, kPopupCaption, {}, {}, {u"T", -1}, {}, 2};
    EXPECT_TRUE(WithFace(Build(noFont), u"MS Shell Dlg").empty());
    const Shape withFont{extended, kPopupCaption | kSetFont, {}, {}, {u"T", -1}, u"X", 2};
    EXPECT_TRUE(WithFace(Build(withFont), u"").empty());
    EXPECT_TRUE(WithFace(Build(withFont), std::u16string_view(u"MS\0Dlg", 6)).empty());
  }
  EXPECT_TRUE(DialogTemplateWithFace(nullptr, 40, u"MS Shell Dlg").empty());
}

TEST(DialogFace, TemplatesCutShort) {
  // Cut within the header or the face: nothing. Cut within the items: the
  // copy holds what there is (the dialog manager refuses it as it would the
  // original), and nothing is read past the end.
  for (const bool extended : {false, true}) {
    SCOPED_TRACE(extended);
    const std::vector<std::uint8_t> bytes =
        Build({extended, kPopupCaption | kSetFont, {}, {}, {u"Title", -1}, u"MS Sans Serif", 2});
    const Shape headerOnly{extended,       kPopupCaption | kSetFont, {}, {},
                           {u"Title", -1}, u"MS Sans Serif",         0};
    const std::size_t faceEnd = Build(headerOnly).size();
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      const std::vector<std::uint8_t> cut(bytes.data(), bytes.data() + length);
      const std::vector<std::uint8_t> copy = WithFace(cut, u"MS Shell Dlg");
      if (length < faceEnd) {
        EXPECT_TRUE(copy.empty()) << length;
      } else {
        EXPECT_FALSE(copy.empty()) << length;
      }
    }
  }
}

}  // namespace
