// The fixture of the tests that run Tolvane.exe from a command line as an
// administrator, a fleet tool or a build pipeline would: to its end, with
// its output in a file, and a look for windows all along (none may appear).
#pragma once

#include "tests/e2e/Scenario.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// The program's exit codes, as the README lists them.
constexpr DWORD kOk = 0;
constexpr DWORD kFilesFailed = 1;
constexpr DWORD kNoUpdateTool = 2;
constexpr DWORD kNothingToInstall = 3;
constexpr DWORD kLogFailed = 4;
constexpr DWORD kFolderUnreadable = 5;
constexpr DWORD kLaunchFailed = 7;
constexpr DWORD kUsage = 64;
constexpr DWORD kBusy = 1618;

constexpr DWORD kRunTimeoutMs = 60000;

struct TopWindow {
  HWND handle = nullptr;
  std::string className;
  std::string title;
  bool visible = false;
};

// What one run left behind.
struct RunResult {
  DWORD exitCode = STILL_ACTIVE;
  std::vector<TopWindow> windows;  // every top-level window the process ever had
  std::vector<std::string> output;
};

class TolvaneProcess;

// Runs Tolvane.exe in the scenario with args to its end, looking for windows
// all along. closeWindows: a window that appears is asked to close.
// whileRunning is called every few milliseconds while the program runs (it
// may end it the hard way).
RunResult RunTolvaneIn(const Scenario& scenario, const std::vector<std::string>& args,
                       bool closeWindows = false,
                       const std::function<void(TolvaneProcess&)>& whileRunning = {});

std::vector<std::string> SplitLines(const std::string& text);
// A log's lines without the time stamp each begins with (a test failure for
// a line without one).
std::vector<std::string> WithoutTimeStamps(const std::vector<std::string>& lines);
bool StartsWith(const std::string& text, const std::string& prefix);

class CommandLineTest : public ::testing::Test {
 protected:
  // RunTolvaneIn of the fixture's scenario.
  RunResult RunTolvane(const std::vector<std::string>& args, bool closeWindows = false);

  // The log's lines without their time stamps.
  std::vector<std::string> ReadLog(const std::string& path) const;
  static void ExpectNoWindow(const RunResult& run);
  void SetBothTools();

  // The lines of a log that report files, with the scenario's folder as "@".
  std::vector<std::string> FileLines(const std::vector<std::string>& lines) const;

  Scenario scenario;
};
