// File attributes and the thread's pause.
#include "platform/files.h"

#include "platform/win32/win32.h"

namespace {
DWORD AttributesOf(const std::string& path) { return ::GetFileAttributesA(path.c_str()); }
}  // namespace

bool PathExists(const std::string& path) { return AttributesOf(path) != INVALID_FILE_ATTRIBUTES; }

bool PathIsDirectory(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void SleepMilliseconds(unsigned milliseconds) { ::Sleep(milliseconds); }
