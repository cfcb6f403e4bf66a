// Bounds-checked reading of the little-endian records of a compiled resource
// file. Every read reports whether the bytes were there; a failed read leaves
// the position where it was, so callers can give up without guessing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace resdata {

// A name field of a resource or template: a number (0xFFFF, ordinal) or a
// zero-terminated UTF-16 string. 0x0000 is an empty string.
struct NameOrOrdinal {
  bool isOrdinal = false;
  std::uint16_t ordinal = 0;
  std::u16string text;
};

class ResReader {
 public:
  ResReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

  std::size_t Offset() const { return m_offset; }
  std::size_t Remaining() const { return m_size - m_offset; }

  bool Skip(std::size_t count);
  // Moves to the next multiple of four, counted from the start of the data.
  bool AlignDword();
  bool ReadU8(std::uint8_t& value);
  bool ReadU16(std::uint16_t& value);
  bool ReadU32(std::uint32_t& value);
  bool ReadI16(std::int16_t& value);
  bool ReadI32(std::int32_t& value);
  // A zero-terminated UTF-16 string; the terminator is consumed.
  bool ReadString(std::u16string& text);
  bool ReadNameOrOrdinal(NameOrOrdinal& name);

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_offset = 0;
};

// UTF-16 text in the ANSI code page (1252). Characters it lacks become '?',
// as the platform's conversion does without a best-fit table.
std::string Utf16ToAnsi(const std::u16string& text);

}  // namespace resdata
