/*
 * Drives the installer's wizard window from the test process: it finds the window, reads its
 * buttons and file list, posts clicks and keys, and waits while answering any other dialog the
 * installer shows. List view queries need buffers inside the installer, so ListRows and
 * ListItemRect lay out an LVITEMA, its text and a RECT at fixed offsets of one RemoteMemory block.
 * Posted input takes effect later, and Settle waits until the list has handled everything posted
 * before it. WaitForWizard finds and keeps the wizard window that SysCommand, PressEscape and
 * AnswerOtherDialogs refer to.
 */
#include "tests/e2e/WizardDriver.h"

#include "res/resource.h"
#include "tests/e2e/RemoteMemory.h"

#include <commctrl.h>

#include <algorithm>

namespace {

constexpr const char* kWizardCaption = "ZELK KBR Firmware Installer";
constexpr DWORD kPollMs = 20;

bool Expired(ULONGLONG deadline) { return GetTickCount64() >= deadline; }

// Room in the other process for one LVITEMA, its text and a rectangle.
constexpr std::size_t kItemOffset = 0;
// The text buffer starts at 512, well past an LVITEMA, and the RECT follows the 1024 text bytes at
// offset 1536, all inside the 4096-byte block.
constexpr std::size_t kTextOffset = 512;
constexpr std::size_t kTextSize = 1024;
constexpr std::size_t kRectOffset = kTextOffset + kTextSize;
constexpr std::size_t kRemoteSize = 4096;

}  // namespace

bool WizardDriver::WaitForWizard(DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (!Expired(deadline)) {
    // An installer that ends before its wizard appears fails at once instead of waiting out the
    // timeout.
    if (m_process.HasExited()) return false;
    // Once found, the window is kept, and later passes only wait for it to be visible and
    // answering.
    if (m_window == nullptr) {
      // The message boxes carry the same caption; only the wizard has the list.
      for (HWND dialog : VisibleDialogsOf(m_process.Id())) {
        if (GetDlgItem(dialog, IDC_LIST_FILES) != nullptr && TextOf(dialog) == kWizardCaption)
          m_window = dialog;
      }
    }
    // Shown means its initialisation has run; an answer means it waits for input.
    if (m_window != nullptr && IsWindowVisible(m_window) && SendTimed(m_window, WM_NULL, 0, 0))
      return true;
    Sleep(kPollMs);
  }
  return false;
}

int WizardDriver::ItemCheck(int id) const {
  LRESULT check = 0;
  // -1 marks an unanswered message; it lies outside BST_UNCHECKED, BST_CHECKED and
  // BST_INDETERMINATE.
  if (!SendTimed(Item(id), BM_GETCHECK, 0, 0, &check)) return -1;
  return static_cast<int>(check);
}

std::vector<ListRow> WizardDriver::ListRows() const {
  std::vector<ListRow> rows;
  HWND list = Item(IDC_LIST_FILES);
  LRESULT count = 0;
  if (list == nullptr || !SendTimed(list, LVM_GETITEMCOUNT, 0, 0, &count)) return rows;
  RemoteMemory remote(m_process.Handle(), kRemoteSize);
  if (!remote.Valid()) return rows;
  // Each row takes one round trip. The item is written into the installer with pszText pointing at
  // the remote buffer, the list fills in both there, and both are read back.
  for (int index = 0; index < static_cast<int>(count); ++index) {
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
    item.iItem = index;
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.pszText = static_cast<LPSTR>(remote.At(kTextOffset));
    item.cchTextMax = static_cast<int>(kTextSize);
    // The remote text is cleared first, so a row the list does not fill reads as empty. A failed
    // row is still pushed with default values, so indexes stay aligned with the list.
    const char empty = '\0';
    ListRow row;
    if (remote.Write(kItemOffset, &item, sizeof(item)) && remote.Write(kTextOffset, &empty, 1) &&
        SendTimed(list, LVM_GETITEMA, 0, remote.ParamAt(kItemOffset))) {
      remote.Read(kItemOffset, &item, sizeof(item));
      char text[kTextSize] = {};
      // One byte fewer than the local buffer is read, so the last zero of text always terminates
      // the string.
      remote.Read(kTextOffset, text, sizeof(text) - 1);
      row.text = text;
      row.image = item.iImage;
      // Only the selected and focused bits are kept, matching stateMask.
      row.state = item.state & (LVIS_SELECTED | LVIS_FOCUSED);
    }
    rows.push_back(row);
  }
  return rows;
}

int WizardDriver::ListFind(UINT flags) const {
  LRESULT index = -1;
  // Searching from -1 starts at the first item. A result of -2 marks an unanswered message,
  // distinct from -1 for no match.
  if (!SendTimed(Item(IDC_LIST_FILES), LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                 static_cast<LPARAM>(flags), &index))
    return -2;
  return static_cast<int>(index);
}

void WizardDriver::Click(int id) const { PostMessageA(Item(id), BM_CLICK, 0, 0); }

void WizardDriver::PressKey(HWND target, UINT virtualKey) const {
  const UINT scan = MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
  // The repeat count is 1 and the scan code goes in bits 16 to 23; key up adds bit 30 (previously
  // down) and bit 31 (released). For Escape, scan code 0x01 gives 0x00010001 down and 0xC0010001
  // up.
  const LPARAM down = 1 | static_cast<LPARAM>(scan) << 16;
  const LPARAM up = down | static_cast<LPARAM>(1) << 30 | static_cast<LPARAM>(1) << 31;
  PostMessageA(target, WM_KEYDOWN, virtualKey, down);
  PostMessageA(target, WM_KEYUP, virtualKey, up);
}

void WizardDriver::PressEscape() const {
  GUITHREADINFO info = {};
  info.cbSize = sizeof(info);
  HWND target = m_window;
  // The key goes to the control that has the focus in the installer's main thread, as a keyboard
  // would deliver it. Without that information, it goes to the wizard.
  if (GetGUIThreadInfo(m_process.MainThreadId(), &info) && info.hwndFocus != nullptr)
    target = info.hwndFocus;
  PressKey(target, VK_ESCAPE);
}

void WizardDriver::SysCommand(WPARAM command) const {
  PostMessageA(m_window, WM_SYSCOMMAND, command, 0);
}

bool WizardDriver::ListItemRect(int index, int part, RECT& rect) const {
  RemoteMemory remote(m_process.Handle(), kRemoteSize);
  RECT asked = {};
  // LVM_GETITEMRECT reads the wanted part, such as LVIR_BOUNDS, from the rect's left field, so the
  // rect is written into the installer before the message.
  asked.left = part;
  return remote.Write(kRectOffset, &asked, sizeof(asked)) &&
         SendTimed(Item(IDC_LIST_FILES), LVM_GETITEMRECT, static_cast<WPARAM>(index),
                   remote.ParamAt(kRectOffset)) &&
         remote.Read(kRectOffset, &rect, sizeof(rect));
}

bool WizardDriver::ClickListRow(int index) const {
  HWND list = Item(IDC_LIST_FILES);
  RECT rect = {};
  if (!ListItemRect(index, LVIR_BOUNDS, rect)) return false;
  // The click lands in the middle of the row's bounds, in the list's client coordinates, which is
  // what mouse messages expect.
  const int x = (rect.left + rect.right) / 2;
  const int y = (rect.top + rect.bottom) / 2;
  const LPARAM point = MAKELPARAM(x, y);
  PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
  PostMessageA(list, WM_LBUTTONUP, 0, point);
  return true;
}

bool WizardDriver::Settle() const {
  // A posted marker: once the list reports the hover time it carries, every
  // message posted before it has been taken from the queue and handled.
  HWND list = Item(IDC_LIST_FILES);
  LRESULT before = 0;
  if (!SendTimed(list, LVM_GETHOVERTIME, 0, 0, &before)) return false;
  // The marker differs from the current value, so a later match can only come from the posted
  // message.
  const LPARAM marker = before == 4321 ? 4322 : 4321;
  PostMessageA(list, LVM_SETHOVERTIME, 0, marker);
  const ULONGLONG deadline = GetTickCount64() + kMessageTimeoutMs;
  while (!Expired(deadline)) {
    LRESULT now = 0;
    if (SendTimed(list, LVM_GETHOVERTIME, 0, 0, &now) && now == marker) {
      // The old hover time is restored by a post, and the final WM_NULL returns once the installer
      // answers.
      PostMessageA(list, LVM_SETHOVERTIME, 0, before);
      return SendTimed(list, WM_NULL, 0, 0);
    }
    Sleep(kPollMs);
  }
  return false;
}

void WizardDriver::AnswerOtherDialogs(std::vector<DialogContent>& seen, HWND expected) {
  // Each dialog is answered only once: it is remembered in m_answered, and its content is recorded
  // in seen before the answer. The wizard and the expected dialog are left alone.
  for (HWND dialog : VisibleDialogsOf(m_process.Id())) {
    if (dialog == m_window || dialog == expected) continue;
    if (std::find(m_answered.begin(), m_answered.end(), dialog) != m_answered.end()) continue;
    seen.push_back(ReadDialog(dialog));
    m_answered.push_back(dialog);
    AnswerDialog(dialog);
    // Waits up to the message limit for the dialog to close before moving to the next one, and
    // goes on whether or not it closed.
    WaitForWindowGone(dialog, kMessageTimeoutMs);
  }
}

bool WizardDriver::WaitUntil(const std::function<bool()>& done, DWORD timeoutMs,
                             std::vector<DialogContent>& seen, HWND expected) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (!Expired(deadline)) {
    // Dialogs are answered before each check, so a message box that blocks the installer cannot
    // keep done from becoming true.
    AnswerOtherDialogs(seen, expected);
    if (done()) return true;
    Sleep(kPollMs);
  }
  return false;
}

bool WizardDriver::WaitForExit(DWORD timeoutMs, std::vector<DialogContent>& seen) {
  // Every dialog the installer shows on its way out is answered and recorded in seen.
  return WaitUntil([this] { return m_process.HasExited(); }, timeoutMs, seen);
}

HWND WizardDriver::WaitForDialog(const std::string& caption, DWORD timeoutMs) const {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (!Expired(deadline)) {
    for (HWND dialog : VisibleDialogsOf(m_process.Id())) {
      // The wizard itself is skipped because the message boxes carry the same caption. A process
      // that has ended stops the wait with null.
      if (dialog != m_window && TextOf(dialog) == caption) return dialog;
    }
    if (m_process.HasExited()) return nullptr;
    Sleep(kPollMs);
  }
  return nullptr;
}
