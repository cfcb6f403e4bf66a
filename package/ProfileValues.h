// Values inside description-file texts: numbers of comma lists, paths in the
// update tool's tree. The key readers themselves are members of CBifSection.
#pragma once

#include <string>

// One number of a comma list: hexadecimal after a leading "0x" (either case),
// otherwise decimal with optional leading blanks and sign. An item without
// digits, the empty item included, gives 0.
int ParseNumber(std::string item);

// Cuts the next item from the front of a comma list: the text before the
// first ',' (item and comma leave rest). With no ',' left, the item is empty
// and rest stays as it is, so the last item is always the whole remainder.
std::string TakeListItem(std::string& rest);

// Replaces every ".\" by "\" in one pass from the left.
void NormalizePath(std::string& path);

// Removes the trailing run of blanks (space, tab, line feed, vertical tab,
// form feed, carriage return).
void TrimTrailingBlanks(std::string& text);
