// A user's actions on headless dialogs: they reach a window only where the
// platform would let them, and arrive at the same handlers.
#include "platform/headless.h"

#include "platform/posix/cursors.h"
#include "platform/posix/dialog_focus.h"
#include "platform/posix/dialog_messages.h"
#include "platform/posix/dispatch.h"
#include "platform/posix/gdi_store.h"
#include "platform/posix/window_store.h"

#include <cstddef>

namespace headless {
namespace {

// Values handed to handlers as the platform would pass them.
constexpr int kLvnItemChanged = -101;
constexpr unsigned kMkLButton = 0x0001;
constexpr unsigned kHtClient = 1;
constexpr unsigned kWmMouseMove = 0x0200;
constexpr int kStnClicked = 0;

// The dialog's window when it is bound to dlg.
WindowObject* DialogWindow(CDialog& dlg) {
  // A handle whose record belongs to another object gives null.
  WindowObject* window = window_store::Find(dlg.GetSafeHwnd());
  return (window != nullptr && window->object == &dlg) ? window : nullptr;
}

// Keyboard and mouse reach a window that is shown and enabled, in a dialog
// that is shown and enabled (a modal dialog disables its owner).
bool Reachable(const WindowObject* window) {
  if (window == nullptr || !window_store::IsShown(window)) return false;
  // Only the window itself must be shown, but it and every ancestor must be enabled.
  for (; window != nullptr; window = window->parent) {
    if (!window->IsEnabledStyle()) return false;
  }
  return true;
}

// A static without SS_NOTIFY is transparent to the mouse.
bool TakesMouse(const WindowObject* window) {
  if (!Reachable(window)) return false;
  return !window_store::IsClass(window, "Static") || (window->style & kSsNotify) != 0;
}

// Auto check box flips 0 and 1, auto three-state cycles 0, 1, 2, 0, auto radio sets 1; other
// button types are left unchanged.
void ToggleAutoCheck(WindowObject* button) {
  switch (button->style & wstyle::kButtonTypeMask) {
    case wstyle::kBsAutoCheckBox:
      button->check = button->check == 1 ? 0 : 1;
      break;
    case wstyle::kBsAuto3State:
      button->check = (button->check + 1) % 3;
      break;
    case wstyle::kBsAutoRadioButton:
      button->check = 1;
      break;
    default:
      break;
  }
}

}  // namespace

// The check changes and focus moves before BN_CLICKED, so the handler reads the new state.
bool Click(CDialog& dlg, int id) {
  WindowObject* button = window_store::Child(DialogWindow(dlg), id);
  if (!window_store::IsClass(button, "Button") || !Reachable(button)) return false;
  ToggleAutoCheck(button);
  dialog_focus::Give(button);
  dialog_messages::Command(dlg, id, kBnClicked);
  return true;
}

// Escape arrives as a click on IDCANCEL, and only the dialog itself has to be reachable.
bool PressEscape(CDialog& dlg) {
  if (!Reachable(DialogWindow(dlg))) return false;
  dialog_messages::Command(dlg, kIdCancel, kBnClicked);
  return true;
}

void SendSysCommand(CDialog& dlg, unsigned id, std::intptr_t lParam) {
  if (DialogWindow(dlg) != nullptr) dialog_messages::SysCommand(dlg, id, lParam);
}

// Only a non-separator entry with this id is sent; otherwise nothing happens.
bool ChooseSystemMenuEntry(CDialog& dlg, unsigned id) {
  const WindowObject* window = DialogWindow(dlg);
  if (!Reachable(window)) return false;
  for (const MenuEntry& entry : window->systemMenu) {
    if (!entry.separator && entry.id == id) {
      dialog_messages::SysCommand(dlg, id, 0);
      return true;
    }
  }
  return false;
}

MessageResult SendNotify(CDialog& dlg, int id, int code) {
  MessageResult answer;
  if (DialogWindow(dlg) != nullptr)
    answer.handled = dialog_messages::Notify(dlg, id, code, answer.result);
  return answer;
}

// A nonzero answer to LVN_ITEMCHANGING cancels the change, and LVN_ITEMCHANGED is then never sent.
bool ClickListRow(CDialog& dlg, int id, int row) {
  WindowObject* list = window_store::Child(DialogWindow(dlg), id);
  if (!window_store::IsClass(list, "SysListView32") || !Reachable(list)) return false;
  if (row < 0 || static_cast<std::size_t>(row) >= list->rows.size()) return false;
  dialog_focus::Give(list);
  const MessageResult changing = SendNotify(dlg, id, kLvnItemChanging);
  if (changing.handled && changing.result != 0) return false;
  // The handler may have destroyed the list or changed its rows, so both are checked again.
  list = window_store::Child(DialogWindow(dlg), id);
  if (list == nullptr || static_cast<std::size_t>(row) >= list->rows.size()) return false;
  // One row is selected at a time: every other row is cleared.
  for (ListRow& each : list->rows) each.selected = false;
  list->rows[static_cast<std::size_t>(row)].selected = true;
  SendNotify(dlg, id, kLvnItemChanged);
  return true;
}

MessageResult SendMessage(CDialog& dlg, unsigned message, std::uintptr_t wParam,
                          std::intptr_t lParam) {
  MessageResult answer;
  if (DialogWindow(dlg) != nullptr)
    answer.handled = dialog_messages::Message(dlg, message, wParam, lParam, answer.result);
  return answer;
}

// Only the style bit changes; no message reaches the dialog.
void Minimize(CDialog& dlg) {
  if (WindowObject* window = DialogWindow(dlg)) window->style |= wstyle::kMinimize;
}

void Restore(CDialog& dlg) {
  if (WindowObject* window = DialogWindow(dlg)) window->style &= ~wstyle::kMinimize;
}

void Paint(CDialog& dlg) {
  if (DialogWindow(dlg) != nullptr) dialog_messages::Paint(dlg);
}

IconHandle QueryDragIcon(CDialog& dlg) {
  IconHandle icon = nullptr;
  if (DialogWindow(dlg) != nullptr) dispatch::Run(&dlg, [&] { icon = dlg.OnQueryDragIcon(); });
  return icon;
}

// The handler sets font, colour and mode on a temporary DC, and these are read back before the DC
// is deleted. If the DC is gone by then, those fields keep their defaults.
CtlColorResult ReflectCtlColor(CWnd& control, CtlColorKind kind) {
  CtlColorResult answer;
  const DcHandle dc = gdi_store::CreateDc(window_store::Find(control.GetSafeHwnd()));
  dispatch::Run(&control, [&] { answer.brush = control.OnReflectedCtlColor(dc, kind); });
  if (const DcObject* context = gdi_store::FindDc(dc)) {
    answer.font = context->font;
    answer.textColor = context->textColor;
    answer.transparent = context->transparent;
  }
  gdi_store::DeleteDc(dc);
  return answer;
}

// The control's handler runs first, and then the default STN_CLICKED for a notifying static.
bool MouseDown(CWnd& control, CPoint point) {
  WindowObject* window = window_store::Find(control.GetSafeHwnd());
  if (window == nullptr || window->object != &control || !TakesMouse(window)) return false;
  dispatch::Run(&control, [&] { control.OnLButtonDown(kMkLButton, point); });
  // The default handling: a notifying static tells its dialog (STN_CLICKED).
  window = window_store::Find(window);
  if (window != nullptr && window_store::IsClass(window, "Static") &&
      (window->style & kSsNotify) != 0) {
    if (CDialog* dlg = dialog_messages::DialogOf(window->parent))
      dialog_messages::Command(*dlg, window->id, kStnClicked);
  }
  return true;
}

// The cursor counts as handled only if OnSetCursor returns true and dispatch::Run does not ask for
// the default. An unreachable control also falls through to the arrow.
SetCursorResult SetCursorOver(CWnd& control) {
  SetCursorResult answer;
  WindowObject* window = window_store::Find(control.GetSafeHwnd());
  if (window != nullptr && window->object == &control && TakesMouse(window)) {
    answer.reached = true;
    bool setByControl = false;
    const bool wantsDefault = dispatch::Run(
        &control, [&] { setByControl = control.OnSetCursor(&control, kHtClient, kWmMouseMove); });
    answer.handled = setByControl && !wantsDefault;
  }
  // Unhandled, the window class's cursor shows: the arrow, for every class here.
  if (!answer.handled) cursors::Current() = cursors::Arrow();
  answer.cursor = cursors::Current();
  return answer;
}

}  // namespace headless
