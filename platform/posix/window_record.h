// What the portable backend's opaque handles point at. A headless window is
// its state only: nothing is drawn, but every call that would change what the
// user sees changes a field here, so that tests can read it back.
#pragma once

#include "platform/gdi.h"
#include "platform/types.h"

#include <cstdint>
#include <string>
#include <vector>

class CWnd;

// Window styles the backend interprets (WS_*, BS_*, SS_*, LVS_*).
namespace wstyle {
constexpr std::uint32_t kVisible = 0x10000000;
constexpr std::uint32_t kDisabled = 0x08000000;
constexpr std::uint32_t kMinimize = 0x20000000;
constexpr std::uint32_t kSysMenu = 0x00080000;
constexpr std::uint32_t kTabStop = 0x00010000;
constexpr std::uint32_t kButtonTypeMask = 0x0000000F;
constexpr std::uint32_t kBsCheckBox = 0x2;
constexpr std::uint32_t kBsAutoCheckBox = 0x3;
constexpr std::uint32_t kBsRadioButton = 0x4;
constexpr std::uint32_t kBs3State = 0x5;
constexpr std::uint32_t kBsAuto3State = 0x6;
constexpr std::uint32_t kBsAutoRadioButton = 0x9;
constexpr std::uint32_t kStaticTypeMask = 0x0000001F;
constexpr std::uint32_t kSsBitmap = 0x0000000E;
constexpr std::uint32_t kLvsSortAscending = 0x0010;
constexpr std::uint32_t kLvsSortDescending = 0x0020;
}  // namespace wstyle

// One row of a list view (text and small-image index only).
struct ListRow {
  std::string text;
  int image = 0;
  bool selected = false;
};

// A list view call that changes rows or their painting, in call order.
struct ListOp {
  enum class Kind { Insert, Delete, Update, SetRedraw };
  Kind kind = Kind::Insert;
  int index = -1;  // the row (Insert: where it landed); SetRedraw: -1
  std::string text;
  int image = 0;
  bool redraw = true;  // SetRedraw's argument; else whether redrawing was on
};

struct MenuEntry {
  bool separator = false;
  unsigned id = 0;
  std::string text;
};

// What a paint of the window did, in order.
struct PaintEvent {
  enum class Kind { BeginPaint, IconEraseBkgnd, DrawIcon, EndPaint, DefaultPaint };
  Kind kind = Kind::BeginPaint;
  DcHandle dc = nullptr;
  int x = 0;
  int y = 0;
  IconHandle icon = nullptr;
};

struct WindowObject {
  WindowObject* parent = nullptr;
  std::vector<WindowObject*> children;  // template order, which is the tab and z order
  int id = 0;
  std::string className;    // "#32770" for dialogs, "Button", "Static", "SysListView32", ...
  std::uint32_t style = 0;  // WS_VISIBLE and WS_DISABLED live here, as on the platform
  std::uint32_t exStyle = 0;
  std::string text;
  CRect rect;  // pixels, relative to the parent's client area
  int check = 0;
  int bitmapId = -1;   // a picture static's bitmap (the version shown)
  int imageWidth = 0;  // the size of the picture's image
  int imageHeight = 0;
  bool imageScaled = false;       // drawn by scaling the version shown
  CWnd* object = nullptr;         // the bound object (dialog or subclassed control)
  WindowObject* owner = nullptr;  // a dialog's owner window
  int focusId = 0;                // a dialog's focused control (0: none)

  // List view.
  std::vector<ListRow> rows;
  std::vector<int> columnWidths;
  ColorRef bkColor = 0xFFFFFFFF;  // CLR_NONE until set
  ColorRef textBkColor = 0xFFFFFFFF;
  ImageListHandle smallImageList = nullptr;
  std::vector<ListOp> listLog;

  // Any window.
  bool redraw = true;      // WM_SETREDRAW state
  int redrawRequests = 0;  // RedrawNow calls
  IconHandle bigIcon = nullptr;
  std::vector<MenuEntry> systemMenu;  // entries the program appended
  std::vector<PaintEvent> paintLog;

  bool IsVisibleStyle() const { return (style & wstyle::kVisible) != 0; }
  bool IsEnabledStyle() const { return (style & wstyle::kDisabled) == 0; }
  bool IsIconicStyle() const { return (style & wstyle::kMinimize) != 0; }
};

struct IconObject {
  int resourceId = 0;
};

struct CursorObject {
  int resourceId = 0;     // 0 for the system's cursors
  const char* name = "";  // "arrow", "wait" or "resource"
  int size = 0;           // a resource cursor: the size of the image taken
};

struct BrushObject {
  ColorRef color = 0;
};

struct FontObject {
  LogFont desc;
};

// A device context of a paint or a colour request.
struct DcObject {
  WindowObject* window = nullptr;
  FontHandle font = nullptr;
  ColorRef textColor = 0x000000;
  bool transparent = false;  // background mode TRANSPARENT (else OPAQUE)
};

struct ImageListObject {
  int bitmapId = 0;  // the version of the strip the images come from
  int cx = 0;
  int cy = 0;
  int count = 0;
  int grow = 0;
  ColorRef mask = 0;
  bool scaled = false;  // drawn by scaling that version
};
