/*
 * Byte-string helpers for ANSI text. The searches and RemoveChar walk characters through
 * ForEachCharStart, which steps over the trail byte after each lead byte so that a trail byte is
 * never matched alone; ReplaceAll and the ASCII case, hex and path-character helpers work byte by
 * byte. FormatText wraps FormatTextV, which measures the output before writing it, and FileNameOf
 * builds on MbFindLast.
 */
#include "kit/mbstring.h"

#include "platform/codepage.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

// Calls visit(position) for every character start, stopping when it returns false.
template <typename Visit>
void ForEachCharStart(const std::string& text, Visit visit) {
  for (std::string::size_type i = 0; i < text.size(); ++i) {
    if (!visit(i)) return;
    // A lead byte in the last position has no trail and is visited alone. Example: with lead byte
    // L, in "L\a" the backslash is skipped as trail and the next visit is position 2.
    if (IsAnsiLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ++i;
  }
}

}  // namespace

std::string::size_type MbFindFirst(const std::string& text, char ch) {
  std::string::size_type found = std::string::npos;
  ForEachCharStart(text, [&](std::string::size_type i) {
    // Returning false ends the walk at the first match.
    if (text[i] != ch) return true;
    found = i;
    return false;
  });
  return found;
}

std::string::size_type MbFindLast(const std::string& text, char ch) {
  std::string::size_type found = std::string::npos;
  ForEachCharStart(text, [&](std::string::size_type i) {
    // The walk runs to the end, so the last match wins.
    if (text[i] == ch) found = i;
    return true;
  });
  return found;
}

int ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // An empty from would match everywhere without advancing, so nothing is replaced.
  if (from.empty()) return 0;
  int count = 0;
  std::string result;
  std::string::size_type pos = 0;
  for (;;) {
    const std::string::size_type hit = text.find(from, pos);
    if (hit == std::string::npos) break;
    result.append(text, pos, hit - pos);
    result += to;
    // Resuming after the hit keeps matches apart: "aaa" with from "aa" and to "b" gives "ba" and
    // 1.
    pos = hit + from.size();
    ++count;
  }
  if (count == 0) return 0;
  result.append(text, pos, std::string::npos);
  text.swap(result);
  return count;
}

int RemoveChar(std::string& text, char ch) {
  const std::string::size_type before = text.size();
  std::string kept;
  kept.reserve(before);
  ForEachCharStart(text, [&](std::string::size_type i) {
    // A lead byte and its trail are kept together even when the lead equals ch, so the count
    // returned is only the single-byte ch removed.
    const bool lead = IsAnsiLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
    if (lead)
      kept.append(text, i, 2);
    else if (text[i] != ch)
      kept.push_back(text[i]);
    return true;
  });
  text.swap(kept);
  return static_cast<int>(before - text.size());
}

std::string MakeUpperAnsi(std::string text) {
  std::string::size_type i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Both bytes of a double-byte character stay as they are.
    if (IsAnsiLeadByte(byte) && i + 1 < text.size()) {
      i += 2;
      continue;
    }
    // Code page 1252: a-z, and the accented lower-case letters 0xE0-0xFE but 0xF7;
    // 0x9A, 0x9C, 0x9E and 0xFF have upper-case forms elsewhere in the page.
    if (byte >= 'a' && byte <= 'z')
      text[i] = static_cast<char>(byte - 0x20);
    else if (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7)
      text[i] = static_cast<char>(byte - 0x20);
    else if (byte == 0x9A || byte == 0x9C || byte == 0x9E)
      text[i] = static_cast<char>(byte - 0x10);
    else if (byte == 0xFF)
      text[i] = static_cast<char>(0x9F);
    ++i;
  }
  return text;
}

std::string FormatTextV(const char* format, va_list args) {
  va_list measure;
  // vsnprintf uses up the va_list it gets, so measuring takes a copy and args is still whole for
  // the writing call.
  va_copy(measure, args);
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  // A formatting error (negative) and an empty output both give "".
  if (length <= 0) return std::string();
  // One byte more for the terminator vsnprintf writes; the string returned takes just length
  // bytes.
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

std::string FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string result = FormatTextV(format, args);
  va_end(args);
  return result;
}

std::string FileNameOf(const std::string& path) {
  const std::string::size_type slash = MbFindLast(path, '\\');
  // Example: "C:\dir\a.hex" gives "a.hex"; a path ending in a backslash gives "".
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string AsciiUpper(std::string text) {
  for (char& ch : text)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return text;
}

int LowerHexDigitValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

char AsciiLowerChar(char ch) {
  return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

std::string AsciiLower(std::string text) {
  for (char& ch : text) ch = AsciiLowerChar(ch);
  return text;
}

bool EqualsAsciiNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLowerChar(a[i]) != AsciiLowerChar(b[i])) return false;
  }
  return true;
}

char FoldPathChar(char ch) { return ch == '/' ? '\\' : AsciiLowerChar(ch); }
