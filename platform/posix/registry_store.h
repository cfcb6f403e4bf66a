// The in-memory registry of the portable backend: two roots of keys, names
// compared without regard to ASCII letter case, values kept byte for byte.
#pragma once

#include "platform/registry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace registry_store {

struct Value {
  std::string name;
  RegType type = RegType::None;
  std::vector<std::uint8_t> data;
};

struct Key {
  std::string name;
  std::vector<std::unique_ptr<Key>> subkeys;
  std::vector<Value> values;
};

// The path's names ('\' separated; empty names are skipped).
std::vector<std::string> SplitPath(const std::string& path);

// The key, or null; Create makes the missing keys on the way.
Key* Find(RegRoot root, const std::vector<std::string>& names);
Key* Create(RegRoot root, const std::vector<std::string>& names);
// Removes the key and everything below it; false when it does not exist.
// The root itself is only emptied.
bool Remove(RegRoot root, const std::vector<std::string>& names);

Value* FindValue(Key& key, const std::string& name);

void Clear();

}  // namespace registry_store
