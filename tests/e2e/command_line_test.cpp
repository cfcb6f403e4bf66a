// The command line under a real Windows loader, as fleet tools run it: the
// switches of other installers, a run as SYSTEM with the roots given, two
// runs at once, the log's first lines, and --help started without a console.
#include "tests/e2e/CommandLineTest.h"
#include "tests/e2e/FileTree.h"
#include "tests/e2e/Packages.h"
#include "tests/e2e/Scenario.h"
#include "tests/e2e/Texts.h"
#include "tests/e2e/TolvaneProcess.h"
#include "tests/e2e/UniqueHandle.h"
#include "tests/e2e/WindowQuery.h"
#include "tests/e2e/WizardTest.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The lock that keeps Tolvane installs one at a time (app/InstallLock.h).
constexpr const char* kInstallLock = "Global\\Tolvane.Install";

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool Holds(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const std::string& line : lines)
    if (StartsWith(line, prefix)) return true;
  return false;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "  | " + line + "\n";
  return text;
}

std::vector<std::string> WithFolder(std::vector<std::string> args, const Scenario& scenario) {
  for (std::string& arg : args) {
    if (const std::string::size_type at = arg.find('@'); at != std::string::npos)
      arg.replace(at, 1, scenario.Folder());
  }
  return args;
}

using FleetCommandLineTest = CommandLineTest;

struct FleetCase {
  const char* name;
  std::vector<std::string> args;  // "@" stands for the scenario's folder
  DWORD exitCode;
  const char* report;  // a line the output must begin with
};

void PrintTo(const FleetCase& c, std::ostream* os) { *os << c.name; }

const FleetCase kFleetCases[] = {
    {"InnoTemplate",
     {"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART", "/SP-", "/LOG=@\\fleet.log"},
     kOk,
     "Exit code 0"},
    {"MsiexecTemplate", {"/qn", "/norestart"}, kOk, "Exit code 0"},
    {"BareLog", {"/S", "/LOG"}, kOk, "Log: @\\temp\\Tolvane-"},
    {"AnyOrder", {"--json", "@\\temp\\FWSetup", "--plan"}, kOk, "  \"packageDir\""},
    {"RelativeRoot", {"/S", "/ROOT=roots\\kbr"}, kUsage, "Tolvane: /ROOT=roots\\kbr: a full path"},
    // Quoted "/ROOT=...\roots\" by the test as by many a template: the
    // backslash escapes the closing quote, and the folder ends in a quote.
    {"RootEndingInABackslash",
     {"/S", "/ROOT=@\\roots\\"},
     kUsage,
     "Tolvane: /ROOT=@\\roots\": a folder name cannot hold '\"'"},
    {"UnknownSwitch", {"/VERYSILENT", "/DIR=C:\\x"}, kUsage, "Tolvane: unknown option /DIR=C:\\x"},
};

class FleetTemplateTest : public FleetCommandLineTest,
                          public ::testing::WithParamInterface<FleetCase> {};

TEST_P(FleetTemplateTest, EndsWithItsCodeAndNoWindow) {
  const FleetCase& c = GetParam();
  SetBothTools();
  AddTypicalPackage(scenario);
  const RunResult run = RunTolvane(WithFolder(c.args, scenario));
  EXPECT_EQ(c.exitCode, run.exitCode);
  ExpectNoWindow(run);
  EXPECT_TRUE(Holds(run.output, WithFolder({c.report}, scenario).front()))
      << "no line begins with " << c.report;
  EXPECT_EQ(c.exitCode == kOk && !StartsWith(c.name, "AnyOrder"),
            Exists(scenario.Path("roots\\kbr\\bus\\ab-12\\firmware\\a.hex")));
}

INSTANTIATE_TEST_SUITE_P(Fleet, FleetTemplateTest, ::testing::ValuesIn(kFleetCases),
                         CaseName<FleetCase>);

// An agent running as SYSTEM has none of the user's registry: no update tool
// is found there. With the package folder and the roots given, it installs,
// and leaves the registry as it found it.
TEST_F(FleetCommandLineTest, RunAsSystemInstallsIntoTheGivenRoots) {
  scenario.AddFile(scenario.Path("unpacked\\a.bif"),
                   BifSection("X", {"FW=.\\bus\\ab-12\\firmware\\a.hex"}));
  scenario.AddFile(scenario.Path("unpacked\\a.hex"), "firmware A");
  const std::string log = scenario.Path("system.log");
  const RunResult run = RunTolvane({"/VERYSILENT", "/SOURCE=" + scenario.Path("unpacked"),
                                    "/ROOT=" + scenario.Path("stage\\one"),
                                    // quoted "...\two\\": the folder with its backslash
                                    "/ROOT=" + scenario.Path("stage\\two\\\\"), "/LOG=" + log});
  EXPECT_EQ(kOk, run.exitCode);
  ExpectNoWindow(run);
  for (const char* root : {"stage\\one", "stage\\two"})
    EXPECT_EQ(
        "firmware A",
        ReadBytes(scenario.Path(std::string(root) + "\\bus\\ab-12\\firmware\\a.hex")).value_or(""))
        << root;
  EXPECT_FALSE(Scenario::KeyExists(kCompanyKey));
  const std::vector<std::string> lines = ReadLog(log);
  EXPECT_TRUE(
      Holds(lines, "Firmware root: " + scenario.Path("stage\\one") + " (command line (/ROOT))"))
      << Joined(lines);
  EXPECT_TRUE(
      Holds(lines, "Firmware root: " + scenario.Path("stage\\two") + " (command line (/ROOT))"));
  EXPECT_TRUE(
      Holds(lines, "Package folder: " + scenario.Path("unpacked") + " (command line /SOURCE)"));
}

// Support staff's first questions: which program, which user, which roots
// from where. Every line of the file carries its time.
TEST_F(FleetCommandLineTest, LogOpensWithVersionUserAndRoots) {
  scenario.SetKbrTool(scenario.Path("tools\\kbr"));
  scenario.SetKbrBusRoot(scenario.Path("roots\\kbr"));
  AddTypicalPackage(scenario);
  const std::string log = scenario.Path("install.log");
  const RunResult run = RunTolvane({"/S", "/LOG=" + log});
  EXPECT_EQ(kOk, run.exitCode);
  const std::vector<std::string> lines = ReadLog(log);
  ASSERT_GE(lines.size(), 7u) << Joined(lines);
  char user[257] = {};
  DWORD size = sizeof(user);
  ASSERT_TRUE(GetUserNameA(user, &size));
  EXPECT_EQ("Log: " + log, lines[0]);
  EXPECT_EQ(std::string("Tolvane ") + text::kVersion + " (file version 4.0.0.3)", lines[1]);
  EXPECT_EQ(std::string("User: ") + user, lines[2]);
  EXPECT_TRUE(Holds(lines, "Firmware root: " + scenario.Path("roots\\kbr") +
                               " (ZELK-KBR-Update, BusRoot in HKCU\\Software\\ZELK "
                               "Software\\ZELK-KBR-Update\\Common)"))
      << Joined(lines);
  // The console has the same lines without the time stamps.
  EXPECT_EQ(lines, run.output);
}

// A log named inside the package folder would replace a file of it: it is
// refused, however the path is spelt, and nothing is installed.
TEST_F(FleetCommandLineTest, LogInsideThePackageIsRefused) {
  SetBothTools();
  AddTypicalPackage(scenario);
  const std::string bif = ReadBytes(scenario.PackageFolder() + "\\a.bif").value_or("");
  for (const std::string& log : {scenario.PackageFolder() + "\\a.bif",
                                 scenario.TempFolder() + "\\fwsetup\\..\\FWSETUP\\A.BIF",
                                 scenario.TempFolder() + "/FWSetup/a.hex"}) {
    SCOPED_TRACE(log);
    const RunResult run = RunTolvane({"/S", "/LOG=" + log});
    EXPECT_EQ(kLogFailed, run.exitCode);
    ASSERT_FALSE(run.output.empty());
    EXPECT_TRUE(
        StartsWith(run.output[0], "Tolvane: the log " + log + " is inside the package folder"))
        << run.output[0];
    EXPECT_EQ(bif, ReadBytes(scenario.PackageFolder() + "\\a.bif").value_or(""));
    EXPECT_FALSE(Exists(scenario.Path("roots")));
  }
}

// Holds the install lock as another Tolvane run would, until released.
class HeldLock {
 public:
  HeldLock() : m_mutex(CreateMutexA(nullptr, TRUE, kInstallLock)) {}
  ~HeldLock() { Release(); }
  bool Held() const { return m_mutex.Valid(); }
  void Release() {
    if (m_mutex.Valid() && !m_released) ReleaseMutex(m_mutex.Get());
    m_released = true;
  }

 private:
  UniqueHandle m_mutex;
  bool m_released = false;
};

std::unique_ptr<TolvaneProcess> StartTolvane(const Scenario& scenario,
                                             const std::vector<std::string>& args,
                                             const std::string& outputName) {
  StartOptions options;
  options.args = args;
  options.outputFile = scenario.Path(outputName);
  std::string error;
  std::unique_ptr<TolvaneProcess> process = TolvaneProcess::Start(
      DriverFolder() + "\\Tolvane.exe", scenario.Environment(), error, options);
  EXPECT_TRUE(process) << error;
  return process;
}

// Two installs at once: while one holds the lock, a run with a short wait
// ends with 1618 and touches nothing; runs that wait long enough install
// one after the other, and neither reports a failed copy.
TEST_F(FleetCommandLineTest, ConcurrentRunsWaitOrEndBusy) {
  SetBothTools();
  AddFullPackage(scenario, "ab-12");
  HeldLock other;
  ASSERT_TRUE(other.Held());

  const auto first = StartTolvane(scenario, {"/S", "/LOG=" + scenario.Path("first.log")}, "1.txt");
  const auto second =
      StartTolvane(scenario, {"/S", "/LOG=" + scenario.Path("second.log")}, "2.txt");
  const auto hurried = StartTolvane(
      scenario, {"/S", "/LOCKTIMEOUT=1", "/LOG=" + scenario.Path("hurried.log")}, "3.txt");
  ASSERT_TRUE(first && second && hurried);
  ASSERT_TRUE(hurried->WaitForExit(30000));
  EXPECT_EQ(kBusy, hurried->ExitCode());
  const std::vector<std::string> busyLog = ReadLog(scenario.Path("hurried.log"));
  EXPECT_TRUE(Holds(busyLog, "Another Tolvane install is still running after 1 s"))
      << Joined(busyLog);
  EXPECT_FALSE(first->HasExited());
  EXPECT_FALSE(second->HasExited());
  EXPECT_FALSE(Exists(scenario.Path("roots")));

  other.Release();
  ASSERT_TRUE(first->WaitForExit(kRunTimeoutMs));
  ASSERT_TRUE(second->WaitForExit(kRunTimeoutMs));
  EXPECT_EQ(kOk, first->ExitCode());
  EXPECT_EQ(kOk, second->ExitCode());
  for (const char* log : {"first.log", "second.log"}) {
    const std::vector<std::string> lines = ReadLog(scenario.Path(log));
    EXPECT_TRUE(Holds(lines, "Waited ")) << log << "\n" << Joined(lines);
    EXPECT_TRUE(Holds(lines, "Exit code 0")) << log;
    EXPECT_FALSE(Holds(lines, "failed")) << log << "\n" << Joined(lines);
  }
}

// A top-level message box of any process whose text begins with prefix.
struct BoxSearch {
  std::string prefix;
  HWND found = nullptr;
};

BOOL CALLBACK FindBox(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<BoxSearch*>(lParam);
  if (!IsWindowVisible(window) || ClassNameOf(window) != "#32770") return TRUE;
  if (!StartsWith(ReadDialog(window).text, search->prefix)) return TRUE;
  search->found = window;
  return FALSE;
}

// Double-clicked, or typed into the Run box, --help has no console to print
// to: the text comes in a message box, and the program ends when it closes.
TEST_F(FleetCommandLineTest, HelpWithoutAConsoleShowsItsBox) {
  std::vector<EnvSetting> environment = scenario.Environment();
  environment.push_back({"TOLVANE_STANDIN_RUN", "\"" + DriverFolder() + "\\Tolvane.exe\" --help"});
  std::string error;
  // The stand-in has no console: the program it starts has none to attach to.
  const std::unique_ptr<TolvaneProcess> shell =
      TolvaneProcess::Start(DriverFolder() + "\\tolvane_standin.exe", environment, error);
  ASSERT_TRUE(shell) << error;
  BoxSearch search{"Usage: Tolvane"};
  const ULONGLONG deadline = GetTickCount64() + 30000;
  while (search.found == nullptr && GetTickCount64() < deadline && !shell->HasExited()) {
    EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
    Sleep(50);
  }
  ASSERT_NE(nullptr, search.found) << "no box with the help appeared";
  const DialogContent box = ReadDialog(search.found);
  EXPECT_EQ(text::kWizardCaption, box.caption);
  EXPECT_NE(std::string::npos, box.text.find("/VERYSILENT")) << box.text;
  EXPECT_NE(std::string::npos, box.text.find("1618")) << box.text;
  EXPECT_EQ(std::vector<std::string>{"OK"}, box.buttons);
  AnswerDialog(search.found);
  ASSERT_TRUE(shell->WaitForExit(15000)) << "the program did not end with its box";
  EXPECT_EQ(kOk, shell->ExitCode());

  // With somewhere to print to, it prints, and shows no window.
  const RunResult run = RunTolvane({"/?"});
  EXPECT_EQ(kOk, run.exitCode);
  ExpectNoWindow(run);
  ASSERT_FALSE(run.output.empty());
  EXPECT_EQ("Usage: Tolvane [options]", run.output[0]);
}

}  // namespace
