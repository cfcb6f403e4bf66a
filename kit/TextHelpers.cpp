/*
 * Fetches string-table texts and formats them printf-style through FormatTextV before setting the
 * result as a dialog item's text.
 */
#include "kit/TextHelpers.h"

#include "kit/mbstring.h"
#include "platform/resources.h"

#include <cstdarg>

std::string LoadStringText(unsigned textId) {
  std::string text;
  // Clearing makes a failed lookup give "" whatever LoadResString left in text.
  if (!LoadResString(textId, text)) text.clear();
  return text;
}

void SetItemTextFormat(const CWindow& dialog, int itemId, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatTextV(format, args);
  va_end(args);
  dialog.SetDlgItemText(itemId, text);
}

void SetItemTextFromId(const CWindow& dialog, int itemId, unsigned textId, ...) {
  const std::string format = LoadStringText(textId);
  va_list args;
  // The values follow textId, the last named parameter.
  va_start(args, textId);
  const std::string text = FormatTextV(format.c_str(), args);
  va_end(args);
  dialog.SetDlgItemText(itemId, text);
}
