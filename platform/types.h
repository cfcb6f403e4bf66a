// Basic types of the platform layer. Portable code never sees <windows.h>;
// handles are opaque pointers that each backend maps to its own objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 0x00BBGGRR, as the platform stores colours.
using ColorRef = std::uint32_t;

constexpr ColorRef MakeRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return static_cast<ColorRef>(red) | (static_cast<ColorRef>(green) << 8) |
         (static_cast<ColorRef>(blue) << 16);
}

// Opaque handles. The win32 backend casts them to HWND, HICON, ...; the
// portable backend points them at its own records.
struct WindowObject;
struct IconObject;
struct CursorObject;
struct BrushObject;
struct FontObject;
struct DcObject;
struct ImageListObject;
using WindowHandle = WindowObject*;
using IconHandle = IconObject*;
using CursorHandle = CursorObject*;
using BrushHandle = BrushObject*;
using FontHandle = FontObject*;
using DcHandle = DcObject*;
using ImageListHandle = ImageListObject*;

struct CPoint {
  int x = 0;
  int y = 0;
};

struct CRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// Dialog results and the ids the platform gives its standard buttons.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

// Show commands (SW_HIDE, SW_SHOWNORMAL, SW_SHOW).
enum class ShowCommand : int { Hide = 0, ShowNormal = 1, Show = 5 };

// First private window message number (WM_USER).
constexpr unsigned kWmUser = 0x0400;

// Control notification codes used by the framework's dispatch.
constexpr int kBnClicked = 0;           // BN_CLICKED
constexpr int kLvnItemChanging = -100;  // LVN_ITEMCHANGING

// System commands (SC_CLOSE and friends carry ids above 0xF000).
constexpr unsigned kScClose = 0xF060;
