// Registry roots and an owned key for the backend's registry files.
#pragma once

#include "platform/registry.h"
#include "platform/win32/win32.h"

namespace win32 {

inline HKEY RootKey(RegRoot root) {
  return root == RegRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// RegCloseKey on destruction.
class ScopedKey {
 public:
  ScopedKey() = default;
  ~ScopedKey() {
    if (m_hKey != nullptr) ::RegCloseKey(m_hKey);
  }
  ScopedKey(const ScopedKey&) = delete;
  ScopedKey& operator=(const ScopedKey&) = delete;
  HKEY* Receive() { return &m_hKey; }
  HKEY Get() const { return m_hKey; }

 private:
  HKEY m_hKey = nullptr;
};

}  // namespace win32
