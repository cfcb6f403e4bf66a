// Tolvane.exe /S as an administrator or a build pipeline runs it: no window
// at any moment, a line per file on its output and in its log, and an exit
// code that tells how it went.
#include "tests/e2e/CommandLineTest.h"
#include "tests/e2e/FileTree.h"
#include "tests/e2e/Packages.h"
#include "tests/e2e/Scenario.h"
#include "tests/e2e/Texts.h"
#include "tests/e2e/TolvaneProcess.h"
#include "tests/e2e/WindowQuery.h"
#include "tests/e2e/WizardTest.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using UnattendedTest = CommandLineTest;

// With both tools registered and the full package, one /S run must copy every package file into
// each of the two roots, write a log of the layout checked below, and never show a window.
TEST_F(UnattendedTest, InstallsIntoBothToolsVerifiedWithALogAndNoWindow) {
  SetBothTools();
  AddFullPackage(scenario, "ab-12");
  const std::string log = scenario.Path("install.log");
  const RunResult run = RunTolvane({"/S", "/LOG=" + log});
  EXPECT_EQ(kOk, run.exitCode);
  ExpectNoWindow(run);

  for (const char* root : {"roots\\kbr", "roots\\qio"}) {
    for (const InstalledFile& file : FullPackageDestinations()) {
      // The description a.bif goes under the upper-case type folder "AB-12", and every other file
      // goes under the lower-case "ab-12", as the expected log lines below also show.
      const std::string below = std::string(root) + "\\bus\\" +
                                (file.packageName == "a.bif" ? "AB-12" : "ab-12") + "\\" +
                                file.belowTypeFolder;
      // Each destination must hold exactly the bytes of its package file, compared in full.
      EXPECT_EQ(ReadBytes(scenario.PackageFolder() + "\\" + file.packageName),
                ReadBytes(scenario.Path(below)))
          << below;
    }
  }

  const std::vector<std::string> lines = ReadLog(log);
  // At least four lines keep the log-name line at the front apart from the summary line. With
  // exactly four, they are the log name, the summary, the exit code and the log name again.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ("Log: " + log, lines.front());
  EXPECT_EQ("Log: " + log, lines.back());
  EXPECT_EQ("Exit code 0", lines[lines.size() - 2]);
  // The third line from the end counts the files: four installed, matching the four per-file lines
  // expected below.
  EXPECT_EQ("4 installed, 0 failed, 0 refused", lines[lines.size() - 3]);
  // There is one line per package file, in the order a.bif, a.hex, l.bpf, p.prm, and each names
  // both destinations joined by "; ".
  const std::vector<std::string> expected = {
      "installed  [X] description a.bif -> @\\roots\\kbr\\bus\\AB-12\\info\\a.bif; "
      "@\\roots\\qio\\bus\\AB-12\\info\\a.bif",
      "installed  [X] FW a.hex -> @\\roots\\kbr\\bus\\ab-12\\firmware\\a.hex; "
      "@\\roots\\qio\\bus\\ab-12\\firmware\\a.hex",
      "installed  [X] FWL l.bpf -> @\\roots\\kbr\\bus\\ab-12\\loader\\l.bpf; "
      "@\\roots\\qio\\bus\\ab-12\\loader\\l.bpf",
      "installed  [X] PARAM p.prm -> @\\roots\\kbr\\bus\\ab-12\\param\\p.prm; "
      "@\\roots\\qio\\bus\\ab-12\\param\\p.prm",
  };
  EXPECT_EQ(expected, FileLines(lines));
  // The console saw the same lines as the log.
  EXPECT_EQ(lines, run.output);
  // Without /LAUNCH nothing is started.
  Sleep(500);
  // The half-second wait gives a wrongly started tool time to be recorded before the check that
  // nothing was launched.
  EXPECT_TRUE(scenario.Launches().empty());
}

// ExpectNoWindow could pass only because the window lookup sees nothing. Without /S the same
// lookup must find the visible wizard by its caption.
TEST_F(UnattendedTest, TheLookForWindowsFindsTheWizard) {
  // Without /S the wizard opens: the same look must see it.
  const RunResult run = RunTolvane({}, true);
  bool wizard = false;
  for (const TopWindow& window : run.windows)
    wizard = wizard || (window.visible && window.title == text::kWizardCaption);
  EXPECT_TRUE(wizard);
  EXPECT_EQ(kOk, run.exitCode);
}

TEST_F(UnattendedTest, DefaultLogIsInTheTemporaryFolderAndNamedFirstAndLast) {
  SetBothTools();
  AddTypicalPackage(scenario);
  // --silent stands for /S, and no /LOG is given, so the log gets its default name and place.
  const RunResult run = RunTolvane({"--silent"});
  EXPECT_EQ(kOk, run.exitCode);
  ExpectNoWindow(run);
  ASSERT_GE(run.output.size(), 2u);
  const std::string prefix = "Log: " + scenario.TempFolder() + "\\Tolvane-";
  EXPECT_TRUE(StartsWith(run.output.front(), prefix)) << run.output.front();
  EXPECT_EQ(run.output.front(), run.output.back());
  // Dropping the five characters of "Log: " leaves the path.
  const std::string path = run.output.front().substr(5);
  // The stamp "YYYYMMDD-HHMMSS.log" is 8 + 1 + 6 + 4 = 19 characters long, following the prefix
  // without its "Log: ".
  EXPECT_EQ(prefix.size() - 5 + 19, path.size()) << path;  // YYYYMMDD-HHMMSS.log
  EXPECT_EQ(run.output, ReadLog(path));
}

// One unattended run that must fail in a known way: how the scenario is set up, the arguments, the
// expected exit code and a line the output must start with.
struct ExitCase {
  const char* name;
  // Registers tools, roots and package files in the fresh scenario before the run.
  std::function<void(Scenario&)> arrange;
  std::vector<std::string> args;  // "@" stands for the scenario's folder
  DWORD exitCode;
  const char* report;  // a line the output must hold
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

const ExitCase kExitCases[] = {
    {"NoUpdateTool",
     [](Scenario& s) { AddTypicalPackage(s); },
     {"/S"},
     kNoUpdateTool,
     text::kNoTool},
    {"NoPackageFolder",
     [](Scenario& s) { s.SetKbrTool(s.Path("tools\\kbr")); },
     {"/S"},
     kNothingToInstall,
     "Nothing to install: the package folder does not exist"},
    {"NoDescription",
     [](Scenario& s) {
       s.SetKbrTool(s.Path("tools\\kbr"));
       s.AddPackageFile("a.hex", "A");
     },
     {"/S"},
     kNothingToInstall,
     "Nothing to install: no description file (*.bif) in the package folder"},
    {"NoSection",
     [](Scenario& s) {
       s.SetKbrTool(s.Path("tools\\kbr"));
       // The file holds only a comment line, so there is a description file but no section in it.
       s.AddPackageFile("a.bif", "; no section\r\n");
     },
     {"/S"},
     kNothingToInstall,
     "Nothing to install: no description file holds a section"},
    {"FileMissingFromThePackage",
     [](Scenario& s) {
       s.SetKbrTool(s.Path("tools\\kbr"));
       s.SetKbrBusRoot(s.Path("roots\\kbr"));
       s.AddPackageFile("a.bif", BifSection("X", {"FW=.\\bus\\ab-12\\firmware\\a.hex"}));
     },
     {"/S"},
     kFilesFailed,
     "refused    [X] FW a.hex: not in the package folder"},
    {"PathOutsideTheRoot",
     [](Scenario& s) {
       s.SetKbrTool(s.Path("tools\\kbr"));
       s.SetKbrBusRoot(s.Path("roots\\kbr"));
       // A path with "...." components is refused with the same "(..)" report as one that climbs
       // out of the firmware root.
       s.AddPackageFile("a.bif", BifSection("X", {"FW=.\\bus\\....\\....\\x\\ab\\fw\\a.hex"}));
       s.AddPackageFile("a.hex", "A");
     },
     {"/S"},
     kFilesFailed,
     "refused    [X] FW a.hex: the path climbs out of the firmware root (..)"},
    // The shell's own error box would come here, were the copy not silent.
    {"CopyFails",
     [](Scenario& s) {
       s.SetKbrTool(s.Path("tools\\kbr"));
       s.SetKbrBusRoot(s.Path("roots\\kbr"));
       AddTypicalPackage(s);
       // A plain file stands where the firmware folder must be, so a.hex cannot be copied while
       // a.bif, which goes under the info folder, still installs: 1 installed, 1 failed.
       s.AddFile(s.Path("roots\\kbr\\bus\\ab-12\\firmware"), "in the way");
     },
     {"/S"},
     kFilesFailed,
     "1 installed, 1 failed, 0 refused"},
    {"LogCannotBeWritten",
     [](Scenario& s) {
       // No bus root is needed, because the run fails on the log path, whose folder does not
       // exist.
       s.SetKbrTool(s.Path("tools\\kbr"));
       AddTypicalPackage(s);
     },
     {"/S", "/LOG=@\\no-such-folder\\install.log"},
     kLogFailed,
     "Tolvane: cannot write the log"},
    {"LaunchWithoutTool",
     [](Scenario& s) {
       // The tool's folder is registered, but no executable is placed there, so the install
       // succeeds and only /LAUNCH fails.
       s.SetKbrTool(s.Path("tools\\kbr"));
       s.SetKbrBusRoot(s.Path("roots\\kbr"));
       AddTypicalPackage(s);
     },
     {"/S", "/LAUNCH"},
     kLaunchFailed,
     "not started: no update tool executable"},
    {"BadUsage", [](Scenario&) {}, {"/S", "/BOGUS"}, kUsage, "Tolvane: unknown option /BOGUS"},
    {"LaunchWithoutSilent",
     [](Scenario&) {},
     {"--launch"},
     kUsage,
     "Tolvane: --launch goes with /S"},
};

class UnattendedExitTest : public UnattendedTest, public ::testing::WithParamInterface<ExitCase> {};

// Each case runs in its own fresh scenario and must end with its exit code, show no window, and
// have one output line that starts with its report.
TEST_P(UnattendedExitTest, EndsWithItsExitCodeAndNoWindow) {
  const ExitCase& c = GetParam();
  c.arrange(scenario);
  std::vector<std::string> args = c.args;
  for (std::string& arg : args) {
    // Only the first "@" of each argument is replaced. For example,
    // "/LOG=@\no-such-folder\install.log" becomes a path under the scenario's folder.
    const std::string::size_type at = arg.find('@');
    if (at != std::string::npos) arg.replace(at, 1, scenario.Folder());
  }
  const RunResult run = RunTolvane(args);
  EXPECT_EQ(c.exitCode, run.exitCode);
  ExpectNoWindow(run);
  bool reported = false;
  for (const std::string& line : run.output) reported = reported || StartsWith(line, c.report);
  EXPECT_TRUE(reported) << "no line starts with: " << c.report;
  // Usage errors and log failures are not held to the closing lines. Every other case must have
  // "Exit code N" second from last, just above the line that names the log.
  if (c.exitCode != kUsage && c.exitCode != kLogFailed) {
    ASSERT_GE(run.output.size(), 2u);
    EXPECT_EQ("Exit code " + std::to_string(c.exitCode), run.output[run.output.size() - 2]);
  }
}

// The fourth argument gives gtest the name of each instance, taken from the case's name.
INSTANTIATE_TEST_SUITE_P(Unattended, UnattendedExitTest, ::testing::ValuesIn(kExitCases),
                         CaseName<ExitCase>);

TEST_F(UnattendedTest, ReadOnlyDestinationEndsWithItsExitCodeAndNoDialog) {
  scenario.SetKbrTool(scenario.Path("tools\\kbr"));
  scenario.SetKbrBusRoot(scenario.Path("roots\\kbr"));
  AddTypicalPackage(scenario);
  const std::string folder = scenario.Path("roots\\kbr\\bus\\ab-12\\firmware");
  const std::string destination = folder + "\\a.hex";
  scenario.AddFile(destination, "an older firmware");
  // Both the old file and its folder are made read-only, so the copy cannot simply delete or
  // rename the old file.
  ASSERT_TRUE(SetFileAttributesA(destination.c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_READONLY));
  const RunResult run = RunTolvane({"/S"});
  // Attributes are restored straight after the run, before any check that could end the test, so
  // nothing read-only is left behind.
  SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
  SetFileAttributesA(destination.c_str(), FILE_ATTRIBUTE_NORMAL);
  ExpectNoWindow(run);

  // The platform may replace a read-only file (Wine does, and nothing is
  // read-only to an administrator); the exit code follows what happened.
  const bool replaced = ReadBytes(destination) == ReadBytes(scenario.PackageFolder() + "\\a.hex");
  std::cout << "  the read-only file was " << (replaced ? "replaced" : "kept") << "\n";
  // If the platform replaced the file anyway, the run must report success; otherwise it must
  // report kFilesFailed.
  EXPECT_EQ(replaced ? kOk : kFilesFailed, run.exitCode);
  const std::vector<std::string> lines = FileLines(run.output);
  // The typical package gives two file lines, a.bif then a.hex; the second is the one for the
  // read-only destination.
  ASSERT_EQ(2u, lines.size());
  EXPECT_TRUE(
      StartsWith(lines[1], replaced ? "installed  [X] FW a.hex" : "failed     [X] FW a.hex"))
      << lines[1];
}

TEST_F(UnattendedTest, LaunchStartsTheStandInToolHidden) {
  scenario.SetKbrTool(scenario.Path("tools\\kbr"));
  scenario.SetKbrBusRoot(scenario.Path("roots\\kbr"));
  AddTypicalPackage(scenario);
  const std::string tool = scenario.AddStandIn(scenario.Path("tools\\kbr"), "ZKBRUPDT.EXE");
  const RunResult run = RunTolvane({"/S", "/LAUNCH"});
  EXPECT_EQ(kOk, run.exitCode);
  ExpectNoWindow(run);
  ASSERT_GE(run.output.size(), 3u);
  // "started" comes third from last, before the exit-code line and the log-name line.
  EXPECT_EQ("started " + tool, run.output[run.output.size() - 3]);

  std::vector<Launch> launches;
  const ULONGLONG deadline = GetTickCount64() + 15000;
  while (launches.empty() && GetTickCount64() < deadline) {
    Sleep(50);
    launches = scenario.Launches();
  }
  ASSERT_EQ(1u, launches.size());
  EXPECT_EQ(tool, launches[0].module);
  // The tool must be started with an explicit show-window value, and that value must be SW_HIDE.
  EXPECT_TRUE(launches[0].usesShowWindow);
  EXPECT_EQ(SW_HIDE, launches[0].showWindow);
}

TEST_F(UnattendedTest, LaunchNotesGoToTheLogInsteadOfMessageBoxes) {
  SetBothTools();
  AddTypicalPackage(scenario);
  const std::string tool = scenario.AddStandIn(scenario.Path("tools\\kbr"), "KBRUpdate.exe");
  const std::string log = scenario.Path("install.log");
  // These are the long forms of /S, /LAUNCH and /LOG, with the log path as a separate argument.
  const RunResult run = RunTolvane({"--silent", "--launch", "--log", log});
  EXPECT_EQ(kOk, run.exitCode);
  ExpectNoWindow(run);

  std::string notes;
  for (const std::string& line : ReadLog(log)) {
    // The "note: " prefix (six characters) is stripped, and the notes are joined by newlines in
    // log order, so kOldKbr must come before kQioInstalled.
    if (StartsWith(line, "note: ")) notes += (notes.empty() ? "" : "\n") + line.substr(6);
  }
  EXPECT_EQ(std::string(text::kOldKbr) + "\n" + text::kQioInstalled, notes);
  std::vector<Launch> launches;
  const ULONGLONG deadline = GetTickCount64() + 15000;
  while (launches.empty() && GetTickCount64() < deadline) {
    Sleep(50);
    launches = scenario.Launches();
  }
  ASSERT_EQ(1u, launches.size());
  EXPECT_EQ(tool, launches[0].module);
}

}  // namespace
