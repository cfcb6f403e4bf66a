// Packages at the edges of what a description file can be: section names at
// the length where the platform's profile functions crash (in every form that
// changes how the platform counts them), long keys, values and lines, many
// sections, many lines without '=', every byte-order mark and broken
// encodings, files at and over the size limit, paths at the platform's path
// limit. The crash harness runs each through Tolvane.exe.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct PackageFile {
  std::string name;
  std::string bytes;
};

struct ExtremePackage {
  std::string name;
  std::vector<PackageFile> files;
  // When not 0: the package folder's full path is made this many characters long.
  std::size_t folderLength = 0;
};

// The packages of a short run; longRun adds the slow ones (a hundred thousand
// sections, a million keys).
std::vector<ExtremePackage> ExtremePackages(bool longRun);
