// The display scale the program draws at.
//
// Tolvane is system-DPI aware (res/Tolvane.manifest): it draws for the one
// DPI the system had when the user logged on, on every monitor. The platform
// lays the dialogs out from their templates by itself: dialog units follow
// the dialog font, which it makes for that DPI. What the program sizes in
// pixels the platform does not scale: a font height, the images of an image
// list, a list column, a picture. Those sizes are designed for 100 % (96 DPI)
// and the framework and the kit scale them with ScaleForDisplay, a deliberate
// adaptation to the display scale that the design leaves out.
//
// The scale is the one the dialogs are actually laid out at: the DPI's, or
// less where the dialog font does not grow as far, so that what is sized in
// pixels always fits the frames the dialog units give it. The templates'
// 8-point bitmap font "MS Sans Serif" stops at about 150 % under Wine; on a
// display of a larger scale the Win32 backend lays the dialogs out in the
// system's scalable dialog face instead (platform/win32/dialog_layout.h),
// which grows with the DPI: 200 % at 192 DPI.
#pragma once

constexpr int kDefaultDpi = 96;  // 100 %

// The display's DPI (LOGPIXELSY of the screen): 96, 120, 144, 192, ...
int GetDisplayDpi();

// The scale the program's dialogs are laid out at, as a fraction of 100 %:
// the smallest of the DPI's scale and the growth of the base units of the
// font they are laid out in, across and along, from those of an 8-point
// dialog font at 100 % (6 x 13, which the artwork's sizes assume); a
// scalable face whose base units are the DPI's to the pixel counts as grown
// to the DPI's scale.
struct DisplayScale {
  int numerator = 1;
  int denominator = 1;
};
DisplayScale GetDisplayScale();

// A length designed in pixels at 100 %, at the display scale, to the nearest
// pixel; halves go down, so that a text never outgrows a frame that grew by
// the same factor.
int ScaleForDisplay(int pixels);

// value * numerator / denominator, rounded half away from zero as MulDiv
// does; 0 for a denominator of 0.
int MulDivRounded(int value, int numerator, int denominator);

// The smaller of two scales.
DisplayScale SmallerScale(DisplayScale a, DisplayScale b);
