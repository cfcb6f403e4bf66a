// Files, folders, the shell and the process environment.
// Paths are ANSI byte strings with '\' as separator; the portable backend maps
// '\' to '/' (and drops a drive prefix "X:") where it meets the file system.
#pragma once

#include "platform/types.h"

#include <cstdint>
#include <memory>
#include <string>

// GetFileAttributesA: false when the path cannot be examined.
bool PathExists(const std::string& path);
bool PathIsDirectory(const std::string& path);

// The number of characters of the full path the system makes of path
// (GetFullPathNameW: made absolute, "." and ".." resolved), which is what it
// measures against its path limits. The portable backend counts the
// program's own absolute form of the path.
std::size_t FullPathLength(const std::string& path);
// The full path the system makes of path (GetFullPathNameA); the path itself
// when the system cannot make one.
std::string GetFullPath(const std::string& path);

// Wildcard search with the shape of CFileFind: FindFile starts it,
// FindNextFile steps to the next match and tells whether another follows.
class CFileFind {
 public:
  CFileFind();
  ~CFileFind();
  CFileFind(const CFileFind&) = delete;
  CFileFind& operator=(const CFileFind&) = delete;

  bool FindFile(const std::string& pattern);
  bool FindNextFile();
  void Close();
  bool IsDirectory() const;
  bool IsDots() const;
  std::string GetFileName() const;
  // The searched folder made absolute, a backslash, the file name.
  std::string GetFilePath() const;

 private:
  struct State;
  std::unique_ptr<State> m_pState;
};

// SHFileOperationA(FO_COPY) of one source path to one destination path with
// FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR (plus what flags adds).
struct ShellCopyResult {
  int shellResult = 0;   // 0 when the shell reported success
  bool aborted = false;  // fAnyOperationsAborted
  bool Succeeded() const { return shellResult == 0 && !aborted; }
};
enum class ShellCopyMode { Interactive, Silent };  // Silent adds FOF_SILENT | FOF_NOERRORUI
ShellCopyResult ShellCopy(const std::string& source, const std::string& destination,
                          ShellCopyMode mode = ShellCopyMode::Interactive);

// ShellExecuteA(no owner, "open", target, no parameters, no folder, show).
// True when the shell reported success (result above 32).
bool ShellOpen(const std::string& target, ShowCommand show);
// The same with SEE_MASK_FLAG_NO_UI: a failure shows no error box.
bool ShellOpenQuiet(const std::string& target, ShowCommand show);

// For a run that nobody watches: the system shows none of its own error boxes
// for this process (SetErrorMode: critical errors, files it cannot open,
// faults). No effect on the portable backend, which shows none.
void SuppressSystemErrorBoxes();

// SHGetSpecialFolderPathA(no owner, 260-byte buffer, id, no create); "" on failure.
constexpr int kCsidlCommonAppData = 0x23;
std::string GetSpecialFolderPath(int csidl);

void SleepMilliseconds(unsigned milliseconds);
