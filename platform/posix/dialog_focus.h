// The keyboard focus inside a headless dialog: which item has it, the tab
// order's next item, and losing it to hiding or disabling.
#pragma once

#include "platform/posix/window_record.h"

namespace dialog_focus {

// The dialog that holds the window (the window itself when top-level).
WindowObject* TopLevel(WindowObject* window);

// An item can take the focus: WS_TABSTOP, shown and enabled.
bool CanTakeFocus(const WindowObject* item);

// WM_NEXTDLGCTL 0, 0: from the focused item (or from the start when none has
// it) to the next item that can take the focus, wrapping around.
void MoveToNext(WindowObject* dialog);

// A window that is hidden or disabled gives up the focus (to the dialog).
void Release(WindowObject* window);

// A click gives the focus to the clicked control.
void Give(WindowObject* item);

}  // namespace dialog_focus
