// RegKey and registry_admin over the in-memory registry. An open key is its
// root and path, looked up at each use: a key deleted while open answers
// ERROR_KEY_DELETED, as on the platform.
#include "platform/registry.h"

#include "platform/headless.h"
#include "platform/posix/registry_store.h"

#include <cstring>
#include <utility>

namespace {

// Codes this file returns besides kErrorSuccess, kErrorFileNotFound and kErrorMoreData.
constexpr long kErrorInvalidHandle = 6;
constexpr long kErrorInvalidParameter = 87;
constexpr long kErrorKeyDeleted = 1018;

// What m_hKey points to: the names, not a pointer into the store, so erasing the subtree leaves no
// dangling handle, and a key deleted and then recreated at the same path is found again by the old
// handle.
struct OpenKey {
  RegRoot root;
  std::vector<std::string> names;
};

}  // namespace

// Close runs first so any previous OpenKey is freed. Create makes every missing key and never
// fails, so this always succeeds; an empty path opens the root itself.
long RegKey::CreateForRead(RegRoot root, const std::string& path) {
  Close();
  std::vector<std::string> names = registry_store::SplitPath(path);
  registry_store::Create(root, names);
  m_hKey = new OpenKey{root, std::move(names)};
  return kErrorSuccess;
}

long RegKey::OpenForRead(RegRoot root, const std::string& path) {
  Close();
  std::vector<std::string> names = registry_store::SplitPath(path);
  // Close has already run, so a missing key leaves m_hKey null and later queries return
  // kErrorInvalidHandle.
  if (registry_store::Find(root, names) == nullptr) return kErrorFileNotFound;
  m_hKey = new OpenKey{root, std::move(names)};
  return kErrorSuccess;
}

long RegKey::QueryValue(const std::string& name, RegType& type, std::uint8_t* data,
                        std::uint32_t& size) const {
  const auto* open = static_cast<const OpenKey*>(m_hKey);
  if (open == nullptr) return kErrorInvalidHandle;
  registry_store::Key* key = registry_store::Find(open->root, open->names);
  if (key == nullptr) return kErrorKeyDeleted;
  const registry_store::Value* value = registry_store::FindValue(*key, name);
  if (value == nullptr) {
    type = RegType::None;
    return kErrorFileNotFound;
  }
  // The type is set before the size checks. Null data asks for the length only. A buffer that is
  // too small gets the needed length back with kErrorMoreData and nothing copied: 10 bytes stored
  // and size 4 leave size at 10.
  type = value->type;
  const auto needed = static_cast<std::uint32_t>(value->data.size());
  if (data == nullptr) {
    size = needed;
    return kErrorSuccess;
  }
  if (needed > size) {
    size = needed;
    return kErrorMoreData;
  }
  // Skipped for an empty value, whose data() may be null.
  if (needed > 0) std::memcpy(data, value->data.data(), needed);
  size = needed;
  return kErrorSuccess;
}

void RegKey::Close() {
  // Deleting null does nothing, so Close can run on a key that is already closed.
  delete static_cast<OpenKey*>(m_hKey);
  m_hKey = nullptr;
}

namespace registry_admin {

long SetValue(RegRoot root, const std::string& path, const std::string& name, RegType type,
              const std::vector<std::uint8_t>& data) {
  registry_store::Key* key = registry_store::Create(root, registry_store::SplitPath(path));
  // Names match without regard to case, so setting "PATH" over a stored "Path" replaces its type
  // and data but keeps the stored spelling.
  registry_store::Value* value = registry_store::FindValue(*key, name);
  if (value == nullptr) {
    key->values.push_back(registry_store::Value{name, type, {}});
    value = &key->values.back();
  }
  value->type = type;
  value->data = data;
  return kErrorSuccess;
}

bool KeyExists(RegRoot root, const std::string& path) {
  return registry_store::Find(root, registry_store::SplitPath(path)) != nullptr;
}

long DeleteTree(RegRoot root, const std::string& path) {
  const std::vector<std::string> names = registry_store::SplitPath(path);
  // No path would name the root itself and empty all of it.
  if (names.empty()) return kErrorInvalidParameter;
  return registry_store::Remove(root, names) ? kErrorSuccess : kErrorFileNotFound;
}

}  // namespace registry_admin

void headless::ResetRegistry() { registry_store::Clear(); }
