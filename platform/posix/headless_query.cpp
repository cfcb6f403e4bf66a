// Reading a headless dialog's state by item id.
#include "platform/headless.h"

#include "platform/posix/window_store.h"

#include <cstddef>

namespace headless {
namespace {

// Every per-item reader below goes through this lookup. When it finds no record, each of them
// returns a fixed fallback instead.
const WindowObject* Item(const CWindow& dlg, int id) { return FindWindowRecord(dlg, id); }

}  // namespace

const WindowObject* WindowRecord(const CWindow& wnd) {
  return window_store::Find(wnd.GetSafeHwnd());
}

// Finds the dialog's record by its handle, then asks window_store for that record's child with
// this id.
const WindowObject* FindWindowRecord(const CWindow& dlg, int id) {
  return window_store::Child(window_store::Find(dlg.GetSafeHwnd()), id);
}

std::string Text(const CWindow& dlg, int id) {
  const WindowObject* item = Item(dlg, id);
  return item == nullptr ? std::string() : item->text;
}

// Reads only the item's own visible style. IsShown instead leaves the answer to
// window_store::IsShown, which also receives null when the item is missing.
bool IsVisible(const CWindow& dlg, int id) {
  const WindowObject* item = Item(dlg, id);
  return item != nullptr && item->IsVisibleStyle();
}

bool IsShown(const CWindow& dlg, int id) { return window_store::IsShown(Item(dlg, id)); }

bool IsEnabled(const CWindow& dlg, int id) {
  const WindowObject* item = Item(dlg, id);
  return item != nullptr && item->IsEnabledStyle();
}

// A missing item reads as 0, so callers cannot tell it from an unchecked item that stores 0.
int Check(const CWindow& dlg, int id) {
  const WindowObject* item = Item(dlg, id);
  return item == nullptr ? 0 : item->check;
}

std::uint32_t Style(const CWindow& dlg, int id) {
  const WindowObject* item = Item(dlg, id);
  return item == nullptr ? 0 : item->style;
}

// Returns a copy, so the caller's rows do not follow later changes to the list.
std::vector<ListRow> Rows(const CWindow& dlg, int id) {
  const WindowObject* item = Item(dlg, id);
  return item == nullptr ? std::vector<ListRow>() : item->rows;
}

std::vector<std::string> RowTexts(const CWindow& dlg, int id) {
  std::vector<std::string> texts;
  for (const ListRow& row : Rows(dlg, id)) texts.push_back(row.text);
  return texts;
}

// Gives -1 for a missing item and for any column outside the stored widths. For example, with two
// columns, column 2 gives -1 and column 1 gives its width as InsertColumn scaled it.
int ColumnWidth(const CWindow& dlg, int id, int column) {
  const WindowObject* item = Item(dlg, id);
  if (item == nullptr || column < 0 ||
      static_cast<std::size_t>(column) >= item->columnWidths.size())
    return -1;
  return item->columnWidths[static_cast<std::size_t>(column)];
}

// A missing item yields 0xFFFFFFFF rather than 0, so it differs from a stored colour of 0.
ColorRef BkColor(const CWindow& dlg, int id) {
  const WindowObject* item = Item(dlg, id);
  return item == nullptr ? 0xFFFFFFFF : item->bkColor;
}

ColorRef TextBkColor(const CWindow& dlg, int id) {
  const WindowObject* item = Item(dlg, id);
  return item == nullptr ? 0xFFFFFFFF : item->textBkColor;
}

std::vector<ListOp> ListLog(const CWindow& dlg, int id) {
  const WindowObject* item = Item(dlg, id);
  return item == nullptr ? std::vector<ListOp>() : item->listLog;
}

// Reads the dialog's own record, not a child's, and gives 0 when the dialog has none.
int FocusId(const CWindow& dlg) {
  const WindowObject* window = WindowRecord(dlg);
  return window == nullptr ? 0 : window->focusId;
}

std::vector<MenuEntry> SystemMenu(const CWindow& wnd) {
  const WindowObject* window = WindowRecord(wnd);
  return window == nullptr ? std::vector<MenuEntry>() : window->systemMenu;
}

std::vector<PaintEvent> PaintLog(const CWindow& wnd) {
  const WindowObject* window = WindowRecord(wnd);
  return window == nullptr ? std::vector<PaintEvent>() : window->paintLog;
}

}  // namespace headless
