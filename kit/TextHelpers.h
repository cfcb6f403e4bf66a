// Putting texts from the string table, or formatted texts, into dialog items.
#pragma once

#include "platform/window.h"

#include <string>

// The string-table text, or "" when the table lacks the id.
std::string LoadStringText(unsigned textId);

// Formats format printf-style with the values and sets the result as the text
// of the dialog's item; the result is not formatted again.
void SetItemTextFormat(const CWindow& dialog, int itemId, const char* format, ...);

// Like SetItemTextFormat, with the string-table text of textId as format
// (an empty format when the table lacks it).
void SetItemTextFromId(const CWindow& dialog, int itemId, unsigned textId, ...);
