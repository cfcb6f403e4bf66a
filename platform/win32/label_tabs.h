// Tab stops of plain labels in a dialog laid out in another face than its
// template's.
//
// A static expands a tab to a stop of eight average characters of its font.
// The templates' labels ("Version\t:" beside its value) are drawn so that
// the stop of their bitmap font falls inside the label's frame; the scalable
// face's average character is wider for its dialog units (under Wine, 13
// pixels against base units of 12 at 200 %, where the bitmap font has 8
// against 9), so its stop would land under the value beside the label and
// hide the colon. In that face the labels draw their text with stops of as
// many of its average characters as reach the stop of the templates' font,
// scaled to the dialog: the same place in dialog units, never before it.
#pragma once

#include "platform/win32/win32.h"

namespace win32 {

// Gives the plain labels of the dialog (left-aligned text statics without an
// object of their own) stops of `tabChars` average characters; after
// WM_INITDIALOG. Nothing for 0.
void SetLabelTabStops(HWND dialog, int tabChars);

// DrawTextA as the label draws its text: with the label's tab stops.
int DrawLabelText(HWND label, HDC dc, const char* text, RECT& rect, UINT format);

}  // namespace win32
