// CListCtrl: report-view list messages, ANSI forms.
#include "platform/window.h"

#include "platform/display.h"
#include "platform/win32/win32.h"

#include <vector>

using win32::Send;

// The width is designed at 100 %: a fixed 240 pixels would cut the rows at
// larger display scales, where the list itself and its font are larger.
int CListCtrl::InsertColumn(int column, int width) {
  LVCOLUMNA desc{};
  desc.mask = LVCF_WIDTH;
  desc.cx = ScaleForDisplay(width);
  return static_cast<int>(Send(m_hWnd, LVM_INSERTCOLUMNA, static_cast<WPARAM>(column),
                               reinterpret_cast<LPARAM>(&desc)));
}

bool CListCtrl::SetBkColor(ColorRef color) {
  return Send(m_hWnd, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(color)) != FALSE;
}

bool CListCtrl::SetTextBkColor(ColorRef color) {
  return Send(m_hWnd, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(color)) != FALSE;
}

int CListCtrl::InsertItem(int index, const std::string& text, int image) {
  LVITEMA item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = index;
  item.iSubItem = 0;
  item.pszText = const_cast<char*>(text.c_str());  // read only for an insertion
  item.iImage = image;
  if (m_hWnd == nullptr) return -1;
  return static_cast<int>(Send(m_hWnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

bool CListCtrl::DeleteItem(int index) {
  return Send(m_hWnd, LVM_DELETEITEM, static_cast<WPARAM>(index), 0) != FALSE;
}

int CListCtrl::FindItem(const std::string& text) const {
  if (m_hWnd == nullptr) return -1;
  LVFINDINFOA find{};
  find.flags = LVFI_STRING;
  find.psz = text.c_str();
  return static_cast<int>(
      Send(m_hWnd, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
}

bool CListCtrl::Update(int index) {
  return Send(m_hWnd, LVM_UPDATE, static_cast<WPARAM>(index), 0) != FALSE;
}

void CListCtrl::SetSmallImageList(const CImageList& images) {
  // The image list object owns its list: the control must not destroy it
  // when the window goes, or the object would destroy it a second time.
  ModifyStyle(0, LVS_SHAREIMAGELISTS);
  Send(m_hWnd, LVM_SETIMAGELIST, LVSIL_SMALL,
       reinterpret_cast<LPARAM>(win32::Native(images.GetSafeHandle())));
}

int CListCtrl::GetItemCount() const {
  return static_cast<int>(Send(m_hWnd, LVM_GETITEMCOUNT, 0, 0));
}

std::string CListCtrl::GetItemText(int index) const {
  // The control copies what fits; a text that filled the buffer may be longer.
  std::vector<char> buffer(256);
  for (;;) {
    LVITEMA item{};
    item.iSubItem = 0;
    item.pszText = buffer.data();
    item.cchTextMax = static_cast<int>(buffer.size());
    const auto copied = static_cast<std::size_t>(Send(
        m_hWnd, LVM_GETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
    if (copied + 1 < buffer.size()) return std::string(buffer.data(), copied);
    buffer.resize(buffer.size() * 2);
  }
}

int CListCtrl::GetItemImage(int index) const {
  LVITEMA item{};
  item.mask = LVIF_IMAGE;
  item.iItem = index;
  if (Send(m_hWnd, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) == FALSE) return -1;
  return item.iImage;
}
