/*
 * File-system helpers the tests use to build and check their folders: attribute tests, recursive
 * folder creation, whole-file write and read, recursive removal and listing. All of them work on
 * '\'-separated paths through the ANSI Win32 calls.
 */
#include "tests/e2e/FileTree.h"

#include "tests/e2e/UniqueHandle.h"

#include <windows.h>

namespace {

DWORD AttributesOf(const std::string& path) { return GetFileAttributesA(path.c_str()); }

// FindFirstFileA lists "." and ".." in every folder; recursing into them would never end.
bool IsDots(const char* name) { return std::string(name) == "." || std::string(name) == ".."; }

// relative is the path prefix below the starting folder, so a file found in folder\sub is stored
// as "sub\f.txt"; a folder that cannot be listed adds nothing, without error.
void CollectFiles(const std::string& folder, const std::string& relative,
                  std::vector<std::string>& files) {
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (IsDots(data.cFileName)) continue;
    const std::string name = relative.empty() ? data.cFileName : relative + "\\" + data.cFileName;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      CollectFiles(folder + "\\" + data.cFileName, name, files);
    else
      files.push_back(name);
  } while (FindNextFileA(find, &data));
  FindClose(find);
}

}  // namespace

bool IsFile(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeFolders(const std::string& path) {
  if (path.empty() || IsFolder(path)) return true;
  const std::string::size_type slash = path.find_last_of('\\');
  // Parents are made first, from the top down; the slash > 2 test stops at a drive root, so for
  // "C:\a\b" it makes "C:\a" and then "C:\a\b" but never tries "C:".
  if (slash != std::string::npos && slash > 2 && !MakeFolders(path.substr(0, slash))) return false;
  // ERROR_ALREADY_EXISTS counts as success, so a folder made by someone else in between does not
  // fail the call.
  return CreateDirectoryA(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
  const std::string::size_type slash = path.find_last_of('\\');
  if (slash != std::string::npos && !MakeFolders(path.substr(0, slash))) return false;
  // CREATE_ALWAYS truncates an existing file, and share mode 0 keeps others out while writing.
  UniqueHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return false;
  DWORD written = 0;
  // One WriteFile call; success needs every byte written.
  return WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

std::optional<std::string> ReadBytes(const std::string& path) {
  // Sharing read and write lets the tests read a log or output file that another process still has
  // open for writing.
  UniqueHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  // Reads until ReadFile fails or reports 0 bytes at the end; a failure partway returns the bytes
  // read so far.
  while (ReadFile(file.Get(), buffer, sizeof(buffer), &read, nullptr) && read > 0)
    bytes.append(buffer, read);
  return bytes;
}

bool RemoveTree(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  // A missing path already counts as removed.
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    // Clears a read-only attribute, which would make DeleteFileA fail.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return DeleteFileA(path.c_str()) != FALSE;
  }
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((path + "\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      // The children's results are ignored; anything left behind makes the final RemoveDirectoryA
      // fail, which reports it.
      if (!IsDots(data.cFileName)) RemoveTree(path + "\\" + data.cFileName);
    } while (FindNextFileA(find, &data));
    FindClose(find);
  }
  return RemoveDirectoryA(path.c_str()) != FALSE;
}

std::vector<std::string> FilesBelow(const std::string& folder) {
  std::vector<std::string> files;
  CollectFiles(folder, "", files);
  return files;
}
