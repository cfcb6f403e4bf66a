// The key readers of CBifSection: each key is read by its own call of the
// platform's profile functions, from the file and section the object holds.
#include "package/BifSection.h"

#include "kit/mbstring.h"
#include "package/ProfileValues.h"
#include "platform/profile.h"

#include <cstring>
#include <utility>

namespace {

constexpr std::uint32_t kValueBufferSize = 256;
constexpr std::size_t kMaxListValues = 256;

}  // namespace

std::string CBifSection::GetKeyString(const std::string& key) const {
  char buffer[kValueBufferSize] = {};
  profile::GetString(m_strSection, key, "", buffer, kValueBufferSize, m_strBifFile);
  buffer[kValueBufferSize - 1] = '\0';
  std::string value(buffer, strnlen(buffer, kValueBufferSize));

  // A ';' starts a comment, so it can never be part of a value.
  const std::string::size_type comment = MbFindFirst(value, ';');
  if (comment != std::string::npos) value.erase(comment);
  TrimTrailingBlanks(value);
  return value;
}

std::uint32_t CBifSection::GetKeyInt(const std::string& key) const {
  return profile::GetInt(m_strSection, key, 0, m_strBifFile);
}

int CBifSection::GetKeyList(const char* keyFormat, std::vector<std::string>& values) const {
  values.clear();
  values.shrink_to_fit();
  for (int i = 0; values.size() < kMaxListValues; ++i) {
    std::string value = GetKeyString(FormatText(keyFormat, i));
    if (value.empty()) break;
    values.push_back(std::move(value));
  }
  return static_cast<int>(values.size());
}

int CBifSection::GetKeyVector(const char* keyFormat, std::vector<std::string>& values) const {
  values.clear();
  for (int i = 0; values.size() < kMaxListValues; ++i) {
    std::string value = GetKeyString(FormatText(keyFormat, i));
    if (value.empty()) break;
    values.push_back(std::move(value));
  }
  return static_cast<int>(values.size());
}

std::string CBifSection::GetFileBaseName(const std::string& path) {
  const std::string::size_type slash = MbFindLast(path, '\\');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // The last four characters are a dot and a three-letter extension.
  if (name.size() < 4) return std::string();
  return name.substr(0, name.size() - 4);
}
