// Crash handling on the portable backend: the fatal signals (on a stack of
// their own, so that a stack overflow is caught too) and the C++ terminate
// handler end the process with kExitCrashed after writing the crash line.
#include "platform/crash.h"

#include "platform/crash_text.h"
#include "platform/posix/posix_path.h"

#include <csignal>
#include <cstdint>
#include <exception>

#include <fcntl.h>
#include <unistd.h>

namespace {

int s_logFd = -1;
volatile std::sig_atomic_t s_crashing = 0;

void WriteAll(int fd, const char* data, std::size_t size) {
  if (fd < 0) return;
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written <= 0) return;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

[[noreturn]] void EndCrashed(const char* cause) {
  if (s_crashing == 0) {
    s_crashing = 1;
    CCrashText logLine;
    logLine.Line(cause, "\r\n");  // the log's own line end
    WriteAll(s_logFd, logLine.Data(), logLine.Size());
    CCrashText line;
    line.Line(cause, "\n");
    WriteAll(STDERR_FILENO, line.Data(), line.Size());
  }
  ::_exit(kExitCrashed);
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "access violation (SIGSEGV";
    case SIGBUS:
      return "bus error (SIGBUS";
    case SIGFPE:
      return "arithmetic error (SIGFPE";
    case SIGILL:
      return "illegal instruction (SIGILL";
    case SIGABRT:
      return "abort (SIGABRT";
    default:
      return "fatal signal (";
  }
}

void OnSignal(int signal, siginfo_t* info, void*) {
  CCrashText cause;
  cause.Add(SignalName(signal));
  // Only a fault has an address; a signal sent by kill or raise does not.
  if (signal != SIGABRT && info != nullptr && info->si_code > 0)
    cause.Add(" at ").AddHex(reinterpret_cast<std::uintptr_t>(info->si_addr), 16);
  cause.Add(")");
  EndCrashed(cause.Data());
}

void OnTerminate() { EndCrashed(CCrashText::UnhandledErrorCause().Data()); }

}  // namespace

void InstallCrashHandlers() {
  static char alternateStack[1 << 16];
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof(alternateStack);
  ::sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_sigaction = OnSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
    ::sigaction(signal, &action, nullptr);
  std::set_terminate(OnTerminate);
}

void SetCrashLog(const std::string& path) {
  if (s_logFd >= 0) ::close(s_logFd);
  s_logFd = path.empty() ? -1 : ::open(ToPosixPath(path).c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
}
