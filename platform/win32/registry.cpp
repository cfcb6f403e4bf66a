// RegKey over the real registry.
#include "platform/registry.h"

#include "platform/win32/registry_key.h"

#include <utility>

// The shared enums and error codes carry the Win32 values, so the casts below pass them through
// unchanged.
static_assert(static_cast<DWORD>(RegType::Sz) == REG_SZ);
static_assert(static_cast<DWORD>(RegType::ExpandSz) == REG_EXPAND_SZ);
static_assert(static_cast<DWORD>(RegType::Dword) == REG_DWORD);
static_assert(static_cast<DWORD>(RegType::MultiSz) == REG_MULTI_SZ);
static_assert(static_cast<DWORD>(RegType::Qword) == REG_QWORD);
static_assert(kErrorSuccess == ERROR_SUCCESS && kErrorFileNotFound == ERROR_FILE_NOT_FOUND);
static_assert(kErrorInvalidData == ERROR_INVALID_DATA && kErrorMoreData == ERROR_MORE_DATA);

// Opens the key with read rights only, creating it and any missing parents when absent; the
// previous key is closed first, so on failure the object holds none.
long RegKey::CreateForRead(RegRoot root, const std::string& path) {
  Close();
  HKEY key = nullptr;
  const LONG status = ::RegCreateKeyExA(win32::RootKey(root), path.c_str(), 0, nullptr,
                                        REG_OPTION_NON_VOLATILE, KEY_READ, nullptr, &key, nullptr);
  if (status == ERROR_SUCCESS) m_hKey = key;
  return status;
}

long RegKey::OpenForRead(RegRoot root, const std::string& path) {
  Close();
  HKEY key = nullptr;
  const LONG status = ::RegOpenKeyExA(win32::RootKey(root), path.c_str(), 0, KEY_READ, &key);
  if (status == ERROR_SUCCESS) m_hKey = key;
  return status;
}

// On entry size is the capacity of data; on return it is the value's size, also when
// ERROR_MORE_DATA reports a buffer too small or when a null data asks only for the size.
long RegKey::QueryValue(const std::string& name, RegType& type, std::uint8_t* data,
                        std::uint32_t& size) const {
  DWORD nativeType = REG_NONE;
  DWORD nativeSize = size;
  const LONG status = ::RegQueryValueExA(static_cast<HKEY>(m_hKey), name.c_str(), nullptr,
                                         &nativeType, data, &nativeSize);
  type = static_cast<RegType>(nativeType);
  size = nativeSize;
  return status;
}

void RegKey::Close() {
  if (m_hKey == nullptr) return;
  ::RegCloseKey(static_cast<HKEY>(m_hKey));
  m_hKey = nullptr;
}
