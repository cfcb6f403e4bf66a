// What the screen shows, pixel by pixel: a rectangle of a window as a user
// sees it, and text drawn the same way for comparison.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> colours;  // top row first

  COLORREF At(int x, int y) const {
    return colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)];
  }
};

// A rectangle of the window's client area, copied from the screen.
Pixels CaptureClientRect(HWND window, const RECT& rect);

// Text in one line, black on white, in the font described.
Pixels DrawTextLine(const LOGFONTA& font, const std::string& text);

// The height of the first line of dark text: from the first row with a dark
// pixel to the last one before a row without any.
int FirstLineInkHeight(const Pixels& pixels);

// Whether any pixel is exactly this colour, or close to it.
bool ShowsColour(const Pixels& pixels, COLORREF colour, int tolerance = 0);

// For a failure message: the rectangle on the screen, the window the screen
// shows at its centre, and the commonest colours captured there.
std::string DescribeCapture(HWND window, const RECT& rect, const Pixels& pixels);
