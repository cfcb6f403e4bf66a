/*
 * Captures what the screen shows inside a window's client rectangle and draws reference text into
 * offscreen 32-bit bitmaps, returning both as Pixels of COLORREF values, top row first. Canvas
 * owns the DIB section and memory DC behind each capture or drawing, and its Read converts the raw
 * words after flushing GDI. FirstLineInkHeight and ShowsColour measure these pixel sets, so a test
 * can compare captured text with text drawn by DrawTextLine in the same font. DescribeCapture
 * builds a failure message from the same rectangle mapping that the capture uses.
 */
#include "tests/e2e/ScreenPixels.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

namespace {

// A 32-bit top-down DIB section selected into a memory DC, for the life of
// the object.
class Canvas {
 public:
  // A negative height makes the DIB top-down, so word 0 of m_bits is the top-left pixel, in the
  // row order Pixels expects.
  Canvas(int width, int height) : m_width(width), m_height(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    m_dc = CreateCompatibleDC(nullptr);
    m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
    // m_previous stays null when either object failed, which is what Valid tests, and the
    // destructor then skips the reselect.
    if (m_dc != nullptr && m_bitmap != nullptr) m_previous = SelectObject(m_dc, m_bitmap);
  }
  ~Canvas() {
    // The bitmap is deselected before it is deleted, because GDI does not delete an object that is
    // still selected into a DC.
    if (m_previous != nullptr) SelectObject(m_dc, m_previous);
    if (m_bitmap != nullptr) DeleteObject(m_bitmap);
    if (m_dc != nullptr) DeleteDC(m_dc);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC Dc() const { return m_dc; }
  bool Valid() const { return m_previous != nullptr && m_bits != nullptr; }

  Pixels Read() const {
    Pixels pixels;
    if (!Valid()) return pixels;
    // Drawing into the DC may still be queued, so flushing makes m_bits reflect every finished GDI
    // call before the words are read.
    GdiFlush();
    pixels.width = m_width;
    pixels.height = m_height;
    const auto* bits = static_cast<const DWORD*>(m_bits);
    const std::size_t count =
        static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
    // RGB rebuilds each word in COLORREF's 0x00BBGGRR order; for example, the word 0x00FF8000
    // becomes RGB(255, 128, 0), which is stored as 0x000080FF.
    pixels.colours.reserve(count);
    for (std::size_t i = 0; i < count; ++i)  // 0x00RRGGBB words
      pixels.colours.push_back(RGB((bits[i] >> 16) & 0xFF, (bits[i] >> 8) & 0xFF, bits[i] & 0xFF));
    return pixels;
  }

 private:
  int m_width;
  int m_height;
  HDC m_dc = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_previous = nullptr;
  void* m_bits = nullptr;
};

// A pixel counts as ink when its channel sum is below 288, an average under 96. Pure black passes,
// but a mid grey of 128 per channel (sum 384) does not.
bool Dark(COLORREF colour) {
  return GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < 3 * 96;
}

bool RowHasInk(const Pixels& pixels, int y) {
  for (int x = 0; x < pixels.width; ++x)
    if (Dark(pixels.At(x, y))) return true;
  return false;
}

}  // namespace

// MapWindowPoints turns the two client-area corners of rect into screen coordinates, as BitBlt
// from the screen DC needs. An empty or inverted rectangle yields empty Pixels.
Pixels CaptureClientRect(HWND window, const RECT& rect) {
  RECT onScreen = rect;
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&onScreen), 2);
  const int width = onScreen.right - onScreen.left;
  const int height = onScreen.bottom - onScreen.top;
  if (width <= 0 || height <= 0) return {};
  Canvas canvas(width, height);
  const HDC screen = GetDC(nullptr);
  const bool copied = canvas.Valid() && screen != nullptr &&
                      BitBlt(canvas.Dc(), 0, 0, width, height, screen, onScreen.left, onScreen.top,
                             SRCCOPY) != FALSE;
  // The screen DC is released whether or not the copy worked, and a failed copy yields empty
  // Pixels rather than the canvas contents.
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return copied ? canvas.Read() : Pixels{};
}

Pixels DrawTextLine(const LOGFONTA& font, const std::string& text) {
  const HFONT made = CreateFontIndirectA(&font);
  if (made == nullptr) return {};
  // The canvas is larger than the text: four times the font height plus 8, whatever the sign of
  // lfHeight, and that many pixels wide per character. For example, lfHeight -12 gives a height of
  // 56 and, for 10 characters, a width of 560.
  const int height = 4 * (font.lfHeight < 0 ? -font.lfHeight : font.lfHeight) + 8;
  const int width = static_cast<int>(text.size()) * height;
  Canvas canvas(width, height);
  if (!canvas.Valid()) {
    DeleteObject(made);
    return {};
  }
  const RECT all{0, 0, width, height};
  // A white background comes first and then black transparent text at (4, 4), so Dark picks out
  // only the glyphs. The font is deselected before it is deleted.
  FillRect(canvas.Dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const HGDIOBJ previous = SelectObject(canvas.Dc(), made);
  SetTextColor(canvas.Dc(), RGB(0, 0, 0));
  SetBkMode(canvas.Dc(), TRANSPARENT);
  TextOutA(canvas.Dc(), 4, 4, text.c_str(), static_cast<int>(text.size()));
  SelectObject(canvas.Dc(), previous);
  DeleteObject(made);
  return canvas.Read();
}

// Blank rows above the text are skipped, then rows with ink are counted up to the first blank row.
// No ink at all, or empty Pixels, yields 0.
int FirstLineInkHeight(const Pixels& pixels) {
  int top = 0;
  while (top < pixels.height && !RowHasInk(pixels, top)) ++top;
  int bottom = top;
  while (bottom < pixels.height && RowHasInk(pixels, bottom)) ++bottom;
  return bottom - top;
}

// Each channel may differ by at most tolerance, checked independently; with the default of 0, only
// an exact match counts.
bool ShowsColour(const Pixels& pixels, COLORREF colour, int tolerance) {
  for (const COLORREF c : pixels.colours) {
    if (std::abs(GetRValue(c) - GetRValue(colour)) <= tolerance &&
        std::abs(GetGValue(c) - GetGValue(colour)) <= tolerance &&
        std::abs(GetBValue(c) - GetBValue(colour)) <= tolerance)
      return true;
  }
  return false;
}

std::string DescribeCapture(HWND window, const RECT& rect, const Pixels& pixels) {
  RECT onScreen = rect;
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&onScreen), 2);
  const POINT centre{(onScreen.left + onScreen.right) / 2, (onScreen.top + onScreen.bottom) / 2};
  const HWND shown = WindowFromPoint(centre);
  // Comparing root ancestors tells whether the window on top at the centre belongs to the captured
  // window, or whether another window covers it.
  const bool same = shown != nullptr && GetAncestor(shown, GA_ROOT) == GetAncestor(window, GA_ROOT);
  char classOfShown[64] = "";
  if (shown != nullptr) GetClassNameA(shown, classOfShown, sizeof(classOfShown));
  // Colours are tallied and then sorted by count, descending through reverse iterators, with ties
  // going to the higher COLORREF. The first five are appended as RRGGBB hex together with their
  // counts.
  std::map<COLORREF, int> counts;
  for (const COLORREF c : pixels.colours) ++counts[c];
  std::vector<std::pair<int, COLORREF>> commonest;
  for (const auto& [colour, count] : counts) commonest.emplace_back(count, colour);
  std::sort(commonest.rbegin(), commonest.rend());
  char line[160];
  std::snprintf(line, sizeof(line),
                "(%ld, %ld)-(%ld, %ld) on the screen; there: %s%s; colours:", onScreen.left,
                onScreen.top, onScreen.right, onScreen.bottom,
                same ? "a control of the same window, " : "another window, ", classOfShown);
  std::string text = line;
  for (std::size_t i = 0; i < commonest.size() && i < 5; ++i) {
    const COLORREF c = commonest[i].second;
    std::snprintf(line, sizeof(line), " %02X%02X%02X x %d", GetRValue(c), GetGValue(c),
                  GetBValue(c), commonest[i].first);
    text += line;
  }
  return text;
}
