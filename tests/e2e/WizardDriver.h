// The installer's wizard seen from outside: its controls, its file list and
// the dialogs it opens, and the user's actions on them. Every wait is bounded.
#pragma once

#include "tests/e2e/TolvaneProcess.h"
#include "tests/e2e/WindowQuery.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// One row of the file list as the control reports it.
struct ListRow {
  std::string text;
  int image = -1;
  UINT state = 0;  // LVIS_SELECTED | LVIS_FOCUSED bits
};

class WizardDriver {
 public:
  explicit WizardDriver(const TolvaneProcess& process) : m_process(process) {}

  // Finds the wizard window, waits until it is shown and its thread answers.
  bool WaitForWizard(DWORD timeoutMs);
  HWND Window() const { return m_window; }
  bool IsOpen() const { return m_window != nullptr && IsWindow(m_window); }

  // Controls by id.
  HWND Item(int id) const { return GetDlgItem(m_window, id); }
  std::string ItemText(int id) const { return TextOf(Item(id)); }
  bool ItemVisible(int id) const { return IsWindowVisible(Item(id)) != FALSE; }
  bool ItemEnabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
  // BM_GETCHECK; -1 when the control did not answer.
  int ItemCheck(int id) const;

  // The file list (control 1004), rows in display order.
  std::vector<ListRow> ListRows() const;
  // LVM_GETNEXTITEM from the start: the first row with these flags, or -1.
  int ListFind(UINT flags) const;
  // LVM_GETITEMRECT: a part of a row (LVIR_ICON, LVIR_BOUNDS, ...) in the
  // list's client area; false when the list did not say.
  bool ListItemRect(int index, int part, RECT& rect) const;

  // The user's actions. They are posted, as input would be, so that a handler
  // that runs long or opens a modal dialog does not block the driver.
  void Click(int id) const;
  void PressKey(HWND target, UINT virtualKey) const;
  void PressEscape() const;  // to the control that has the focus
  void SysCommand(WPARAM command) const;
  bool ClickListRow(int index) const;
  // Returns once every message posted so far has been handled.
  bool Settle() const;

  // Polls `done` until it holds; meanwhile every other dialog of the process
  // is read into `seen` and answered. False after the timeout.
  bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs,
                 std::vector<DialogContent>& seen, HWND expected = nullptr);
  // Waits for the process to end, answering dialogs as above.
  bool WaitForExit(DWORD timeoutMs, std::vector<DialogContent>& seen);
  // Waits for a dialog of the process with this caption.
  HWND WaitForDialog(const std::string& caption, DWORD timeoutMs) const;

 private:
  void AnswerOtherDialogs(std::vector<DialogContent>& seen, HWND expected);

  const TolvaneProcess& m_process;
  HWND m_window = nullptr;
  std::vector<HWND> m_answered;
};
