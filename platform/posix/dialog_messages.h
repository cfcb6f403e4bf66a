// Messages to a headless dialog, delivered to its object's handlers, with
// the platform's default handling where a handler asks for it.
#pragma once

#include "platform/posix/window_record.h"
#include "platform/window.h"

#include <cstdint>

namespace dialog_messages {

// Window messages that reach the object through OnMessage.
constexpr unsigned kWmIconEraseBkgnd = 0x0027;
// System commands beside kScClose.
constexpr unsigned kScMinimize = 0xF020;
constexpr unsigned kScRestore = 0xF120;

// The dialog object bound to a window, or null.
CDialog* DialogOf(WindowObject* window);

// WM_COMMAND (OnCommand); true when handled.
bool Command(CDialog& dlg, int id, int notifyCode);
// WM_SYSCOMMAND (OnSysCommand) with its default handling.
void SysCommand(CDialog& dlg, unsigned id, std::intptr_t lParam);
// WM_NOTIFY (OnNotify).
bool Notify(CDialog& dlg, int id, int code, std::intptr_t& result);
// Any other message (OnMessage).
bool Message(CDialog& dlg, unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
             std::intptr_t& result);
// WM_PAINT (OnPaint) with the default painting logged.
void Paint(CDialog& dlg);

}  // namespace dialog_messages
