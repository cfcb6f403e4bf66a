// Writing and removing registry keys, for tests and tools.
#include "platform/registry.h"

#include "platform/win32/registry_key.h"

namespace registry_admin {

long SetValue(RegRoot root, const std::string& path, const std::string& name, RegType type,
              const std::vector<std::uint8_t>& data) {
  win32::ScopedKey key;
  const LONG status =
      ::RegCreateKeyExA(win32::RootKey(root), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, key.Receive(), nullptr);
  if (status != ERROR_SUCCESS) return status;
  // For a string whose last byte is not zero the system looks at the byte
  // after the data, and stores one more byte when that is zero. A guard byte
  // behind a copy keeps that read inside our buffer and the value as given.
  std::vector<std::uint8_t> guarded(data);
  guarded.push_back(0xFF);
  return ::RegSetValueExA(key.Get(), name.c_str(), 0, static_cast<DWORD>(type), guarded.data(),
                          static_cast<DWORD>(data.size()));
}

bool KeyExists(RegRoot root, const std::string& path) {
  win32::ScopedKey key;
  return ::RegOpenKeyExA(win32::RootKey(root), path.c_str(), 0, KEY_READ, key.Receive()) ==
         ERROR_SUCCESS;
}

long DeleteTree(RegRoot root, const std::string& path) {
  // No path would name the root itself and empty all of it.
  if (path.empty()) return ERROR_INVALID_PARAMETER;
  return ::RegDeleteTreeA(win32::RootKey(root), path.c_str());
}

}  // namespace registry_admin
