// The live headless windows. A handle is the record's address; every use of a
// handle goes through Find, so that a stale handle reads as no window (as a
// destroyed window's handle does on the platform) instead of freed memory.
#pragma once

#include "platform/posix/window_record.h"

#include <cstddef>
#include <string>

namespace window_store {

// A new record, a child of parent (appended: last in tab order) or top-level.
WindowObject* Create(WindowObject* parent);

// Destroys the window and its children; bound objects are detached first.
void Destroy(WindowObject* window);

// The live record of a handle, or null.
WindowObject* Find(WindowHandle handle);

// The first direct child with that id (GetDlgItem), or null.
WindowObject* Child(WindowObject* parent, int id);

// The window and every ancestor have WS_VISIBLE (IsWindowVisible).
bool IsShown(const WindowObject* window);

// The class name, compared without regard to ASCII letter case.
bool IsClass(const WindowObject* window, const char* className);

std::size_t LiveCount();

}  // namespace window_store
