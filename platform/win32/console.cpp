// Standard output and error of the GUI executable. Handles that the starter
// gave us (a redirection to a file or a pipe, an inherited console) are kept;
// only missing ones are taken from the console of the parent process.
#include "platform/console.h"

#include "platform/win32/win32.h"

namespace {

bool IsUsable(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  // FILE_TYPE_UNKNOWN is also the answer for a valid handle of no known kind.
  ::SetLastError(NO_ERROR);
  return ::GetFileType(handle) != FILE_TYPE_UNKNOWN || ::GetLastError() == NO_ERROR;
}

void WriteAll(DWORD which, const std::string& text) {
  const HANDLE handle = ::GetStdHandle(which);
  if (!IsUsable(handle)) return;
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const DWORD chunk = left > 0x10000000 ? 0x10000000 : static_cast<DWORD>(left);
    DWORD written = 0;
    if (::WriteFile(handle, data, chunk, &written, nullptr) == FALSE || written == 0) return;
    data += written;
    left -= written;
  }
}

// A console output handle for the process's whole life (it is one of the
// standard handles from then on).
void UseConsoleFor(DWORD which) {
  const HANDLE console =
      ::CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (console != INVALID_HANDLE_VALUE) ::SetStdHandle(which, console);
}

}  // namespace

bool AttachParentConsole() {
  const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
  const bool outputUsable = IsUsable(output);
  const bool errorUsable = IsUsable(error);
  if (outputUsable && errorUsable) return true;
  if (::AttachConsole(ATTACH_PARENT_PROCESS) == FALSE) return outputUsable;
  // Attaching may replace the standard handles; a redirection must survive it.
  if (outputUsable)
    ::SetStdHandle(STD_OUTPUT_HANDLE, output);
  else
    UseConsoleFor(STD_OUTPUT_HANDLE);
  if (errorUsable)
    ::SetStdHandle(STD_ERROR_HANDLE, error);
  else
    UseConsoleFor(STD_ERROR_HANDLE);
  return IsUsable(::GetStdHandle(STD_OUTPUT_HANDLE));
}

void WriteStdout(const std::string& text) { WriteAll(STD_OUTPUT_HANDLE, text); }

void WriteStderr(const std::string& text) { WriteAll(STD_ERROR_HANDLE, text); }
