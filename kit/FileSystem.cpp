/*
 * Thin wrappers over the platform's file calls. FileExists also accepts a null path and answers
 * false.
 */
#include "kit/FileSystem.h"

#include <cstdlib>

bool FileExists(const char* path) { return path != nullptr && PathExists(path); }

ShellCopyResult ShellCopyFiles(std::string source, std::string destination, ShellCopyMode mode) {
  return ShellCopy(source, destination, mode);
}

std::string GetTempFolder() {
  std::string folder = "C:\\";
  // A TEMP that is set but empty is used as is.
  if (const char* value = std::getenv("TEMP")) folder = value;
  return folder;
}

std::string GetSpecialFolder(int csidl) { return GetSpecialFolderPath(csidl); }
