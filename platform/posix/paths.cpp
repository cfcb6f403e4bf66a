#include "platform/paths.h"

#include "platform/posix/app_path.h"

namespace {
bool IsSeparator(char ch) { return ch == '\\' || ch == '/'; }
}  // namespace

bool IsAbsolutePath(const std::string& path) {
  if (!path.empty() && IsSeparator(path[0])) return true;
  return path.size() >= 3 && path[1] == ':' && IsSeparator(path[2]) &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// The host has one tree: a drive named in front means nothing to it.
std::string FullPath(const std::string& path) {
  std::string full = MakeAbsoluteAppPath(path);
  if (full.size() >= 2 && full[1] == ':') full.erase(0, 2);
  return full;
}
