// The parts of crash handling that are the same on every backend.
#include "platform/crash.h"

#include "platform/crash_text.h"

#include <exception>

namespace {
constexpr const char* kCrashPrefix = "Crashed: ";
constexpr const char* kCrashSuffix = "; the program ended here, with exit code 70";
// The suffix spells out 70, so this keeps its text in step with kExitCrashed.
static_assert(kExitCrashed == 70, "the crash line names the exit code");
}  // namespace

CCrashText& CCrashText::Line(const char* cause, const char* lineEnd) {
  // Each Add stops at the buffer's end, so an overlong cause cuts the line short.
  return Add(kCrashPrefix).Add(cause).Add(kCrashSuffix).Add(lineEnd);
}

std::string CrashLine(const std::string& cause) { return kCrashPrefix + cause + kCrashSuffix; }

CCrashText CCrashText::UnhandledErrorCause() {
  CCrashText cause;
  cause.Add("an error that nothing handled");
  // Outside a handler current_exception is null and the cause stays generic; rethrowing is the
  // only way to reach what() of the exception in flight.
  if (const std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& error) {
      cause.Add(" (").Add(error.what()).Add(")");
    } catch (...) {
      cause.Add(" (an exception of unknown type)");
    }
  }
  return cause;
}
