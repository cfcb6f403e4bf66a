// The test side of the portable backend's headless windows: read what a
// dialog shows, drive it as a user would, and look at what the program asked
// of the shell, the message boxes and the clock. Only native tests include
// this header (tests/native/*_headless_test.cpp); the program never does.
//
// Rules:
// - A user's action reaches a control only when the platform would let it:
//   the control and its dialog are shown and enabled (a modal dialog disables
//   its owner, so the wizard ignores clicks while its about box is open).
// - Handlers run exactly as in a message; Default() inside them gives the
//   platform's default handling (kScClose: the dialog's cancel command).
// - DoModal builds the dialog from its template, runs OnInitDialog, shows
//   the dialog, then calls the modal driver (SetModalDriver) with it. When
//   there is no driver, or it returns before EndDialog, the dialog ends with
//   kIdCancel without any handler. Then the virtual DestroyWindow runs once.
// - Sizes: dialog units become pixels with the base units of 8-point
//   "MS Sans Serif" (6 x 13 at 96 DPI): x * 6 / 4, y * 13 / 8, rounded as
//   MulDiv does. At another display DPI (SetDisplayDpi) the base units are
//   6 and 13 scaled to it (8 x 16 at 120, 9 x 20 at 144), as a TrueType
//   dialog font grows; the display scale (platform/display.h) is then the
//   smallest of the DPI's and the base units' growth (16/13 at 120 DPI).
//   A minimised window's client area is empty (0 x 0), as the platform
//   reports it for a minimised top-level window. Texts are not measured, so
//   labels keep their frames (the Win32 backend widens a plain label whose
//   text needs more than its frame, platform/win32/dialog_labels.h).
// - Pictures: a picture item gets its bitmap drawn for its frame (the
//   template's rectangle in pixels), from the nearest version of the bitmap
//   (platform/artwork.h); the record keeps the version's id, the image's
//   size and whether it was scaled. Image lists and cursors likewise take the
//   version drawn for the display's scale.
// - Colours: GetSysColor gives the classic scheme (window text 0x000000,
//   button face 0xC0C0C0). The default GUI font is "MS Shell Dlg", 400,
//   -11 at 100 % and at the display scale otherwise (-16 at 150 %). A
//   resource cursor is taken at 32 pixels grown with the DPI.
#pragma once

#include "platform/gdi.h"
#include "platform/posix/window_record.h"
#include "platform/types.h"
#include "platform/window.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace headless {

// Back to the start state: empty logs, an empty registry, the default
// special folders, real sleeps, no launching (after waiting for the
// processes started so far), no modal driver, the arrow cursor, 96 DPI.
// Live windows, fonts and brushes are left alone.
void Reset();

// The DPI that GetDisplayDpi reports (96 until set; 144 is 150 %). Dialogs,
// fonts, image lists and cursors made afterwards are made for it.
void SetDisplayDpi(int dpi);

// ---- Dialogs

using ModalDriver = std::function<void(CDialog&)>;
// Runs inside every DoModal (nested ones too: check GetTemplateId()).
void SetModalDriver(ModalDriver driver);

// Builds the dialog and runs OnInitDialog without a modal loop; false when
// the template is missing or the dialog has a window already. End it with a
// user action (or EndDialog), then Destroy it, as DoModal would.
bool CreateDialog(CDialog& dlg);
// The virtual DestroyWindow, as the end of DoModal calls it.
bool Destroy(CDialog& dlg);
bool IsEnded(const CDialog& dlg);
int ModalResult(const CDialog& dlg);  // -1 until EndDialog
std::size_t LiveWindowCount();

// ---- Reading what a window shows

// The window's own record (null when it has no live window).
const WindowObject* WindowRecord(const CWindow& wnd);
// The dialog's item with that id (null when there is none).
const WindowObject* FindWindowRecord(const CWindow& dlg, int id);

// Accessors by item id; an item that does not exist reads as empty, hidden,
// disabled, unchecked, style 0, no rows, column width -1.
std::string Text(const CWindow& dlg, int id);
bool IsVisible(const CWindow& dlg, int id);  // the item's own WS_VISIBLE
bool IsShown(const CWindow& dlg, int id);    // IsWindowVisible: the dialog too
bool IsEnabled(const CWindow& dlg, int id);
int Check(const CWindow& dlg, int id);
std::uint32_t Style(const CWindow& dlg, int id);
std::vector<ListRow> Rows(const CWindow& dlg, int id);
std::vector<std::string> RowTexts(const CWindow& dlg, int id);
int ColumnWidth(const CWindow& dlg, int id, int column = 0);
ColorRef BkColor(const CWindow& dlg, int id);
ColorRef TextBkColor(const CWindow& dlg, int id);
std::vector<ListOp> ListLog(const CWindow& dlg, int id);
int FocusId(const CWindow& dlg);  // 0 when no item has the focus
std::vector<MenuEntry> SystemMenu(const CWindow& wnd);
std::vector<PaintEvent> PaintLog(const CWindow& wnd);

// ---- Driving a dialog as a user

// A click on a button: when it is shown and enabled, an automatic check box
// or radio button changes its check, the button takes the focus and the
// dialog gets BN_CLICKED (OnCommand). False when the click could not happen.
bool Click(CDialog& dlg, int id);
// Esc: IDCANCEL through OnCommand, when the dialog is shown and enabled.
bool PressEscape(CDialog& dlg);
// WM_SYSCOMMAND through OnSysCommand (default handling: kScClose closes,
// SC_MINIMIZE minimises, SC_RESTORE restores).
void SendSysCommand(CDialog& dlg, unsigned id, std::intptr_t lParam = 0);
// Chooses an entry of the system menu that the program appended; false when
// there is none with that id.
bool ChooseSystemMenuEntry(CDialog& dlg, unsigned id);

struct MessageResult {
  bool handled = false;
  std::intptr_t result = 0;
};
// WM_NOTIFY from item id with the code (OnNotify).
MessageResult SendNotify(CDialog& dlg, int id, int code);
// A click on a list row: LVN_ITEMCHANGING first; unless refused (handled
// with a result other than 0) the row becomes the selected one. True when
// it was selected.
bool ClickListRow(CDialog& dlg, int id, int row);
// Any other message (OnMessage).
MessageResult SendMessage(CDialog& dlg, unsigned message, std::uintptr_t wParam,
                          std::intptr_t lParam);
// Minimise (IsIconic true) and restore, without a system command.
void Minimize(CDialog& dlg);
void Restore(CDialog& dlg);
// WM_PAINT (OnPaint); what it did is in PaintLog.
void Paint(CDialog& dlg);
IconHandle QueryDragIcon(CDialog& dlg);  // WM_QUERYDRAGICON

// The parent's colour request reflected to a control, with a fresh device
// context: the brush returned (null when the control left it to the
// platform) and what the control did to the context.
struct CtlColorResult {
  BrushHandle brush = nullptr;
  FontHandle font = nullptr;
  ColorRef textColor = 0x000000;
  bool transparent = false;
};
CtlColorResult ReflectCtlColor(CWnd& control, CtlColorKind kind);

// The left mouse button pressed over a control. A static without SS_NOTIFY
// lets the mouse through to the dialog, so only a shown and enabled control
// that is not such a static gets OnLButtonDown. True when it got it.
bool MouseDown(CWnd& control, CPoint point = {});
// The mouse moved over a control (WM_SETCURSOR, same reach as MouseDown).
struct SetCursorResult {
  bool reached = false;           // the control got OnSetCursor
  bool handled = false;           // it set the cursor itself
  CursorHandle cursor = nullptr;  // the cursor afterwards
};
SetCursorResult SetCursorOver(CWnd& control);

// ---- Message boxes, the shell and the clock

struct MessageBoxRecord {
  int stringId = 0;  // 0 for the shell's own error box
  std::string text;
  std::string caption;
  unsigned type = 0;  // AfxMessageBox: MB_OK | MB_ICONEXCLAMATION = 0x30
};
// AfxMessageBox records the box and answers kIdOk. A failed ShellCopy that
// is not silent records the shell's error box: caption "Error Copying File
// or Folder", text "Cannot copy <name>: <reason>", type MB_ICONERROR (0x10).
const std::vector<MessageBoxRecord>& MessageBoxes();
void ClearMessageBoxes();

struct ShellOpenRecord {
  std::string target;
  ShowCommand show = ShowCommand::Hide;
  bool succeeded = false;
  int pid = 0;  // the started process, when launching is on
};
const std::vector<ShellOpenRecord>& ShellOpens();
void ClearShellOpens();
// Off (the default): ShellOpen only records, and succeeds for a URL or an
// existing path. On: an existing file is started with posix_spawn.
void SetLaunchProcesses(bool launch);
// Waits for every process started so far; returns how many it waited for.
int WaitLaunchedProcesses();

struct ShellCopyRecord {
  std::string source;
  std::string destination;
  int result = 0;
};
const std::vector<ShellCopyRecord>& ShellCopies();

// SleepMilliseconds sleeps for the time times scale; 0 only records.
void SetSleepScale(double scale);
const std::vector<unsigned>& Sleeps();

// GetSpecialFolderPath's answer for an id ("" makes the id unknown).
void SetSpecialFolder(int csidl, const std::string& path);

int WaitCursorShows();
int WaitCursorHides();
CursorHandle CurrentCursor();

// One line per outside effect, in order: "MessageBox 116", "MessageBox 0
// <text>" (the shell's error box), "ShellOpen <target> <show>", "ShellCopy
// <source> -> <destination> = <result>", "Sleep 50",
// "WaitCursor on", "WaitCursor off", "DialogOpen 101", "DialogEnd 101 2".
const std::vector<std::string>& Journal();
void ClearJournal();

// ---- GDI objects

int LiveBrushCount();
int LiveFontCount();
const BrushObject* BrushRecord(BrushHandle brush);  // null when not alive
const FontObject* FontRecord(FontHandle font);
const ImageListObject* ImageListRecord(ImageListHandle images);

// ---- Registry

// Empties the in-memory registry.
void ResetRegistry();

}  // namespace headless
