// What RegKey does the same on every backend: owning one open key, which
// each backend's Close releases.
#include "platform/registry.h"

#include <utility>

RegKey::~RegKey() { Close(); }

RegKey::RegKey(RegKey&& other) noexcept : m_hKey(std::exchange(other.m_hKey, nullptr)) {}

RegKey& RegKey::operator=(RegKey&& other) noexcept {
  if (this != &other) {
    Close();
    m_hKey = std::exchange(other.m_hKey, nullptr);
  }
  return *this;
}
