/*
 * Reads the program's own dialog templates, classic or extended, through a reader whose every read
 * checks the bounds and fails instead of running past the data. ReadHeader tells the two layouts
 * apart by a peek at the first two words, walks the header, and leaves the reader at the first
 * item. FindTemplateFont keeps the header's font, and FindTemplatePictures walks the items after
 * it. DialogTemplateData supplies the bytes from the resource module.
 */
#include "platform/win32/dialog_template.h"

#include <cwctype>

namespace win32 {
namespace {

constexpr std::uint16_t kStaticAtom = 0x0082;

// Bounds-checked little-endian reads over the template.
class TemplateReader {
 public:
  TemplateReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

  bool Word(std::uint16_t& value) {
    // The offset is checked against the size before subtracting, so the difference cannot wrap;
    // with size 5 and offset 4, only 1 byte is left and the read fails.
    if (m_data == nullptr || m_offset > m_size || m_size - m_offset < 2) return false;
    value = static_cast<std::uint16_t>(m_data[m_offset] | (m_data[m_offset + 1] << 8));
    m_offset += 2;
    return true;
  }
  bool Dword(std::uint32_t& value) {
    std::uint16_t low = 0, high = 0;
    if (!Word(low) || !Word(high)) return false;
    value = low | (static_cast<std::uint32_t>(high) << 16);
    return true;
  }
  bool Short(LONG& value) {
    std::uint16_t word = 0;
    if (!Word(word)) return false;
    // Sign-extended, so a coordinate word of 0xFFF6 reads as -10.
    value = static_cast<std::int16_t>(word);
    return true;
  }
  bool Skip(std::size_t bytes) {
    if (m_offset > m_size || m_size - m_offset < bytes) return false;
    m_offset += bytes;
    return true;
  }
  // Offset 6 skips (4 - 2) % 4 = 2 bytes to 8; offset 8 skips (4 - 0) % 4 = 0.
  bool AlignDword() { return Skip((4 - m_offset % 4) % 4); }
  // A text or an ordinal (0xFFFF and a word); `ordinal` is -1 for a text.
  bool NameOrOrdinal(int& ordinal, std::wstring* text = nullptr) {
    ordinal = -1;
    std::uint16_t first = 0;
    if (!Word(first)) return false;
    if (first == 0xFFFF) {
      std::uint16_t value = 0;
      if (!Word(value)) return false;
      ordinal = value;
      return true;
    }
    // The first unit was already read; units are kept until the zero word, which is consumed but
    // not kept.
    for (std::uint16_t unit = first; unit != 0;) {
      if (text != nullptr) text->push_back(static_cast<wchar_t>(unit));
      if (!Word(unit)) return false;
    }
    return true;
  }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_offset = 0;
};

bool IsStaticClass(int atom, const std::wstring& name) {
  if (atom >= 0) return atom == kStaticAtom;
  const std::wstring expected = L"static";
  if (name.size() != expected.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (std::towlower(static_cast<wint_t>(name[i])) != static_cast<wint_t>(expected[i]))
      return false;
  return true;
}

// The header up to the first item; the font when the style asks for one.
bool ReadHeader(TemplateReader& reader, bool& extended, std::uint16_t& count, TemplateFont* font) {
  std::uint16_t version = 0, signature = 0;
  // A copy reads the two words, so the real reader still stands at the start of both layouts.
  TemplateReader probe = reader;
  if (!probe.Word(version) || !probe.Word(signature)) return false;
  extended = version == 1 && signature == 0xFFFF;
  std::uint32_t style = 0, ignored = 0;
  if (extended) {
    // The extended header opens with a version, a signature and a help id (8 bytes); its extended
    // style comes before the style, the reverse of the classic order.
    if (!reader.Skip(8) || !reader.Dword(ignored) || !reader.Dword(style)) return false;
  } else if (!reader.Dword(style) || !reader.Dword(ignored)) {
    return false;
  }
  int ordinal = -1;
  // The count of items, then x, y, cx and cy (8 bytes), then the menu, the class and the title.
  if (!reader.Word(count) || !reader.Skip(8) || !reader.NameOrOrdinal(ordinal) ||
      !reader.NameOrOrdinal(ordinal) || !reader.NameOrOrdinal(ordinal))
    return false;
  // Without a font the header ends here, which counts as success only when no font was asked for.
  if ((style & (DS_SETFONT | DS_SHELLFONT)) == 0) return font == nullptr;
  std::uint16_t pointSize = 0;
  std::wstring face;
  // In the extended layout, weight, italic and charset (4 bytes) come between the point size and
  // the face.
  if (!reader.Word(pointSize) || (extended && !reader.Skip(4)) ||
      !reader.NameOrOrdinal(ordinal, &face))
    return false;
  if (font != nullptr) *font = TemplateFont{pointSize, face};
  return true;
}

}  // namespace

bool FindTemplateFont(const std::uint8_t* data, std::size_t size, TemplateFont& font) {
  TemplateReader reader(data, size);
  bool extended = false;
  std::uint16_t count = 0;
  // A point size of 0 counts as no font.
  return ReadHeader(reader, extended, count, &font) && font.pointSize > 0;
}

std::vector<TemplatePicture> FindTemplatePictures(const std::uint8_t* data, std::size_t size) {
  std::vector<TemplatePicture> pictures;
  TemplateReader reader(data, size);
  bool extended = false;
  std::uint16_t count = 0;
  if (!ReadHeader(reader, extended, count, nullptr)) return pictures;
  for (std::uint16_t item = 0; item < count; ++item) {
    std::uint32_t itemStyle = 0, helpOrExStyle = 0;
    TemplatePicture picture;
    RECT& frame = picture.frame;
    if (!reader.AlignDword()) break;
    if (extended) {
      // The help id and the extended style land in one variable and are dropped; only the style is
      // kept.
      if (!reader.Dword(helpOrExStyle) || !reader.Dword(helpOrExStyle) || !reader.Dword(itemStyle))
        break;
    } else if (!reader.Dword(itemStyle) || !reader.Dword(helpOrExStyle)) {
      break;
    }
    // x, y, cx and cy fill the four fields in that order, then the id is skipped: a word in the
    // classic layout, a dword in the extended one.
    if (!reader.Short(frame.left) || !reader.Short(frame.top) || !reader.Short(frame.right) ||
        !reader.Short(frame.bottom) || !reader.Skip(extended ? 4 : 2))
      break;
    int classAtom = -1, titleOrdinal = -1;
    std::wstring className;
    std::uint16_t extra = 0;
    // The creation data is a length word followed by that many bytes.
    if (!reader.NameOrOrdinal(classAtom, &className) || !reader.NameOrOrdinal(titleOrdinal) ||
        !reader.Word(extra) || !reader.Skip(extra))
      break;
    // Only a title given as an ordinal names the bitmap; a text title is passed over.
    if (IsStaticClass(classAtom, className) && (itemStyle & SS_TYPEMASK) == SS_BITMAP &&
        titleOrdinal >= 0) {
      picture.bitmapId = titleOrdinal;
      pictures.push_back(picture);
    }
  }
  return pictures;
}

const std::uint8_t* DialogTemplateData(int templateId, std::size_t& size) {
  size = 0;
  const HMODULE module = ResourceModule();
  const HRSRC found = ::FindResourceA(module, ResourceName(templateId), RT_DIALOG);
  const HGLOBAL loaded = found != nullptr ? ::LoadResource(module, found) : nullptr;
  const void* data = loaded != nullptr ? ::LockResource(loaded) : nullptr;
  if (data != nullptr) size = ::SizeofResource(module, found);
  return static_cast<const std::uint8_t*>(data);
}

namespace {

BOOL CALLBACK TakeFirst(HMODULE, LPCSTR, LPSTR name, LONG_PTR found) {
  // Returning FALSE stops the enumeration after the first numbered template; named ones are passed
  // over.
  if (!IS_INTRESOURCE(name)) return TRUE;  // ours are numbered
  *reinterpret_cast<int*>(found) = static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
  return FALSE;
}

}  // namespace

bool FirstDialogTemplate(int& templateId) {
  int found = -1;
  ::EnumResourceNamesA(ResourceModule(), RT_DIALOG, &TakeFirst, reinterpret_cast<LONG_PTR>(&found));
  // Still -1 when the enumeration found no numbered template.
  if (found < 0) return false;
  templateId = found;
  return true;
}

}  // namespace win32
