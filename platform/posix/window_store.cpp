/*
 * Keeps every headless window record in one map, keyed by the record's own address, which owns it;
 * a handle is that address. Create links a record under its parent. Destroy detaches bound
 * objects, unlinks the window from its parent and from dialogs it owns, then frees the subtree.
 * Find is the single path from a handle to a record.
 */
#include "platform/posix/window_store.h"

#include "platform/window.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace window_store {
namespace {

using Store = std::unordered_map<WindowObject*, std::unique_ptr<WindowObject>>;

// A function-local static, so the map exists before its first use from any file.
Store& Windows() {
  static Store windows;
  return windows;
}

// Recurses into children first. DetachHandle clears the link only when it still points at that
// object, and the next line clears it regardless.
void Unbind(WindowObject* window) {
  for (WindowObject* child : window->children) Unbind(child);
  if (window->object != nullptr) window->object->DetachHandle();
  window->object = nullptr;
}

// Each child is erased before its parent, because erasing the parent frees the children list being
// walked.
void Erase(WindowObject* window) {
  for (WindowObject* child : window->children) Erase(child);
  Windows().erase(window);
}

// ASCII letters only; every other byte passes through unchanged.
char Lower(char ch) { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + 32) : ch; }

}  // namespace

WindowObject* Create(WindowObject* parent) {
  auto record = std::make_unique<WindowObject>();
  WindowObject* window = record.get();
  window->parent = parent;
  if (parent != nullptr) parent->children.push_back(window);
  Windows().emplace(window, std::move(record));
  return window;
}

void Destroy(WindowObject* window) {
  if (Find(window) == nullptr) return;
  // Objects learn first, while every record they might look at still exists.
  Unbind(window);
  // Only the parent's list is touched; a parent that is already gone keeps no list to clean.
  if (window->parent != nullptr && Find(window->parent) != nullptr) {
    auto& siblings = window->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
  }
  // Owned dialogs outlive nothing of their owner: forget the link.
  for (auto& entry : Windows()) {
    if (entry.first->owner == window) entry.first->owner = nullptr;
  }
  Erase(window);
}

WindowObject* Find(WindowHandle handle) {
  if (handle == nullptr) return nullptr;
  const auto found = Windows().find(handle);
  return found == Windows().end() ? nullptr : found->second.get();
}

WindowObject* Child(WindowObject* parent, int id) {
  if (parent == nullptr) return nullptr;
  for (WindowObject* child : parent->children) {
    if (child->id == id) return child;
  }
  return nullptr;
}

bool IsShown(const WindowObject* window) {
  if (window == nullptr) return false;
  for (; window != nullptr; window = window->parent) {
    if (!window->IsVisibleStyle()) return false;
  }
  return true;
}

// Example: "BUTTON" against "Button" matches, but "Buttons" against "Button" fails on length.
// Non-letters compare exactly.
bool IsClass(const WindowObject* window, const char* className) {
  if (window == nullptr) return false;
  const std::string& name = window->className;
  std::string::size_type i = 0;
  for (; i < name.size() && className[i] != '\0'; ++i) {
    if (Lower(name[i]) != Lower(className[i])) return false;
  }
  return i == name.size() && className[i] == '\0';
}

std::size_t LiveCount() { return Windows().size(); }

}  // namespace window_store
