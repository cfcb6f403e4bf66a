/*
 * Holds the registry as two static trees, one per root, in which each Key owns its subkeys through
 * unique_ptr and holds its values inline. Every operation walks from a root along SplitPath's
 * names, matching each level by a linear scan that ignores ASCII letter case. The functions share
 * only these trees and need no call order.
 */
#include "platform/posix/registry_store.h"

#include <algorithm>
#include <cstddef>

namespace registry_store {
namespace {

// Only A-Z are folded, with no locale, so non-ASCII bytes must match exactly.
char Lower(char ch) { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + 32) : ch; }

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::string::size_type i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// Any root other than CurrentUser selects the local-machine tree.
Key& Root(RegRoot root) {
  static Key currentUser;
  static Key localMachine;
  return root == RegRoot::CurrentUser ? currentUser : localMachine;
}

Key* Subkey(Key& key, const std::string& name) {
  for (auto& subkey : key.subkeys) {
    if (SameName(subkey->name, name)) return subkey.get();
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> names;
  std::string::size_type start = 0;
  while (start <= path.size()) {
    std::string::size_type end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) names.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

Key* Find(RegRoot root, const std::vector<std::string>& names) {
  Key* key = &Root(root);
  for (const std::string& name : names) {
    key = Subkey(*key, name);
    if (key == nullptr) return nullptr;
  }
  return key;
}

Key* Create(RegRoot root, const std::vector<std::string>& names) {
  Key* key = &Root(root);
  for (const std::string& name : names) {
    Key* next = Subkey(*key, name);
    // A new key takes the spelling given here; an existing one keeps its own.
    if (next == nullptr) {
      key->subkeys.push_back(std::make_unique<Key>());
      next = key->subkeys.back().get();
      next->name = name;
    }
    key = next;
  }
  return key;
}

bool Remove(RegRoot root, const std::vector<std::string>& names) {
  if (names.empty()) {
    Root(root).subkeys.clear();
    Root(root).values.clear();
    return true;
  }
  // For {"A", "B", "C"} the parent is A\B, and only C is erased from it, which frees its whole
  // subtree.
  const std::vector<std::string> parentNames(names.begin(), names.end() - 1);
  Key* parent = Find(root, parentNames);
  if (parent == nullptr) return false;
  auto& subkeys = parent->subkeys;
  const auto found = std::find_if(subkeys.begin(), subkeys.end(), [&](const auto& subkey) {
    return SameName(subkey->name, names.back());
  });
  if (found == subkeys.end()) return false;
  subkeys.erase(found);
  return true;
}

Value* FindValue(Key& key, const std::string& name) {
  for (Value& value : key.values) {
    if (SameName(value.name, name)) return &value;
  }
  return nullptr;
}

void Clear() {
  Remove(RegRoot::CurrentUser, {});
  Remove(RegRoot::LocalMachine, {});
}

}  // namespace registry_store
