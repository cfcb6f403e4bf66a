// Text labels of a dialog kept whole at the display scale.
//
// The dialog manager scales a label's frame with the dialog units, but a tab
// in its text jumps to a stop of eight average characters of the dialog
// font, and a bitmap font's average character grows faster than its dialog
// units: at 150 % "Version\t:" in the about box needs 68 pixels of a 65-pixel
// frame, and its colon is cut off. A label whose text needs more width than
// its frame is widened as far as that, never over the control beside it.
// At 100 % the templates' labels fit, and none changes.
#pragma once

#include "platform/win32/win32.h"

namespace win32 {

// Plain text statics only (left-aligned, without an object of their own: a
// bound control draws in its own font); after WM_INITDIALOG, when the texts
// are set.
void FitDialogLabels(HWND dialog);

}  // namespace win32
