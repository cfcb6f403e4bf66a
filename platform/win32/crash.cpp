// Crash handling on Win32: the process's top-level exception filter, the
// C++ terminate handler and SIGABRT all end the process with kExitCrashed
// after writing the crash line. The filter replaces the one of the C run
// time (which would turn a fault into a signal and then into exit code 3 or
// the system's crash dialog).
#include "platform/crash.h"

#include "platform/crash_text.h"
#include "platform/win32/win32.h"

#include <csignal>
#include <cstdint>
#include <exception>

namespace {

HANDLE s_log = INVALID_HANDLE_VALUE;
volatile LONG s_crashing = 0;

// Exception codes the SDK headers here name under other names or not at all.
constexpr DWORD kStackBufferOverrun = 0xC0000409;
constexpr DWORD kHeapCorruption = 0xC0000374;

const char* ExceptionName(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
      return "access violation";
    case EXCEPTION_IN_PAGE_ERROR:
      return "page that could not be read";
    case EXCEPTION_STACK_OVERFLOW:
      return "stack overflow";
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
      return "illegal instruction";
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
      return "division by zero";
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
      return "array bounds exceeded";
    case EXCEPTION_DATATYPE_MISALIGNMENT:
      return "misaligned data";
    case kStackBufferOverrun:
      return "stack buffer overrun";
    case kHeapCorruption:
      return "heap corruption";
    default:
      return "unhandled exception";
  }
}

void WriteAll(HANDLE file, const char* data, std::size_t size) {
  if (file == INVALID_HANDLE_VALUE || file == nullptr) return;
  while (size > 0) {
    DWORD written = 0;
    if (!::WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) || written == 0)
      return;
    data += written;
    size -= written;
  }
}

[[noreturn]] void EndCrashed(const char* cause) {
  // The first crash reports; a crash while reporting, or in another thread
  // at the same time, only ends the process.
  if (::InterlockedExchange(&s_crashing, 1) == 0) {
    CCrashText line;
    line.Line(cause, "\r\n");
    WriteAll(s_log, line.Data(), line.Size());
    WriteAll(::GetStdHandle(STD_ERROR_HANDLE), line.Data(), line.Size());
  }
  ::TerminateProcess(::GetCurrentProcess(), kExitCrashed);
  ::ExitProcess(kExitCrashed);
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD* record = info != nullptr ? info->ExceptionRecord : nullptr;
  const DWORD code = record != nullptr ? record->ExceptionCode : 0;
  const auto address =
      record != nullptr ? reinterpret_cast<std::uintptr_t>(record->ExceptionAddress) : 0;
  CCrashText cause;
  cause.Add(ExceptionName(code))
      .Add(" (exception ")
      .AddHex(code, 8)
      .Add(" at ")
      .AddHex(address, 16)
      .Add(")");
  EndCrashed(cause.Data());
}

void OnTerminate() { EndCrashed(CCrashText::UnhandledErrorCause().Data()); }

void OnAbort(int) { EndCrashed("abort"); }

}  // namespace

void InstallCrashHandlers() {
  ::SetUnhandledExceptionFilter(OnUnhandledException);
  std::set_terminate(OnTerminate);
  std::signal(SIGABRT, OnAbort);
}

void SetCrashLog(const std::string& path) {
  if (s_log != INVALID_HANDLE_VALUE) ::CloseHandle(s_log);
  s_log = INVALID_HANDLE_VALUE;
  if (path.empty()) return;
  // The log's own writer keeps it open; both write at its end.
  s_log = ::CreateFileA(path.c_str(), FILE_APPEND_DATA,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}
