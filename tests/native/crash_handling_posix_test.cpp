// How the process ends when nothing handles what went wrong: with exit code
// 70, after a last line in the registered log that says so. (The Windows side
// is tested end to end, on the real executable under Wine.)
#include "platform/crash.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <csignal>
#include <stdexcept>
#include <string>

namespace {

std::string LastLine(const std::string& text) {
  std::string trimmed = text;
  while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r')) trimmed.pop_back();
  return trimmed.substr(trimmed.find_last_of('\n') + 1);
}

// A real fault: a write to a page that may not be touched.
void Fault() {
  void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile int*>(page) = 1;
}

void Throw() { throw std::runtime_error("the disk is on fire"); }
void ThrowThroughNoexcept() noexcept { Throw(); }

struct CrashCase {
  const char* name;
  void (*crash)();
  const char* lastLineStart;  // what follows is the fault's address, if any, and the end
};

TEST(CrashHandlingDeathTest, EveryUnhandledFailureEndsWith70AndTheLogSaysSoLast) {
  const CrashCase cases[] = {
      {"fault", Fault, "Crashed: access violation (SIGSEGV at 0x"},
      {"exception", ThrowThroughNoexcept,
       "Crashed: an error that nothing handled (the disk is on fire)"},
      {"abort", [] { std::abort(); }, "Crashed: abort (SIGABRT)"},
  };
  for (const CrashCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    dir.WriteFile("run.log", "Log: run.log\r\ninstalled  [X] FW a.hex\r\n");
    const std::string log = dir.WinPath("run.log");
    EXPECT_EXIT(
        {
          InstallCrashHandlers();
          SetCrashLog(log);
          c.crash();
        },
        ::testing::ExitedWithCode(kExitCrashed), "Crashed: ");
    const std::string text = dir.ReadFile("run.log");
    EXPECT_EQ(0u, text.find("Log: run.log\r\ninstalled  [X] FW a.hex\r\n")) << text;
    const std::string last = LastLine(text);
    EXPECT_EQ(0u, last.find(c.lastLineStart)) << last;
    const std::string end = "; the program ended here, with exit code 70";
    ASSERT_GE(last.size(), end.size());
    EXPECT_EQ(end, last.substr(last.size() - end.size()));
  }
}

}  // namespace
