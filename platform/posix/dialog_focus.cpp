/*
 * Keeps a dialog's keyboard focus as the id of one child, stored on the top-level window, with 0
 * meaning no item has it. Moving, giving and releasing the focus only rewrite that id.
 */
#include "platform/posix/dialog_focus.h"

#include "platform/posix/window_store.h"

#include <cstddef>

namespace dialog_focus {

WindowObject* TopLevel(WindowObject* window) {
  while (window != nullptr && window->parent != nullptr) window = window->parent;
  return window;
}

bool CanTakeFocus(const WindowObject* item) {
  return (item->style & wstyle::kTabStop) != 0 && window_store::IsShown(item) &&
         item->IsEnabledStyle();
}

void MoveToNext(WindowObject* dialog) {
  const auto& items = dialog->children;
  if (items.empty()) return;
  std::size_t start = 0;
  bool haveFocus = false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // A focusId of 0 never matches, so a child with id 0 cannot count as focused.
    if (dialog->focusId != 0 && items[i]->id == dialog->focusId) {
      start = i + 1;
      haveFocus = true;
      break;
    }
  }
  // Without a focused item the search starts at the first item itself.
  const std::size_t count = haveFocus ? items.size() - 1 : items.size();
  // For example, with 4 items and item 1 focused, start is 2 and count is 3, so items 2, 3 and 0
  // are tried. If none can take the focus, it stays where it was.
  for (std::size_t step = 0; step < count; ++step) {
    WindowObject* item = items[(start + step) % items.size()];
    if (CanTakeFocus(item)) {
      dialog->focusId = item->id;
      return;
    }
  }
}

void Release(WindowObject* window) {
  WindowObject* dialog = TopLevel(window);
  // The top-level window never holds the focus id itself. Other windows lose it only when theirs
  // is the id stored.
  if (dialog == nullptr || dialog == window || dialog->focusId == 0) return;
  if (window->id == dialog->focusId) dialog->focusId = 0;
}

void Give(WindowObject* item) {
  WindowObject* dialog = TopLevel(item);
  if (dialog != nullptr && dialog != item) dialog->focusId = item->id;
}

}  // namespace dialog_focus
