/*
 * Reads little-endian integers, zero-terminated UTF-16 strings and name-or-ordinal fields from a
 * borrowed byte range. m_offset moves only once Remaining() shows the bytes are there.
 */
#include "platform/posix/res_reader.h"

namespace resdata {

bool ResReader::Skip(std::size_t count) {
  // Compared against Remaining() rather than added to the offset, so a huge count cannot wrap.
  if (count > Remaining()) return false;
  m_offset += count;
  return true;
}

// Offset 6 skips (4 - 2) % 4 = 2 bytes to reach 8; offset 8 skips 0.
bool ResReader::AlignDword() { return Skip((4 - m_offset % 4) % 4); }

bool ResReader::ReadU8(std::uint8_t& value) {
  if (Remaining() < 1) return false;
  value = m_data[m_offset++];
  return true;
}

bool ResReader::ReadU16(std::uint16_t& value) {
  if (Remaining() < 2) return false;
  value = static_cast<std::uint16_t>(m_data[m_offset] | (m_data[m_offset + 1] << 8));
  m_offset += 2;
  return true;
}

bool ResReader::ReadU32(std::uint32_t& value) {
  if (Remaining() < 4) return false;
  value = 0;
  // Bytes 01 02 03 04 give 0x04030201, because the last byte is shifted in first.
  for (int i = 3; i >= 0; --i)
    value = (value << 8) | m_data[m_offset + static_cast<std::size_t>(i)];
  m_offset += 4;
  return true;
}

bool ResReader::ReadI16(std::int16_t& value) {
  std::uint16_t raw = 0;
  if (!ReadU16(raw)) return false;
  value = static_cast<std::int16_t>(raw);
  return true;
}

bool ResReader::ReadI32(std::int32_t& value) {
  std::uint32_t raw = 0;
  if (!ReadU32(raw)) return false;
  value = static_cast<std::int32_t>(raw);
  return true;
}

bool ResReader::ReadString(std::u16string& text) {
  const std::size_t start = m_offset;
  std::u16string result;
  for (;;) {
    std::uint16_t unit = 0;
    if (!ReadU16(unit)) {
      // When the terminator is missing, rewinds past any units already read and leaves text
      // unchanged.
      m_offset = start;
      return false;
    }
    if (unit == 0) break;
    result.push_back(static_cast<char16_t>(unit));
  }
  text = std::move(result);
  return true;
}

bool ResReader::ReadNameOrOrdinal(NameOrOrdinal& name) {
  const std::size_t start = m_offset;
  std::uint16_t first = 0;
  if (!ReadU16(first)) return false;
  if (first == 0xFFFF) {
    std::uint16_t ordinal = 0;
    if (!ReadU16(ordinal)) {
      m_offset = start;
      return false;
    }
    name = NameOrOrdinal{true, ordinal, {}};
    return true;
  }
  // Rewinds so the first unit is read again as the string's first character; 0x0000 gives an empty
  // text.
  m_offset = start;
  NameOrOrdinal result;
  if (!ReadString(result.text)) return false;
  name = std::move(result);
  return true;
}

}  // namespace resdata
