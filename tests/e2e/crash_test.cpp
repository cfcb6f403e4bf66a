// A crash of Tolvane.exe /S, provoked from outside: once the run's log says
// that it has started, the test starts a thread in the running process at an
// address where no code is, which faults as a crash inside a system function
// does. The process must end with its own crash exit code, never 0, and its
// log's last line must say that it crashed. Nothing in Tolvane.exe serves the
// test: it is the executable that users get.
#include "tests/e2e/CommandLineTest.h"
#include "tests/e2e/FileTree.h"
#include "tests/e2e/Packages.h"
#include "tests/e2e/Scenario.h"
#include "tests/e2e/TolvaneProcess.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr DWORD kExitCrashed = 70;

std::string LastLine(const std::string& text) {
  std::string trimmed = text;
  while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r')) trimmed.pop_back();
  return trimmed.substr(trimmed.find_last_of('\n') + 1);
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Starts /S and faults a thread of it once its log shows the run under way.
// False when the run ended before the fault could be made (too quick).
bool CrashWhileInstalling(const Scenario& scenario, const std::string& log, DWORD& exitCode) {
  StartOptions options;
  options.args = {"/S", "/LOG=" + log};
  options.outputFile = scenario.Path("output.txt");
  std::string error;
  const std::unique_ptr<TolvaneProcess> process = TolvaneProcess::Start(
      DriverFolder() + "\\Tolvane.exe", scenario.Environment(), error, options);
  EXPECT_TRUE(process) << error;
  if (!process) return true;
  const ULONGLONG deadline = GetTickCount64() + 60000;
  while (!Contains(ReadBytes(log).value_or(""), "Unattended install started")) {
    if (process->HasExited() || GetTickCount64() > deadline) {
      process->Kill();
      return false;
    }
    Sleep(1);
  }
  // Address 0x10 holds no code: the thread faults on its first instruction.
  const auto nowhere = reinterpret_cast<LPTHREAD_START_ROUTINE>(static_cast<std::uintptr_t>(0x10));
  HANDLE thread = CreateRemoteThread(process->Handle(), nullptr, 0, nowhere, nullptr, 0, nullptr);
  EXPECT_NE(thread, nullptr) << "CreateRemoteThread failed, error " << GetLastError();
  if (thread != nullptr) CloseHandle(thread);
  if (!process->WaitForExit(60000)) {
    ADD_FAILURE() << "Tolvane.exe did not end after the fault";
    process->Kill();
  }
  exitCode = process->ExitCode();
  return true;
}

TEST(Crash, AFaultInTheUnattendedRunEndsItWith70AndTheLogSaysSoLast) {
  // A firmware file large enough that copying and checking it takes a while.
  for (const std::size_t megabytes : {64u, 256u}) {
    Scenario scenario;
    scenario.SetKbrTool(scenario.Path("tools\\kbr"));
    scenario.SetKbrBusRoot(scenario.Path("roots\\kbr"));
    scenario.AddPackageFile("a.bif", BifSection("X", {"FW=.\\bus\\ab-12\\firmware\\a.hex"}));
    scenario.AddPackageFile("a.hex", std::string(megabytes << 20, 'h'));
    const std::string log = scenario.Path("install.log");
    DWORD exitCode = 0;
    if (!CrashWhileInstalling(scenario, log, exitCode)) {
      std::cout << "  the run of " << megabytes << " MB ended before the fault; once more\n";
      continue;
    }
    EXPECT_EQ(kExitCrashed, exitCode);
    const std::string text = ReadBytes(log).value_or("");
    const std::vector<std::string> lines = SplitLines(text);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("Log: " + log, WithoutTimeStamps({lines.front()}).front()) << text;
    const std::string last = LastLine(text);
    std::cout << "  | " << last << "\n";
    EXPECT_EQ(
        "Crashed: access violation (exception 0xC0000005 at 0x0000000000000010); the program "
        "ended here, with exit code 70",
        last);
    return;
  }
  ADD_FAILURE() << "every run ended before the fault could be made";
}

}  // namespace
