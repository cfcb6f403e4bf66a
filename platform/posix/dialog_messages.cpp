/*
 * Delivers messages to a dialog object by running its handler inside dispatch::Run. For
 * WM_SYSCOMMAND and WM_PAINT, the default handling follows only when the handler asked for it. The
 * default close goes back through Command as the cancel command, so the object's OnCommand sees
 * it.
 */
#include "platform/posix/dialog_messages.h"

#include "platform/posix/dispatch.h"
#include "platform/posix/window_store.h"

namespace dialog_messages {
namespace {

WindowObject* RecordOf(CDialog& dlg) { return window_store::Find(dlg.GetSafeHwnd()); }

// WM_CLOSE's default in a dialog: the cancel command, unless a disabled
// Cancel button says that cancelling is not possible now.
void Close(CDialog& dlg) {
  WindowObject* window = RecordOf(dlg);
  if (window == nullptr) return;
  WindowObject* cancel = window_store::Child(window, kIdCancel);
  // A dialog without a Cancel item still gets the cancel command.
  if (cancel != nullptr && !cancel->IsEnabledStyle()) return;
  Command(dlg, kIdCancel, kBnClicked);
}

void DefaultSysCommand(CDialog& dlg, unsigned id) {
  WindowObject* window = RecordOf(dlg);
  if (window == nullptr) return;
  // The low four bits of the command id are masked off before matching.
  switch (id & 0xFFF0) {
    case kScClose:
      Close(dlg);
      break;
    case kScMinimize:
      window->style |= wstyle::kMinimize;
      break;
    case kScRestore:
      window->style &= ~wstyle::kMinimize;
      break;
    default:
      break;  // moving, sizing and the rest change nothing a test reads
  }
}

}  // namespace

CDialog* DialogOf(WindowObject* window) {
  if (window == nullptr) return nullptr;
  // For a window whose object is not a CDialog, this returns null.
  return dynamic_cast<CDialog*>(window->object);
}

bool Command(CDialog& dlg, int id, int notifyCode) {
  bool handled = false;
  dispatch::Run(&dlg, [&] { handled = dlg.OnCommand(id, notifyCode); });
  return handled;
}

void SysCommand(CDialog& dlg, unsigned id, std::intptr_t lParam) {
  // Minimising and restoring set and clear only the kMinimize style bit.
  if (dispatch::Run(&dlg, [&] { dlg.OnSysCommand(id, lParam); })) DefaultSysCommand(dlg, id);
}

bool Notify(CDialog& dlg, int id, int code, std::intptr_t& result) {
  bool handled = false;
  dispatch::Run(&dlg, [&] { handled = dlg.OnNotify(id, code, result); });
  return handled;
}

bool Message(CDialog& dlg, unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
             std::intptr_t& result) {
  bool handled = false;
  dispatch::Run(&dlg, [&] { handled = dlg.OnMessage(message, wParam, lParam, result); });
  return handled;
}

void Paint(CDialog& dlg) {
  // When the handler did not ask for the default, nothing is logged.
  if (!dispatch::Run(&dlg, [&] { dlg.OnPaint(); })) return;
  // The handler may have destroyed the window.
  if (WindowObject* window = RecordOf(dlg)) {
    PaintEvent event;
    event.kind = PaintEvent::Kind::DefaultPaint;
    window->paintLog.push_back(event);
  }
}

}  // namespace dialog_messages
