// For the Windows tests and benchmarks of the profile functions: the platform
// parses a file again on every call while its time stamp is recent, so files
// written just now are given an old one, as files unpacked from an archive
// have.
#pragma once

#include "platform/win32/win32.h"

// Sets the last write time of an open file to an hour ago.
inline void SetWrittenAnHourAgo(HANDLE file) {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER time;
  time.LowPart = now.dwLowDateTime;
  time.HighPart = now.dwHighDateTime;
  time.QuadPart -= 36000000000ull;  // an hour in 100 ns steps
  FILETIME old;
  old.dwLowDateTime = time.LowPart;
  old.dwHighDateTime = time.HighPart;
  SetFileTime(file, nullptr, nullptr, &old);
}
