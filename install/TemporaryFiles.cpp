/*
 * Makes and recognizes temporary names made of a prefix, sixteen hex digits and a suffix, and
 * deletes leftover plain files with such names from a folder.
 */
#include "install/TemporaryFiles.h"

#include "kit/mbstring.h"
#include "platform/file_ops.h"
#include "platform/files.h"

namespace {

constexpr char kPrefix[] = "~tv";
constexpr char kSuffix[] = ".tmp";
constexpr std::size_t kDigits = 16;

bool IsHexDigit(char ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

bool EqualsIgnoringCase(const std::string& text, std::size_t at, const char* ascii) {
  for (std::size_t i = 0; ascii[i] != '\0'; ++i) {
    if (AsciiLowerChar(text[at + i]) != ascii[i]) return false;
  }
  return true;
}

}  // namespace

std::string TemporaryName(std::uint64_t random) {
  static const char kHex[] = "0123456789abcdef";
  std::string name = kPrefix;
  for (std::size_t i = 0; i < kDigits; ++i)
    name.push_back(kHex[(random >> (4 * (kDigits - 1 - i))) & 0xF]);
  return name + kSuffix;
}

bool IsTemporaryName(const std::string& name) {
  if (name.size() != kTemporaryNameLength) return false;
  if (!EqualsIgnoringCase(name, 0, kPrefix)) return false;
  // The length check above keeps both comparisons inside the name, and the digits between them may
  // be in either case.
  if (!EqualsIgnoringCase(name, name.size() - (sizeof(kSuffix) - 1), kSuffix)) return false;
  for (std::size_t i = sizeof(kPrefix) - 1; i < sizeof(kPrefix) - 1 + kDigits; ++i) {
    if (!IsHexDigit(name[i])) return false;
  }
  return true;
}

std::vector<std::string> RemoveLeftovers(const std::string& folder) {
  std::vector<std::string> candidates;
  CFileFind finder;
  // Each hit of the wildcard is checked again with IsTemporaryName, and folders are skipped.
  if (finder.FindFile(folder + "\\~tv*.tmp")) {
    bool more = true;
    while (more) {
      more = finder.FindNextFile();
      if (!finder.IsDirectory() && IsTemporaryName(finder.GetFileName()))
        candidates.push_back(folder + "\\" + finder.GetFileName());
    }
  }
  finder.Close();
  std::vector<std::string> removed;
  // Deletion waits until the search is closed, and a path is reported only when RemoveRegularFile
  // returns 0.
  for (const std::string& path : candidates) {
    if (RemoveRegularFile(path) == 0) removed.push_back(path);
  }
  return removed;
}
