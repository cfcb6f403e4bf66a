// The crash line, put together in a fixed buffer: a crash handler may run
// while the heap is broken or locked, so it allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>

class CCrashText {
 public:
  CCrashText& Add(const char* text) {
    while (*text != '\0' && m_size + 1 < sizeof(m_text)) m_text[m_size++] = *text++;
    m_text[m_size] = '\0';
    return *this;
  }
  CCrashText& AddHex(std::uint64_t value, int digits) {
    char hex[17] = {};
    for (int i = digits - 1; i >= 0; --i) {
      hex[i] = "0123456789ABCDEF"[value & 0xF];
      value >>= 4;
    }
    return Add("0x").Add(hex);
  }
  CCrashText& AddNumber(unsigned value) {
    char digits[12] = {};
    int at = 10;
    do {
      digits[at--] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0 && at >= 0);
    return Add(digits + at + 1);
  }
  // The whole line for a cause, with the program's line end.
  CCrashText& Line(const char* cause, const char* lineEnd);
  // The cause when std::terminate ends the program: the exception in flight,
  // if any, named by its message.
  static CCrashText UnhandledErrorCause();

  const char* Data() const { return m_text; }
  std::size_t Size() const { return m_size; }

 private:
  char m_text[512] = {};
  std::size_t m_size = 0;
};
