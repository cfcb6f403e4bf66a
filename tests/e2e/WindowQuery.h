// Reading the windows of another process as a user sees them. Every message
// that needs an answer goes with a time limit, so a hung program fails the
// test instead of hanging it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The limit for one message to the program under test.
constexpr UINT kMessageTimeoutMs = 5000;

// SendMessageTimeout with the limit above; false when it was not answered.
bool SendTimed(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result = nullptr);

std::string ClassNameOf(HWND window);
// The text through WM_GETTEXT, which the system carries between processes.
std::string TextOf(HWND window);

// Visible top-level dialog windows (class "#32770") of the process.
std::vector<HWND> VisibleDialogsOf(DWORD processId);
// A top-level dialog of the process with exactly this caption (visible or not).
HWND FindDialog(DWORD processId, const std::string& caption);

// What a message box (or another dialog) says.
struct DialogContent {
  std::string caption;
  std::string text;  // the message box text (static 0xFFFF), or every static's text
  std::vector<std::string> buttons;
};
DialogContent ReadDialog(HWND dialog);
std::string Describe(const DialogContent& content);

// Answers a dialog as a user would: OK when it has one, else Cancel, else the
// first button, else its close box.
void AnswerDialog(HWND dialog);

// Waits until `window` is destroyed; false after the timeout.
bool WaitForWindowGone(HWND window, DWORD timeoutMs);
