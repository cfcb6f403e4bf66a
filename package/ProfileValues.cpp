#include "package/ProfileValues.h"

#include "kit/mbstring.h"

#include <cstdint>
#include <limits>

namespace {

// The C library's blank class in the "C" locale.
bool IsCBlank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

int DigitValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'Z') return ch - 'A' + 10;
  return 99;
}

// The part that strtoul and strtol share: blanks, sign, the "0x" prefix of
// base 16, then digits. The magnitude saturates one above the 32-bit range
// so that callers can tell an overflow.
struct Scanned {
  bool negative = false;
  std::uint64_t magnitude = 0;
};

Scanned Scan(const char* text, int base) {
  Scanned scanned;
  while (IsCBlank(*text)) ++text;
  if (*text == '-' || *text == '+') scanned.negative = *text++ == '-';
  if (base == 16 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text += 2;
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 32;
  for (; DigitValue(*text) < base; ++text) {
    const auto digit = static_cast<std::uint64_t>(DigitValue(*text));
    scanned.magnitude = scanned.magnitude * static_cast<std::uint64_t>(base) + digit;
    if (scanned.magnitude > kLimit) scanned.magnitude = kLimit;
  }
  return scanned;
}

// strtoul(text, nullptr, 16) of the platform's C library (32-bit unsigned
// long): a sign negates modulo 2^32; a magnitude beyond 32 bits gives the
// largest value, or 1 when negative.
std::uint32_t HexToUnsigned(const char* text) {
  const Scanned scanned = Scan(text, 16);
  if (scanned.magnitude > std::numeric_limits<std::uint32_t>::max())
    return scanned.negative ? 1u : std::numeric_limits<std::uint32_t>::max();
  const auto value = static_cast<std::uint32_t>(scanned.magnitude);
  return scanned.negative ? 0u - value : value;
}

// strtol(text, nullptr, 10) with the platform's 32-bit long: an overflow
// gives the largest or smallest value.
int DecimalToInt(const char* text) {
  const Scanned scanned = Scan(text, 10);
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
  if (scanned.negative) {
    if (scanned.magnitude > kMax) return std::numeric_limits<int>::min();
    return -static_cast<int>(scanned.magnitude);
  }
  if (scanned.magnitude > kMax) return std::numeric_limits<int>::max();
  return static_cast<int>(scanned.magnitude);
}

}  // namespace

int ParseNumber(std::string item) {
  // Nothing is trimmed first: " 0x1F" is decimal and stops at the 'x'.
  const bool hex = item.size() >= 2 && item[0] == '0' && (item[1] == 'x' || item[1] == 'X');
  if (hex) return static_cast<int>(HexToUnsigned(item.c_str() + 2));
  return DecimalToInt(item.c_str());
}

std::string TakeListItem(std::string& rest) {
  const std::string::size_type comma = MbFindFirst(rest, ',');
  if (comma == std::string::npos) return std::string();
  std::string item = rest.substr(0, comma);
  rest.erase(0, comma + 1);
  return item;
}

void NormalizePath(std::string& path) { ReplaceAll(path, ".\\", "\\"); }

void TrimTrailingBlanks(std::string& text) {
  std::string::size_type end = text.size();
  while (end > 0 && IsCBlank(text[end - 1])) --end;
  text.erase(end);
}

