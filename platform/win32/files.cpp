// File attributes and the thread's pause.
#include "platform/files.h"

#include "platform/win32/win32.h"

#include <string>

namespace {
DWORD AttributesOf(const std::string& path) { return ::GetFileAttributesA(path.c_str()); }
}  // namespace

bool PathExists(const std::string& path) { return AttributesOf(path) != INVALID_FILE_ATTRIBUTES; }

bool PathIsDirectory(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::size_t FullPathLength(const std::string& path) {
  // The wide form: the ANSI one measures in a buffer of MAX_PATH characters.
  const std::wstring wide = win32::AnsiToWide(path);
  const DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  // The size that the full path needs counts its closing zero.
  return needed > 0 ? needed - 1 : wide.size();
}

std::string GetFullPath(const std::string& path) {
  const DWORD needed = ::GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::string full(needed, '\0');
  const DWORD written = ::GetFullPathNameA(path.c_str(), needed, full.data(), nullptr);
  if (written == 0 || written >= needed) return path;
  full.resize(written);
  return full;
}

void SleepMilliseconds(unsigned milliseconds) { ::Sleep(milliseconds); }
