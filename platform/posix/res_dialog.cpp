// Dialog templates: DLGTEMPLATEEX (what the wizard uses) and the plain
// DLGTEMPLATE (the about box), with their items.
#include "platform/posix/res_parse.h"
#include "platform/posix/res_reader.h"

#include <cctype>
#include <string>

namespace resdata {
namespace {

constexpr std::uint32_t kDsSetFont = 0x40;  // DS_SETFONT, also part of DS_SHELLFONT

// The predefined control classes, by atom (0x0080 on) and by name. Class
// names match without regard to case; the template may spell them either way.
const char* const kClassNames[] = {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"};
const char* const kOtherClassNames[] = {"SysListView32"};

bool SameName(const std::string& a, const char* b) {
  const std::string other(b);
  if (a.size() != other.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(other[i]);
    if (std::tolower(x) != std::tolower(y)) return false;
  }
  return true;
}

std::string ClassName(const NameOrOrdinal& cls) {
  if (cls.isOrdinal) {
    if (cls.ordinal >= 0x80 && cls.ordinal <= 0x85) return kClassNames[cls.ordinal - 0x80];
    return "#" + std::to_string(cls.ordinal);
  }
  const std::string name = Utf16ToAnsi(cls.text);
  for (const char* known : kClassNames)
    if (SameName(name, known)) return known;
  for (const char* known : kOtherClassNames)
    if (SameName(name, known)) return known;
  return name;
}

bool ReadItem(ResReader& reader, bool extended, DialogItem& item) {
  std::uint32_t helpId = 0;
  if (!reader.AlignDword()) return false;
  if (extended) {
    if (!reader.ReadU32(helpId) || !reader.ReadU32(item.exStyle) || !reader.ReadU32(item.style))
      return false;
  } else {
    if (!reader.ReadU32(item.style) || !reader.ReadU32(item.exStyle)) return false;
  }
  if (!reader.ReadI16(item.x) || !reader.ReadI16(item.y) || !reader.ReadI16(item.cx) ||
      !reader.ReadI16(item.cy))
    return false;
  if (extended) {
    if (!reader.ReadI32(item.id)) return false;
  } else {
    // A WORD: -1 (IDC_STATIC) is stored as 0xFFFF and read back as -1.
    std::int16_t id = 0;
    if (!reader.ReadI16(id)) return false;
    item.id = id;
  }
  NameOrOrdinal cls;
  NameOrOrdinal title;
  std::uint16_t extraCount = 0;
  if (!reader.ReadNameOrOrdinal(cls) || !reader.ReadNameOrOrdinal(title) ||
      !reader.ReadU16(extraCount) || !reader.Skip(extraCount))
    return false;
  item.className = ClassName(cls);
  if (title.isOrdinal)
    item.textResourceId = title.ordinal;
  else
    item.text = Utf16ToAnsi(title.text);
  return true;
}

}  // namespace

bool ParseDialog(const std::vector<std::uint8_t>& data, DialogTemplate& dialog) {
  ResReader reader(data.data(), data.size());
  DialogTemplate result;
  std::uint16_t version = 0;
  std::uint16_t signature = 0;
  if (!reader.ReadU16(version) || !reader.ReadU16(signature)) return false;
  const bool extended = version == 1 && signature == 0xFFFF;
  std::uint32_t helpId = 0;
  if (extended) {
    if (!reader.ReadU32(helpId) || !reader.ReadU32(result.exStyle) || !reader.ReadU32(result.style))
      return false;
  } else {
    ResReader plain(data.data(), data.size());
    if (!plain.ReadU32(result.style) || !plain.ReadU32(result.exStyle)) return false;
    reader = plain;
  }
  std::uint16_t itemCount = 0;
  NameOrOrdinal menu;
  NameOrOrdinal windowClass;
  std::u16string caption;
  if (!reader.ReadU16(itemCount) || !reader.ReadI16(result.x) || !reader.ReadI16(result.y) ||
      !reader.ReadI16(result.cx) || !reader.ReadI16(result.cy) || !reader.ReadNameOrOrdinal(menu) ||
      !reader.ReadNameOrOrdinal(windowClass) || !reader.ReadString(caption))
    return false;
  result.caption = Utf16ToAnsi(caption);
  if (result.style & kDsSetFont) {
    std::u16string face;
    if (!reader.ReadU16(result.pointSize)) return false;
    if (extended) {
      std::uint16_t weight = 0;
      std::uint8_t italic = 0;
      std::uint8_t charset = 0;
      if (!reader.ReadU16(weight) || !reader.ReadU8(italic) || !reader.ReadU8(charset))
        return false;
    }
    if (!reader.ReadString(face)) return false;
    result.fontName = Utf16ToAnsi(face);
  }
  // Each item takes at least 18 bytes (24 extended), so a count larger than
  // the data allows is refused before anything is reserved for it.
  if (itemCount > reader.Remaining() / 18) return false;
  result.items.resize(itemCount);
  for (DialogItem& item : result.items)
    if (!ReadItem(reader, extended, item)) return false;
  dialog = std::move(result);
  return true;
}

}  // namespace resdata
