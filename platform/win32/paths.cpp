/*
 * Turns a path into an absolute canonical form. The system resolves the path against the current
 * directory, trailing separators are dropped except on a drive root, and a path that exists is
 * expanded to its long names. IsAbsolutePath tells whether a path is already rooted as a UNC or
 * drive path.
 */
#include "platform/paths.h"

#include "platform/win32/win32.h"

#include <vector>

namespace {

bool IsSeparator(char ch) { return ch == '\\' || ch == '/'; }

std::string FullPathName(const std::string& path) {
  // Asked with no buffer, the call returns the size it needs, counting the terminating zero; on
  // failure the path comes back as given.
  const DWORD needed = ::GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::vector<char> buffer(needed + 1);
  const DWORD length =
      ::GetFullPathNameA(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
  // A length as large as the buffer means the result grew between the two calls; the input is kept
  // rather than a cut path.
  if (length == 0 || length >= buffer.size()) return path;
  return std::string(buffer.data(), length);
}

// The long form of a path that exists; "" when it does not.
std::string LongPathName(const std::string& path) {
  const DWORD needed = ::GetLongPathNameA(path.c_str(), nullptr, 0);
  if (needed == 0) return "";
  std::vector<char> buffer(needed + 1);
  const DWORD length =
      ::GetLongPathNameA(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
  if (length == 0 || length >= buffer.size()) return "";
  return std::string(buffer.data(), length);
}

}  // namespace

bool IsAbsolutePath(const std::string& path) {
  // Two leading separators of either kind mark a UNC path; "C:\x" and "c:/x" count, while "C:x"
  // has no separator after the colon and does not.
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return true;
  return path.size() >= 3 && path[1] == ':' && IsSeparator(path[2]) &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::string FullPath(const std::string& path) {
  std::string full = FullPathName(path);
  // "C:\" keeps its separator; any other path loses a trailing one.
  while (full.size() > 3 && IsSeparator(full.back())) full.pop_back();
  const std::string longForm = LongPathName(full);
  return longForm.empty() ? full : longForm;
}
