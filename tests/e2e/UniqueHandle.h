// A kernel handle that is closed when its owner goes away.
#pragma once

#include <windows.h>

class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE handle) : m_handle(handle) {}
  ~UniqueHandle() { Reset(); }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  // Moves leave the source empty, so exactly one object closes the handle.
  UniqueHandle(UniqueHandle&& other) noexcept : m_handle(other.m_handle) {
    other.m_handle = nullptr;
  }
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      m_handle = other.m_handle;
      other.m_handle = nullptr;
    }
    return *this;
  }

  HANDLE Get() const { return m_handle; }
  // Both null and INVALID_HANDLE_VALUE count as no handle, because CreateFile reports failure with
  // the latter and most other calls with null.
  bool Valid() const { return m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE; }
  // Reset closes only a valid handle and always leaves the object empty, so calling it twice is
  // harmless.
  void Reset() {
    if (Valid()) CloseHandle(m_handle);
    m_handle = nullptr;
  }

 private:
  HANDLE m_handle = nullptr;
};
