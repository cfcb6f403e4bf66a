// The font the program's dialogs are laid out in, and the dialogs made in it.
//
// The dialog manager lays a dialog out in dialog units of its font. The
// templates name an 8-point bitmap font, which comes in a few sizes only
// (under Wine: up to the 150 % set), so on a display of a larger scale its
// dialog units stop growing and the whole dialog with them. There the
// dialogs are laid out in the system's scalable dialog face at the same point
// size, as the system serves dialogs that ask for the shell's font; wherever
// the templates' own font grows as far as the scalable face would, it stays.
#pragma once

#include "platform/display.h"

#include "platform/win32/win32.h"

#include <string>

namespace win32 {

// The scalable dialog face, which the system maps to the dialog font of its
// version (a substitute in the registry's FontSubstitutes).
inline constexpr wchar_t kScalableDialogFace[] = L"MS Shell Dlg";

struct DialogLayout {
  DisplayScale scale;       // the scale the dialogs are laid out at
  std::wstring layoutFace;  // the face they are laid out in; empty: the templates' own
  int labelTabChars = 0;    // the labels' tab stops in that face (label_tabs.h); 0: eight
};

// Measured once: the program is system-DPI aware, so it holds for its whole life.
const DialogLayout& GetDialogLayout();

// The dialog of template `templateId`, modeless, in the layout's face (from a
// copy of the template where that is not the template's own); null on failure.
HWND CreateLaidOutDialog(int templateId, HWND owner, DLGPROC proc, LPARAM param);

}  // namespace win32
