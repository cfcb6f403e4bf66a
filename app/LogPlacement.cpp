#include "app/LogPlacement.h"

#include "kit/mbstring.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace {

bool StartsWithFolded(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (FoldPathChar(text[i]) != FoldPathChar(prefix[i])) return false;
  return true;
}

// The folder part of a path ("" for a bare name).
std::string ParentOf(const std::string& path) {
  const std::string::size_type slash = path.find_last_of("\\/");
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

std::string NameOf(const std::string& path) {
  const std::string::size_type slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool IsInsideFolder(const std::string& path, const std::string& folder) {
  // The log's folder exists when the log can be written, so its long form
  // can be had; the file itself may not exist yet.
  const std::string full = FullPath(ParentOf(path)) + "\\" + NameOf(path);
  std::string inside = FullPath(folder);
  if (inside.empty() || (inside.back() != '\\' && inside.back() != '/')) inside += '\\';
  return StartsWithFolded(full, inside);
}

std::string FreeLogPath(const std::string& path) {
  if (!PathExists(path)) return path;
  const std::string stem = path.size() > 4 && path.compare(path.size() - 4, 4, ".log") == 0
                               ? path.substr(0, path.size() - 4)
                               : path;
  for (int number = 2;; ++number) {
    const std::string candidate = stem + "-" + std::to_string(number) + ".log";
    if (!PathExists(candidate)) return candidate;
  }
}
