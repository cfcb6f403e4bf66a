// The pictures of a dialog (static controls showing a bitmap of the
// resources) fitted to their frames at the display's scale.
//
// The dialog manager lays a template out in dialog units, so every frame
// grows with the dialog font; a picture control, though, shows its bitmap at
// the bitmap's own size and resizes itself to it. At any scale above 100 %
// the picture would leave a band of its frame empty. So when a dialog is
// created, each picture gets its bitmap drawn for the frame's exact size (see
// platform/artwork.h) and the control the frame's size. The dialog owns those
// bitmaps until its window is gone.
#pragma once

#include "platform/win32/win32.h"

namespace win32 {

// Fits the pictures of the dialog made from the template (at WM_INITDIALOG).
void FitDialogPictures(HWND dialog, int templateId);
// Frees the bitmaps fitted for the dialog, once its controls are gone (at
// WM_NCDESTROY).
void ReleaseDialogPictures(HWND dialog);

}  // namespace win32
