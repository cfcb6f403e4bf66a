// The display's DPI and the scale the dialogs are laid out at. The program
// is system-DPI aware, so both hold for its whole life: they are read once.
#include "platform/display.h"

#include "platform/win32/dialog_layout.h"
#include "platform/win32/win32.h"

int GetDisplayDpi() {
  static const int dpi = [] {
    const HDC screen = ::GetDC(nullptr);
    const int pixels = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr) ::ReleaseDC(nullptr, screen);
    return pixels > 0 ? pixels : kDefaultDpi;
  }();
  return dpi;
}

DisplayScale GetDisplayScale() { return win32::GetDialogLayout().scale; }
