#include "platform/utf8.h"

namespace {

bool IsContinuation(unsigned char byte, unsigned& bits) {
  bits = static_cast<unsigned>(byte ^ 0x80u);
  return bits < 0x40u;
}

// Decodes the sequence whose lead byte (0x80 or above) was just consumed; pos
// points after it and is moved past the bytes taken. Returns the code point,
// or 0xFFFFFFFF for an invalid sequence. The checks and the number of bytes
// that an invalid sequence takes follow the platform's decoder, so that the
// same number of U+FFFD comes out of the same bad input.
std::uint32_t DecodeSequence(unsigned char lead, const unsigned char*& pos,
                             const unsigned char* end) {
  constexpr std::uint32_t kInvalid = kInvalidUtf8;
  unsigned following = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    following = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    following = 2;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    following = 3;
  }
  static constexpr unsigned kLeadMask[4] = {0x7F, 0x1F, 0x0F, 0x07};
  std::uint32_t value = lead & kLeadMask[following];
  if (static_cast<std::size_t>(end - pos) < following) {
    pos = end;
    return kInvalid;
  }
  const unsigned char* sequence = pos;
  unsigned bits = 0;
  unsigned index = 0;
  if (following == 3) {
    if (!IsContinuation(sequence[index++], bits)) return kInvalid;
    value = (value << 6) | bits;
    ++pos;
    if (value < 0x10) return kInvalid;
  }
  if (following >= 2) {
    if (!IsContinuation(sequence[index++], bits)) return kInvalid;
    value = (value << 6) | bits;
    if (value >= (0x110000u >> 6)) return kInvalid;
    ++pos;
    if (value < 0x20) return kInvalid;
    if (value >= (0xD800u >> 6) && value <= (0xDFFFu >> 6)) return kInvalid;
  }
  if (following >= 1) {
    if (!IsContinuation(sequence[index], bits)) return kInvalid;
    value = (value << 6) | bits;
    ++pos;
    if (value < 0x80) return kInvalid;
    return value;
  }
  return kInvalid;
}

}  // namespace

std::uint32_t NextUtf8Character(const unsigned char*& pos, const unsigned char* end) {
  const unsigned char byte = *pos++;
  if (byte < 0x80) return byte;
  return DecodeSequence(byte, pos, end);
}

std::u16string DecodeUtf8(const char* data, std::size_t size) {
  std::u16string result;
  result.reserve(size);
  const auto* pos = reinterpret_cast<const unsigned char*>(data);
  const auto* end = pos + size;
  while (pos < end) {
    std::uint32_t code = NextUtf8Character(pos, end);
    if (code <= 0xFFFF) {
      result.push_back(static_cast<char16_t>(code));
    } else if (code <= 0x10FFFF) {
      code -= 0x10000;
      result.push_back(static_cast<char16_t>(0xD800 | (code >> 10)));
      result.push_back(static_cast<char16_t>(0xDC00 | (code & 0x3FF)));
    } else {
      result.push_back(u'\xFFFD');
    }
  }
  return result;
}
