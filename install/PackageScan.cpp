/*
 * Builds the package folder's path under the temporary folder and runs wildcard searches in it.
 * ForEachFile drives a CFileFind, passes each match that is not a folder to a callback, and counts
 * them. The two public finders differ only in whether they append the full path or the bare name.
 */
#include "install/PackageScan.h"

#include "kit/FileSystem.h"
#include "kit/mbstring.h"
#include "platform/files.h"

#include <string>

// Each pattern takes the folder through its %s.
const char* const kPackageFilePatterns[3] = {"%s\\*.hex", "%s\\*.bif", "%s\\*.bpf"};

std::string GetPackageFolder() { return FormatText("%s\\FWSetup", GetTempFolder().c_str()); }

namespace {

// Runs the search and hands every match that is not a folder to take.
template <typename Take>
int ForEachFile(const std::string& pattern, Take take) {
  CFileFind finder;
  // With no match, nothing is appended and the count is 0.
  if (!finder.FindFile(pattern)) return 0;
  int count = 0;
  bool more = true;
  while (more) {
    // FindNextFile must be called before each match is read. It returns false for the last one,
    // which is still taken before the loop ends.
    more = finder.FindNextFile();
    if (finder.IsDirectory()) continue;
    take(finder);
    ++count;
  }
  finder.Close();
  return count;
}

}  // namespace

int FindFilePaths(const std::string& pattern, std::vector<std::string>& paths) {
  return ForEachFile(pattern,
                     [&](const CFileFind& match) { paths.push_back(match.GetFilePath()); });
}

int FindFileNames(const std::string& pattern, std::vector<std::string>& names) {
  return ForEachFile(pattern, [&](const CFileFind& match) {
    const std::string path = match.GetFilePath();
    const std::string::size_type slash = MbFindLast(path, '\\');
    // A path with no separator is kept whole as the name.
    names.push_back(slash == std::string::npos ? path : path.substr(slash + 1));
  });
}
