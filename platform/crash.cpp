// The parts of crash handling that are the same on every backend.
#include "platform/crash.h"

#include "platform/crash_text.h"

namespace {
constexpr const char* kCrashPrefix = "Crashed: ";
constexpr const char* kCrashSuffix = "; the program ended here, with exit code 70";
static_assert(kExitCrashed == 70, "the crash line names the exit code");
}  // namespace

CCrashText& CCrashText::Line(const char* cause, const char* lineEnd) {
  return Add(kCrashPrefix).Add(cause).Add(kCrashSuffix).Add(lineEnd);
}

std::string CrashLine(const std::string& cause) { return kCrashPrefix + cause + kCrashSuffix; }
