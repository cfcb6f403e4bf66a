/*
 * Runs Tolvane.exe to its end for the command-line tests, watching all along for any top-level
 * window the process creates, and turns its output file and logs into lines the tests compare.
 * RunTolvaneIn starts the process with the scenario's environment and an output file, then polls:
 * EnumWindows with CollectWindow records each new window of that process once, visible ones may be
 * posted WM_CLOSE, the caller's hook runs, and the process is given 10 ms to exit, until
 * kRunTimeoutMs has passed. WithoutTimeStamps and FileLines reduce log lines to text that stays
 * the same from run to run.
 */
#include "tests/e2e/CommandLineTest.h"

#include "tests/e2e/FileTree.h"
#include "tests/e2e/TolvaneProcess.h"
#include "tests/e2e/WindowQuery.h"
#include "tests/support/LogStamp.h"

#include <functional>
#include <iostream>
#include <memory>
#include <set>

namespace {

// Reaches CollectWindow through EnumWindows' LPARAM; found and known point at objects in the
// caller's frame, which outlive each enumeration.
struct WindowSearch {
  DWORD processId;
  std::vector<TopWindow>* found;
  std::set<HWND>* known;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<WindowSearch*>(lParam);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // Windows of other processes are skipped, and the set keeps a handle seen in an earlier polling
  // pass from being recorded twice; returning TRUE lets the enumeration go on.
  if (owner != search->processId || !search->known->insert(window).second) return TRUE;
  search->found->push_back(
      {window, ClassNameOf(window), TextOf(window), IsWindowVisible(window) != FALSE});
  return TRUE;
}

}  // namespace

// Splits at '\n' and drops one trailing '\r' per line, so "a\r\n\r\nb\r\n" gives "a", "" and "b":
// an empty line inside is kept, but no empty line follows a final line end, and empty text gives
// no lines.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  while (start < text.size()) {
    std::string::size_type end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// A text shorter than the prefix compares unequal and gives false; an empty prefix matches every
// text.
bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

RunResult RunTolvaneIn(const Scenario& scenario, const std::vector<std::string>& args,
                       bool closeWindows,
                       const std::function<void(TolvaneProcess&)>& whileRunning) {
  RunResult run;
  StartOptions options;
  options.args = args;
  options.outputFile = scenario.Path("output.txt");
  std::string error;
  const std::unique_ptr<TolvaneProcess> process = TolvaneProcess::Start(
      DriverFolder() + "\\Tolvane.exe", scenario.Environment(), error, options);
  EXPECT_TRUE(process) << error;
  if (!process) return run;
  std::set<HWND> known;
  WindowSearch search{process->Id(), &run.windows, &known};
  const ULONGLONG deadline = GetTickCount64() + kRunTimeoutMs;
  bool ended = false;
  while (!ended && GetTickCount64() < deadline) {
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    if (closeWindows) {
      for (const TopWindow& window : run.windows) {
        // Posted on every pass while the window stays visible, so a message box or dialog waiting
        // for a click is dismissed; hidden windows are only recorded.
        if (window.visible) PostMessageA(window.handle, WM_CLOSE, 0, 0);
      }
    }
    if (whileRunning) whileRunning(*process);
    ended = process->WaitForExit(10);
  }
  // One more enumeration after the loop catches windows created after the last pass.
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
  if (!ended) {
    // Killing the process keeps a hung run from outliving the test; exitCode stays STILL_ACTIVE
    // and output stays empty.
    ADD_FAILURE() << "Tolvane.exe did not end: it may be waiting for a click";
    process->Kill();
    return run;
  }
  run.exitCode = process->ExitCode();
  // A missing output file gives no lines.
  run.output = SplitLines(ReadBytes(options.outputFile).value_or(""));
  for (const std::string& line : run.output) std::cout << "  | " << line << "\n";
  return run;
}

RunResult CommandLineTest::RunTolvane(const std::vector<std::string>& args, bool closeWindows) {
  return RunTolvaneIn(scenario, args, closeWindows);
}

std::vector<std::string> CommandLineTest::ReadLog(const std::string& path) const {
  return WithoutTimeStamps(SplitLines(ReadBytes(path).value_or("")));
}

std::vector<std::string> WithoutTimeStamps(const std::vector<std::string>& lines) {
  std::vector<std::string> bare;
  for (const std::string& line : lines) {
    // A line without a stamp is a failure but is still passed on, as WithoutLogStamp returns it.
    EXPECT_TRUE(BeginsWithLogStamp(line)) << "no time stamp: " << line;
    bare.push_back(WithoutLogStamp(line));
  }
  return bare;
}

void CommandLineTest::ExpectNoWindow(const RunResult& run) {
  for (const TopWindow& window : run.windows) {
    ADD_FAILURE() << "a window appeared: class \"" << window.className << "\", title \""
                  << window.title << "\"" << (window.visible ? ", visible" : ", hidden");
  }
}

void CommandLineTest::SetBothTools() {
  scenario.SetKbrTool(scenario.Path("tools\\kbr"));
  scenario.SetKbrBusRoot(scenario.Path("roots\\kbr"));
  scenario.SetQioTool(scenario.Path("roots\\qio"));
}

std::vector<std::string> CommandLineTest::FileLines(const std::vector<std::string>& lines) const {
  std::vector<std::string> found;
  // Taken by value because the folder is replaced inside the copy.
  for (std::string line : lines) {
    // Only lines beginning with one of the three words are kept; every other line is dropped.
    if (!StartsWith(line, "installed") && !StartsWith(line, "failed") &&
        !StartsWith(line, "refused"))
      continue;
    // Each occurrence of the scenario's folder becomes "@", so "installed <folder>\x\a.hex" turns
    // into "installed @\x\a.hex"; the search starts again from the front, which ends because "@"
    // cannot contain the folder.
    for (std::string::size_type at = line.find(scenario.Folder()); at != std::string::npos;
         at = line.find(scenario.Folder()))
      line.replace(at, scenario.Folder().size(), "@");
    found.push_back(line);
  }
  return found;
}
