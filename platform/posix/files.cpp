// GetFileAttributesA's two questions, answered by stat.
#include "platform/files.h"

#include "platform/posix/app_path.h"
#include "platform/posix/posix_path.h"

#include <sys/stat.h>

namespace {

// stat follows links, so a dangling link reads as absent. An empty path, or one that ToPosixPath
// maps to nothing, is false without calling stat.
bool Stat(const std::string& path, struct stat& info) {
  if (path.empty()) return false;
  const std::string host = ToPosixPath(path);
  return !host.empty() && ::stat(host.c_str(), &info) == 0;
}

}  // namespace

bool PathExists(const std::string& path) {
  struct stat info {};
  return Stat(path, info);
}

bool PathIsDirectory(const std::string& path) {
  struct stat info {};
  return Stat(path, info) && S_ISDIR(info.st_mode);
}

// The length of the absolute form; no terminator is counted.
std::size_t FullPathLength(const std::string& path) { return MakeAbsoluteAppPath(path).size(); }

std::string GetFullPath(const std::string& path) { return MakeAbsoluteAppPath(path); }
