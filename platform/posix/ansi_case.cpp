/*
 * Lower-cases code page 1252 bytes by fixed offsets and compares two strings through that mapping,
 * byte by byte. When one string is a prefix of the other, the shorter one sorts first.
 */
#include "platform/posix/ansi_case.h"

unsigned char AnsiToLower(unsigned char ch) {
  if (ch >= 'A' && ch <= 'Z') return static_cast<unsigned char>(ch + 0x20);
  if (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7) return static_cast<unsigned char>(ch + 0x20);
  switch (ch) {
    case 0x8A:  // S caron
    case 0x8C:  // OE
    case 0x8E:  // Z caron
      // The caron and ligature capitals sit 0x10 below their small forms, so 0x8A becomes 0x9A.
      return static_cast<unsigned char>(ch + 0x10);
    case 0x9F:  // Y diaeresis
      return 0xFF;
    default:
      return ch;
  }
}

int AnsiCompareNoCase(const std::string& a, const std::string& b) {
  const std::string::size_type common = a.size() < b.size() ? a.size() : b.size();
  for (std::string::size_type i = 0; i < common; ++i) {
    const int left = AnsiToLower(static_cast<unsigned char>(a[i]));
    const int right = AnsiToLower(static_cast<unsigned char>(b[i]));
    // The result is the difference of the lowered bytes, so only its sign is meaningful. For
    // example, 'a' against 'B' gives 0x61 - 0x62 = -1.
    if (left != right) return left - right;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}
