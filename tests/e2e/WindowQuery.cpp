/*
 * Finds the top-level dialogs of a process and reads or operates their controls from outside it.
 * Enumeration collects dialog-class windows whose owning process matches. Reading goes through
 * TextOf, whose messages use SendTimed, so a hung program yields empty text instead of blocking.
 * AnswerDialog posts its clicks and returns at once, and callers then watch the outcome with
 * WaitForWindowGone.
 */
#include "tests/e2e/WindowQuery.h"

namespace {

struct DialogSearch {
  DWORD processId;
  std::vector<HWND> found;
};

// Returning TRUE keeps EnumWindows going through every top-level window. Matches are gathered into
// the DialogSearch passed through lParam.
BOOL CALLBACK CollectDialogs(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<DialogSearch*>(lParam);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search->processId && ClassNameOf(window) == "#32770")
    search->found.push_back(window);
  return TRUE;
}

std::vector<HWND> DialogsOf(DWORD processId) {
  DialogSearch search{processId, {}};
  EnumWindows(CollectDialogs, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<HWND> ChildrenOf(HWND parent) {
  std::vector<HWND> children;
  // GW_CHILD followed by GW_HWNDNEXT walks only the direct children, in z-order; controls nested
  // deeper are not reached.
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  return children;
}

bool IsPushButton(HWND window) {
  if (ClassNameOf(window) != "Button") return false;
  // BS_TYPEMASK isolates the button kind, so check boxes, radio buttons and group boxes of class
  // Button are excluded.
  const LONG_PTR kind = GetWindowLongPtrA(window, GWL_STYLE) & BS_TYPEMASK;
  return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON;
}

}  // namespace

bool SendTimed(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  DWORD_PTR answer = 0;
  // SMTO_ABORTIFHUNG returns at once for a hung window. The result is written even when the send
  // fails, and it then holds 0.
  const LRESULT sent = SendMessageTimeoutA(
      window, message, wParam, lParam, SMTO_ABORTIFHUNG | SMTO_BLOCK, kMessageTimeoutMs, &answer);
  if (result != nullptr) *result = static_cast<LRESULT>(answer);
  return sent != 0;
}

std::string ClassNameOf(HWND window) {
  char name[256] = {};
  const int length = GetClassNameA(window, name, sizeof(name));
  // A failed call returns 0 and gives an empty string.
  return std::string(name, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::string TextOf(HWND window) {
  if (window == nullptr) return std::string();
  LRESULT length = 0;
  // The buffer gets one extra character for the terminator that WM_GETTEXT writes, and the
  // returned copy count, which excludes it, trims the string. Text that grows between the two
  // messages is cut to the first length.
  if (!SendTimed(window, WM_GETTEXTLENGTH, 0, 0, &length) || length <= 0) return std::string();
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  LRESULT copied = 0;
  if (!SendTimed(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), &copied))
    return std::string();
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

std::vector<HWND> VisibleDialogsOf(DWORD processId) {
  std::vector<HWND> visible;
  for (HWND dialog : DialogsOf(processId)) {
    if (IsWindowVisible(dialog)) visible.push_back(dialog);
  }
  return visible;
}

// Matching is exact and case-sensitive, and the first match in EnumWindows order wins.
HWND FindDialog(DWORD processId, const std::string& caption) {
  for (HWND dialog : DialogsOf(processId)) {
    if (TextOf(dialog) == caption) return dialog;
  }
  return nullptr;
}

DialogContent ReadDialog(HWND dialog) {
  DialogContent content;
  content.caption = TextOf(dialog);
  std::string statics;
  for (HWND child : ChildrenOf(dialog)) {
    const std::string kind = ClassNameOf(child);
    const std::string text = TextOf(child);
    // Only the first non-empty static with that id becomes the text. Every non-empty static is
    // also joined with " | " into the fallback used when no such static exists.
    if (kind == "Static") {
      // The message box keeps its text in the static with id 0xFFFF.
      if ((GetDlgCtrlID(child) & 0xFFFF) == 0xFFFF && !text.empty() && content.text.empty())
        content.text = text;
      if (!text.empty()) statics += (statics.empty() ? "" : " | ") + text;
    } else if (IsPushButton(child) && IsWindowVisible(child)) {
      content.buttons.push_back(text);
    }
  }
  if (content.text.empty()) content.text = statics;
  return content;
}

std::string Describe(const DialogContent& content) {
  std::string description = "[" + content.caption + "] \"" + content.text + "\" buttons:";
  for (const std::string& button : content.buttons) description += " <" + button + ">";
  return description;
}

void AnswerDialog(HWND dialog) {
  // OK is tried before Cancel, and the first match gets a posted click, so this call never waits
  // on the dialog.
  for (int id : {IDOK, IDCANCEL}) {
    HWND button = GetDlgItem(dialog, id);
    if (button != nullptr && IsWindowVisible(button)) {
      PostMessageA(button, BM_CLICK, 0, 0);
      return;
    }
  }
  for (HWND child : ChildrenOf(dialog)) {
    if (IsPushButton(child) && IsWindowVisible(child)) {
      PostMessageA(child, BM_CLICK, 0, 0);
      return;
    }
  }
  // When no visible push button exists at all, the close command is posted to the dialog itself.
  PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
}

bool WaitForWindowGone(HWND window, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  // Polls every 20 ms, and a window that is already gone returns true at once.
  while (IsWindow(window)) {
    if (GetTickCount64() >= deadline) return false;
    Sleep(20);
  }
  return true;
}
