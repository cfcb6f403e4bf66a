// The ANSI code page: lead bytes and conversion to UTF-8.
#include "platform/codepage.h"

#include "platform/win32/win32.h"

#include <climits>

bool IsAnsiLeadByte(unsigned char value) { return ::IsDBCSLeadByte(value) != FALSE; }

// Converts through UTF-16. Empty input, input too long for the int counts, or a failed conversion
// all give an empty string, so "" cannot tell failure from empty text.
std::string AnsiToUtf8(const std::string& ansi) {
  // The conversion functions count in int; the texts converted here are names
  // and values of a firmware package, far below that.
  if (ansi.size() > INT_MAX / 4) return {};
  const std::wstring wide = win32::AnsiToWide(ansi);
  if (wide.empty()) return {};
  const int wideLength = static_cast<int>(wide.size());

  // The first call with no buffer returns the length needed; the second fills a string of exactly
  // that size.
  const int utf8Length =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
  if (utf8Length <= 0) return {};
  std::string utf8(static_cast<std::size_t>(utf8Length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, utf8.data(), utf8Length, nullptr,
                        nullptr);
  return utf8;
}

// Empty text is valid and gives "". nullopt when the input is not valid UTF-8
// (MB_ERR_INVALID_CHARS) or when any character has no exact ANSI form: WC_NO_BEST_FIT_CHARS
// refuses look-alike substitutes and usedDefault reports a default-character replacement.
std::optional<std::string> Utf8ToAnsi(const std::string& utf8) {
  if (utf8.empty()) return std::string();
  if (utf8.size() > INT_MAX / 4) return std::nullopt;
  const int length = static_cast<int>(utf8.size());
  const int wideLength =
      ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
  if (wideLength <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide.data(),
                        wideLength);
  BOOL usedDefault = FALSE;
  const int ansiLength = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                                               wideLength, nullptr, 0, nullptr, &usedDefault);
  if (ansiLength <= 0 || usedDefault) return std::nullopt;
  std::string ansi(static_cast<std::size_t>(ansiLength), '\0');
  ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, ansi.data(),
                        ansiLength, nullptr, &usedDefault);
  // Checked again because the filling call reports its own replacements.
  if (usedDefault) return std::nullopt;
  return ansi;
}
