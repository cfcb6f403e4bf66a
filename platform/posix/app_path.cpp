/*
 * Makes a program path absolute in three steps. It splits off a leading drive, puts the current
 * folder (with its separators turned to '\') in front of a relative rest, and then rebuilds the
 * path from its names after "." and ".." are resolved.
 */
#include "platform/posix/app_path.h"

#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

bool IsSeparator(char ch) { return ch == '\\' || ch == '/'; }

std::string CurrentFolder() {
  std::error_code error;
  std::string folder = std::filesystem::current_path(error).string();
  // Without a current folder, the root "\" stands in its place.
  if (error) return "\\";
  for (char& ch : folder) {
    if (ch == '/') ch = '\\';
  }
  return folder;
}

}  // namespace

std::string MakeAbsoluteAppPath(const std::string& folder) {
  std::string drive;
  std::string rest = folder;
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    drive = rest.substr(0, 2);
    rest = rest.substr(2);
  }
  // A drive given without a separator after it, as in "X:a", still gets the host's current folder,
  // not one kept per drive.
  if (rest.empty() || !IsSeparator(rest[0])) rest = CurrentFolder() + "\\" + rest;

  std::vector<std::string> names;
  std::string::size_type start = 0;
  // The loop uses <= so that the last name is read even with no separator after it. Empty names
  // from doubled separators are skipped.
  while (start <= rest.size()) {
    std::string::size_type end = start;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    const std::string name = rest.substr(start, end - start);
    if (name == "..") {
      // A ".." at the root is dropped. For example, "X:\..\a\.\b\..\c" becomes "X:\a\c".
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    start = end + 1;
  }

  std::string result = drive;
  for (const std::string& name : names) result += "\\" + name;
  // With no names left, the result is the root: "\", or "X:\" with a drive.
  if (names.empty()) result += "\\";
  return result;
}
