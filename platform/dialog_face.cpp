#include "platform/dialog_face.h"

namespace {

constexpr std::uint32_t kSetFontStyle = 0x40;  // DS_SETFONT
constexpr std::size_t kHeaderSize = 18;        // DLGTEMPLATE up to the menu
constexpr std::size_t kHeaderSizeEx = 26;      // DLGTEMPLATEEX up to the menu
constexpr std::size_t kFontFieldsEx = 6;       // point size, weight, italic, charset
constexpr std::size_t kFontFields = 2;         // point size

std::uint16_t WordAt(const std::uint8_t* data, std::size_t offset) {
  return static_cast<std::uint16_t>(data[offset] | (data[offset + 1] << 8));
}

std::uint32_t DwordAt(const std::uint8_t* data, std::size_t offset) {
  return WordAt(data, offset) | (static_cast<std::uint32_t>(WordAt(data, offset + 2)) << 16);
}

// Past a menu, class or title: an ordinal (0xFFFF and a word), or a text of
// 16-bit units ending in a null (a lone null: none). False at the end of the data.
bool SkipNameOrOrdinal(const std::uint8_t* data, std::size_t size, std::size_t& offset) {
  if (size - offset < 2) return false;
  if (WordAt(data, offset) == 0xFFFF) {
    if (size - offset < 4) return false;
    offset += 4;
    return true;
  }
  for (;;) {
    if (size - offset < 2) return false;
    const std::uint16_t unit = WordAt(data, offset);
    offset += 2;
    if (unit == 0) return true;
  }
}

std::size_t RoundUpToDword(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

}  // namespace

std::vector<std::uint8_t> DialogTemplateWithFace(const std::uint8_t* data, std::size_t size,
                                                 std::u16string_view face) {
  if (data == nullptr || face.empty() || face.find(u'\0') != std::u16string_view::npos) return {};
  if (size < kHeaderSize) return {};
  const bool extended = WordAt(data, 0) == 1 && WordAt(data, 2) == 0xFFFF;
  if (extended && size < kHeaderSizeEx) return {};
  const std::uint32_t style = extended ? DwordAt(data, 12) : DwordAt(data, 0);
  if ((style & kSetFontStyle) == 0) return {};
  std::size_t offset = extended ? kHeaderSizeEx : kHeaderSize;
  for (int name = 0; name < 3; ++name)
    if (!SkipNameOrOrdinal(data, size, offset)) return {};
  const std::size_t fontFields = extended ? kFontFieldsEx : kFontFields;
  if (size - offset < fontFields) return {};
  const std::size_t faceStart = offset + fontFields;
  std::size_t faceEnd = faceStart;
  for (;;) {
    if (size - faceEnd < 2) return {};
    const std::uint16_t unit = WordAt(data, faceEnd);
    faceEnd += 2;
    if (unit == 0) break;
  }
  // The items start on the first 4-byte boundary after the face, in the
  // copy as in the original; a template without items may end at the face.
  const std::size_t itemsStart = RoundUpToDword(faceEnd);

  std::vector<std::uint8_t> copy(data, data + faceStart);
  for (const char16_t unit : face) {
    copy.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    copy.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  copy.push_back(0);
  copy.push_back(0);
  if (itemsStart < size) {
    copy.resize(RoundUpToDword(copy.size()), 0);
    copy.insert(copy.end(), data + itemsStart, data + size);
  }
  return copy;
}
