// Registry access with the semantics of RegCreateKeyExA / RegQueryValueExA.
// The portable backend keeps an in-memory store that tests fill.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class RegRoot { CurrentUser, LocalMachine };

enum class RegType : std::uint32_t {
  None = 0,
  Sz = 1,
  ExpandSz = 2,
  Binary = 3,
  Dword = 4,
  MultiSz = 7,
  Qword = 11
};

// Win32 error codes the reader distinguishes.
constexpr long kErrorSuccess = 0;
constexpr long kErrorFileNotFound = 2;
constexpr long kErrorInvalidData = 13;
constexpr long kErrorMoreData = 234;

// An open key (RegCloseKey on destruction). Move-only.
class RegKey {
 public:
  RegKey() = default;
  ~RegKey();
  RegKey(RegKey&& other) noexcept;
  RegKey& operator=(RegKey&& other) noexcept;
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;

  // RegCreateKeyExA(root, path, 0, no class, REG_OPTION_NON_VOLATILE, KEY_READ):
  // opens the key, creating it (empty) when it does not exist.
  long CreateForRead(RegRoot root, const std::string& path);
  // RegOpenKeyExA(root, path, 0, KEY_READ): opens the key only when it exists
  // (kErrorFileNotFound otherwise); creates nothing.
  long OpenForRead(RegRoot root, const std::string& path);
  // RegQueryValueExA: on entry size is the buffer's size; on return the size of
  // the data (or the size needed, with kErrorMoreData). type is set on return.
  long QueryValue(const std::string& name, RegType& type, std::uint8_t* data,
                  std::uint32_t& size) const;
  bool IsOpen() const { return m_hKey != nullptr; }
  void Close();

 private:
  void* m_hKey = nullptr;
};

// Writing and inspection, for tests and tools (not used by the wizard).
namespace registry_admin {
long SetValue(RegRoot root, const std::string& path, const std::string& name, RegType type,
              const std::vector<std::uint8_t>& data);
bool KeyExists(RegRoot root, const std::string& path);
long DeleteTree(RegRoot root, const std::string& path);
}  // namespace registry_admin
