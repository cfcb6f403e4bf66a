// CListCtrl on a headless list view: rows of text and image, kept sorted when
// the control has LVS_SORTASCENDING, with a log of the calls that change them.
#include "platform/window.h"

#include "platform/display.h"
#include "platform/posix/ansi_case.h"
#include "platform/posix/window_store.h"

#include <cstddef>

namespace {

// Returns null for a missing window or one of another class. Every member below then fails quietly
// on a handle that is not a list view.
WindowObject* ListView(WindowHandle handle) {
  WindowObject* window = window_store::Find(handle);
  return window_store::IsClass(window, "SysListView32") ? window : nullptr;
}

// The list must not be null. The size_t cast happens only after the negative check has passed.
bool IsRow(const WindowObject* list, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < list->rows.size();
}

// A sorted list puts a new row after every row that compares equal to it.
int SortedPosition(const WindowObject* list, const std::string& text) {
  // Ascending order stops at the first row greater than the text, descending at the first smaller
  // one. For example, ascending rows "a","b","b","c" and text "B" give position 3, after both "b"
  // rows, because the comparison ignores case.
  const bool descending = (list->style & wstyle::kLvsSortDescending) != 0;
  int position = 0;
  for (const ListRow& row : list->rows) {
    const int order = AnsiCompareNoCase(row.text, text);
    if (descending ? order < 0 : order > 0) break;
    ++position;
  }
  return position;
}

void Log(WindowObject* list, ListOp::Kind kind, int index, const std::string& text, int image) {
  ListOp op;
  op.kind = kind;
  op.index = index;
  op.text = text;
  op.image = image;
  // Each operation records whether redraw was on at that moment, so a test can tell which changes
  // were made while drawing was held off.
  op.redraw = list->redraw;
  list->listLog.push_back(op);
}

}  // namespace

// The width is given at 100 %; the column gets it at the display's scale.
int CListCtrl::InsertColumn(int column, int width) {
  WindowObject* list = ListView(m_hWnd);
  if (list == nullptr || column < 0) return -1;
  const int count = static_cast<int>(list->columnWidths.size());
  // An index past the end appends. With two columns, InsertColumn(5, w) inserts at 2 and returns
  // 2.
  const int position = column < count ? column : count;
  // The width is stored already scaled, so ColumnWidth in headless_query reads the scaled value.
  list->columnWidths.insert(list->columnWidths.begin() + position, ScaleForDisplay(width));
  return position;
}

bool CListCtrl::SetBkColor(ColorRef color) {
  WindowObject* list = ListView(m_hWnd);
  if (list == nullptr) return false;
  list->bkColor = color;
  return true;
}

bool CListCtrl::SetTextBkColor(ColorRef color) {
  WindowObject* list = ListView(m_hWnd);
  if (list == nullptr) return false;
  list->textBkColor = color;
  return true;
}

int CListCtrl::InsertItem(int index, const std::string& text, int image) {
  WindowObject* list = ListView(m_hWnd);
  if (list == nullptr || index < 0) return -1;
  const int count = static_cast<int>(list->rows.size());
  int position = index < count ? index : count;
  // With either sort style set, the requested index is ignored. The returned position is where the
  // row actually went.
  if ((list->style & (wstyle::kLvsSortAscending | wstyle::kLvsSortDescending)) != 0)
    position = SortedPosition(list, text);
  ListRow row;
  row.text = text;
  row.image = image;
  list->rows.insert(list->rows.begin() + position, row);
  Log(list, ListOp::Kind::Insert, position, text, image);
  return position;
}

bool CListCtrl::DeleteItem(int index) {
  WindowObject* list = ListView(m_hWnd);
  if (list == nullptr || !IsRow(list, index)) return false;
  // The row is copied before the erase because the log entry needs the text and image of the row
  // being removed.
  const ListRow row = list->rows[static_cast<std::size_t>(index)];
  list->rows.erase(list->rows.begin() + index);
  Log(list, ListOp::Kind::Delete, index, row.text, row.image);
  return true;
}

int CListCtrl::FindItem(const std::string& text) const {
  const WindowObject* list = ListView(m_hWnd);
  if (list == nullptr) return -1;
  for (std::size_t i = 0; i < list->rows.size(); ++i) {
    // Returns only the first case-insensitive match. Later duplicates are never reported.
    if (AnsiCompareNoCase(list->rows[i].text, text) == 0) return static_cast<int>(i);
  }
  return -1;
}

bool CListCtrl::Update(int index) {
  WindowObject* list = ListView(m_hWnd);
  if (list == nullptr || !IsRow(list, index)) return false;
  const ListRow& row = list->rows[static_cast<std::size_t>(index)];
  // Changes no row; it only logs the row's current text and image.
  Log(list, ListOp::Kind::Update, index, row.text, row.image);
  return true;
}

void CListCtrl::SetSmallImageList(const CImageList& images) {
  // Stores only the handle, and does nothing when the window is not a list view.
  if (WindowObject* list = ListView(m_hWnd)) list->smallImageList = images.GetSafeHandle();
}

int CListCtrl::GetItemCount() const {
  const WindowObject* list = ListView(m_hWnd);
  return list == nullptr ? 0 : static_cast<int>(list->rows.size());
}

std::string CListCtrl::GetItemText(int index) const {
  const WindowObject* list = ListView(m_hWnd);
  if (list == nullptr || !IsRow(list, index)) return std::string();
  return list->rows[static_cast<std::size_t>(index)].text;
}

int CListCtrl::GetItemImage(int index) const {
  const WindowObject* list = ListView(m_hWnd);
  if (list == nullptr || !IsRow(list, index)) return -1;
  return list->rows[static_cast<std::size_t>(index)].image;
}
