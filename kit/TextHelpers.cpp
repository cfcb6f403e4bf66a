#include "kit/TextHelpers.h"

#include "platform/resources.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

std::string FormatV(const char* format, va_list args) {
  va_list measure;
  va_copy(measure, args);
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length <= 0) return std::string();
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace

std::string LoadStringText(unsigned textId) {
  std::string text;
  if (!LoadResString(textId, text)) text.clear();
  return text;
}

void SetItemTextFormat(const CWindow& dialog, int itemId, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatV(format, args);
  va_end(args);
  dialog.SetDlgItemText(itemId, text);
}

void SetItemTextFromId(const CWindow& dialog, int itemId, unsigned textId, ...) {
  const std::string format = LoadStringText(textId);
  va_list args;
  va_start(args, textId);
  const std::string text = FormatV(format.c_str(), args);
  va_end(args);
  dialog.SetDlgItemText(itemId, text);
}
