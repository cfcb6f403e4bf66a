// The unattended install (/S) and the command line around it: no window, no
// message box, a line per file in the log, and an exit code for each outcome.
#include "app/CommandLine.h"
#include "app/InstallLog.h"
#include "app/PlanReport.h"
#include "app/Unattended.h"
#include "platform/headless.h"

#include "tests/support/HeadlessWizard.h"
#include "tests/support/LogStamp.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

// The log's lines without the time stamp that each begins with.
std::vector<std::string> Lines(const std::string& text) {
  // Every line the helper finds without a stamp is a test failure, but the stamped lines are still
  // returned so the checks that follow can run.
  std::vector<std::string> unstamped;
  std::vector<std::string> lines = LogLinesWithoutStamps(text, unstamped);
  for (const std::string& line : unstamped) ADD_FAILURE() << "no time stamp: " << line;
  return lines;
}

// When the prefix is longer than the text, compare sees the shorter clipped text and reports a
// difference, so the result is false rather than an error.
bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The per-file lines of a log, with the test's folder shown as "@".
std::vector<std::string> FileLines(const std::vector<std::string>& log, const std::string& folder) {
  // Keeps only per-file result lines and launch lines ("note:", "started", "not started"). The
  // summary, exit code and "Log:" lines are dropped.
  std::vector<std::string> lines;
  for (std::string line : log) {
    if (!StartsWith(line, "installed") && !StartsWith(line, "failed") &&
        !StartsWith(line, "refused") && !StartsWith(line, "note:") &&
        !StartsWith(line, "started") && !StartsWith(line, "not started"))
      continue;
    // The search restarts from the front after each replacement; since "@" cannot contain the
    // folder, the loop ends.
    for (std::string::size_type at = line.find(folder); at != std::string::npos;
         at = line.find(folder))
      line.replace(at, folder.size(), "@");
    lines.push_back(line);
  }
  return lines;
}

// The package holds a.bif with one section and one FW line ending in CRLF, plus a.hex with 10
// bytes.
class UnattendedTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    AddPackageFile("a.bif", "[X]\r\nFW=.\\bus\\ab-12\\fw\\a.hex\r\n");
    AddPackageFile("a.hex", "firmware A");
  }

  // Runs /S with the log in the test's folder and keeps what it wrote.
  int Run(bool launch = false) {
    // Each run writes its log to the same file, and log_ is replaced with that run's lines, so
    // checks always read the most recent run.
    UnattendedOptions options;
    options.strLogPath = Win("install.log");
    options.bLaunchTool = launch;
    options.bQuick = quick_;
    const int code = RunUnattended(options);
    log_ = Lines(temp_->ReadFile("install.log"));
    return code;
  }
  // Win("") is the test folder's platform path, so "@kbr-root" in the expected lines stands for a
  // root inside it.
  std::vector<std::string> FileLog() const { return FileLines(log_, Win("")); }

  // No window is left open and no message box was shown, which is what the unattended path must
  // guarantee.
  void ExpectNoWindowNorBox() const {
    EXPECT_EQ(0u, headless::LiveWindowCount());
    EXPECT_TRUE(headless::MessageBoxes().empty());
  }

  // The log's lines that begin so.
  std::vector<std::string> LinesStarting(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : log_)
      if (StartsWith(line, prefix)) found.push_back(line);
    return found;
  }

  std::vector<std::string> log_;
  bool quick_ = false;
};

// The KBR tool gets both an app folder and a firmware root, while QIO gets only a root. Every file
// goes into both roots.
TEST_F(UnattendedTest, InstallsIntoEveryToolVerifiedAndExitsZero) {
  SetKbr(Win("kbr-app"), Win("kbr-root"));
  SetQio(Win("qio-root"));
  EXPECT_EQ(kExitOk, Run());
  for (const char* root : {"kbr-root", "qio-root"}) {
    EXPECT_EQ("firmware A", temp_->ReadFile(std::string(root) + "/bus/ab-12/fw/a.hex"));
    EXPECT_TRUE(temp_->Exists(std::string(root) + "/bus/AB-12/info/a.bif"));
  }
  // There is one line per package file, naming every root's destination joined by "; ". The result
  // word is padded to a fixed width, hence the two spaces after "installed".
  const std::vector<std::string> expected = {
      "installed  [X] description a.bif -> @kbr-root\\bus\\AB-12\\info\\a.bif; "
      "@qio-root\\bus\\AB-12\\info\\a.bif",
      "installed  [X] FW a.hex -> @kbr-root\\bus\\ab-12\\fw\\a.hex; "
      "@qio-root\\bus\\ab-12\\fw\\a.hex",
  };
  EXPECT_EQ(expected, FileLog());
  // The log's tail is fixed: the summary, then "Exit code N", then the log path again, which also
  // opens the log.
  ASSERT_GE(log_.size(), 3u);
  EXPECT_EQ("Log: " + Win("install.log"), log_.front());
  EXPECT_EQ("Log: " + Win("install.log"), log_.back());
  EXPECT_EQ("Exit code 0", log_[log_.size() - 2]);
  // The summary counts files, not copies: 2 files go into 2 roots, making 4 copies, but the count
  // says 2 installed.
  EXPECT_EQ("2 installed, 0 failed, 0 refused", log_[log_.size() - 3]);
  // Silent copies, no pause per file, nothing started without /LAUNCH.
  EXPECT_TRUE(headless::Sleeps().empty());
  EXPECT_TRUE(headless::ShellOpens().empty());
  ExpectNoWindowNorBox();
}

// Declared ahead so that ExitCase's arrange can take the fixture by reference; ExitCase must be
// complete before the fixture can derive from WithParamInterface<ExitCase>.
class UnattendedExitTest;

struct ExitCase {
  const char* name;
  std::function<void(UnattendedExitTest&)> arrange;
  int code;
  std::string lastReport;  // the line before "Exit code"
};

class UnattendedExitTest : public UnattendedTest, public ::testing::WithParamInterface<ExitCase> {
 public:
  static std::vector<ExitCase> Cases();
};

// Each case arranges the test folder before Run, and its lastReport is the sentence the run must
// log for that outcome.
std::vector<ExitCase> UnattendedExitTest::Cases() {
  return {
      {"NoTool", [](UnattendedExitTest&) {}, kExitNoUpdateTool,
       "No firmware update tool installed!"},
      {"NoPackageFolder",
       [](UnattendedExitTest& t) {
         // With TEMP moved to a folder that was never made, the package folder (FWSetup under
         // TEMP, as the next case writes it) does not exist.
         t.SetKbr(t.Win("kbr"));
         t.tempVar_.reset();  // the old value back first, then the new one
         t.tempVar_ = std::make_unique<ScopedEnv>("TEMP", t.Win("elsewhere"));
       },
       kExitNothingToInstall, "Nothing to install: the package folder does not exist"},
      {"NoDescription",
       [](UnattendedExitTest& t) {
         t.SetKbr(t.Win("kbr"));
         // The package folder exists and holds a file, but no description, so the run stops there.
         t.temp_->WriteFile("elsewhere/FWSetup/a.hex", "A");
         t.tempVar_.reset();  // the old value back first, then the new one
         t.tempVar_ = std::make_unique<ScopedEnv>("TEMP", t.Win("elsewhere"));
       },
       kExitNothingToInstall,
       "Nothing to install: no description file (*.bif) in the package folder"},
      {"NoSection",
       [](UnattendedExitTest& t) {
         t.SetKbr(t.Win("kbr"));
         t.AddPackageFile("a.bif", "; no section\r\n");
       },
       kExitNothingToInstall, "Nothing to install: no description file holds a section"},
      {"MissingFileIsRefused",
       [](UnattendedExitTest& t) {
         t.SetKbr(t.Win("kbr"));
         // l.hex is not in the package, so it is refused while the description and a.hex install:
         // 2 installed, 1 refused.
         t.AddPackageFile("a.bif", "[X]\r\nFW=.\\bus\\ab-12\\fw\\a.hex\r\nFWL=.\\fwl\\l.hex\r\n");
       },
       kExitFilesFailed, "2 installed, 0 failed, 1 refused"},
      {"UnsafePathIsRefused",
       [](UnattendedExitTest& t) {
         t.SetKbr(t.Win("kbr"));
         // Only the climbing FW path is refused, and the description still installs.
         t.AddPackageFile("a.bif", "[X]\r\nFW=.\\bus\\....\\....\\x\\fw\\a.hex\r\n");
       },
       kExitFilesFailed, "1 installed, 0 failed, 1 refused"},
      {"CopyFails",
       [](UnattendedExitTest& t) {
         t.SetKbr(t.Win("kbr"), t.Win("root"));
         t.temp_->WriteFile("root/bus/ab-12/fw", "a file where a folder must be");
       },
       kExitFilesFailed, "1 installed, 1 failed, 0 refused"},
      {"OneRootOfTwoFails",
       [](UnattendedExitTest& t) {
         t.SetKbr(t.Win("kbr"), t.Win("root"));
         t.SetQio(t.Win("qio"));
         // KBR's root takes both files, but the file at qio/bus blocks both under QIO. A file with
         // any failed root counts as failed, so the summary reads 0 installed, 2 failed.
         t.temp_->WriteFile("qio/bus", "a file where a folder must be");
       },
       kExitFilesFailed, "0 installed, 2 failed, 0 refused"},
  };
}

TEST_P(UnattendedExitTest, EveryOutcomeHasItsExitCode) {
  const ExitCase& c = GetParam();
  c.arrange(*this);
  EXPECT_EQ(c.code, Run());
  ASSERT_GE(log_.size(), 3u);
  // A run that failed puts every root back after its summary.
  EXPECT_NE(log_.end(), std::find(log_.begin(), log_.end(), c.lastReport)) << c.lastReport;
  // For a failed run, the rollback line takes the slot just before "Exit code", so the summary is
  // looked for anywhere in the log.
  EXPECT_EQ(c.code == kExitFilesFailed ? "Rolled back: nothing was changed" : c.lastReport,
            log_[log_.size() - 3]);
  EXPECT_EQ("Exit code " + std::to_string(c.code), log_[log_.size() - 2]);
  ExpectNoWindowNorBox();
}

INSTANTIATE_TEST_SUITE_P(Outcomes, UnattendedExitTest,
                         ::testing::ValuesIn(UnattendedExitTest::Cases()),
                         [](const ::testing::TestParamInfo<ExitCase>& tested) {
                           return std::string(tested.param.name);
                         });

// A failed line gives the destination and then the reason. A refused line has no destination, only
// the reason after the colon.
TEST_F(UnattendedTest, FailedAndRefusedFilesSayWhy) {
  SetKbr(Win("kbr"), Win("root"));
  AddPackageFile("a.bif",
                 "[X]\r\nFW=.\\bus\\ab-12\\fw\\a.hex\r\nFWL=.\\fwl\\l.hex\r\nPARAM=C:\\p.prm\r\n");
  // A file sits where the FW copy needs a folder, so only the description copy can succeed.
  temp_->WriteFile("root/bus/ab-12/fw", "a file where a folder must be");
  EXPECT_EQ(kExitFilesFailed, Run());
  const std::vector<std::string> expected = {
      "installed  [X] description a.bif -> @root\\bus\\AB-12\\info\\a.bif",
      "failed     [X] FW a.hex -> @root\\bus\\ab-12\\fw\\a.hex: @root\\bus\\ab-12\\fw is a file, "
      "where a folder is needed",
      "refused    [X] FWL l.hex: not in the package folder",
      "refused    [X] PARAM p.prm: the path names a drive or holds a colon",
  };
  EXPECT_EQ(expected, FileLog());
  ExpectNoWindowNorBox();
}

// A second run finds every destination identical and logs "already installed" instead of copying.
TEST_F(UnattendedTest, ReRunOverAnInstalledPackageWritesNothing) {
  SetKbr(Win("kbr"), Win("root"));
  ASSERT_EQ(kExitOk, Run());
  struct stat before {};
  ASSERT_EQ(0, ::stat(Host("root/bus/ab-12/fw/a.hex").c_str(), &before));
  ASSERT_EQ(kExitOk, Run());
  const std::vector<std::string> expected = {
      "installed  [X] description a.bif -> @root\\bus\\AB-12\\info\\a.bif: already installed",
      "installed  [X] FW a.hex -> @root\\bus\\ab-12\\fw\\a.hex: already installed",
  };
  EXPECT_EQ(expected, FileLog());
  struct stat after {};
  ASSERT_EQ(0, ::stat(Host("root/bus/ab-12/fw/a.hex").c_str(), &after));
  // The same inode and an unchanged change time show the file was neither rewritten in place nor
  // replaced by a new file.
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
  EXPECT_EQ(before.st_ctim.tv_sec, after.st_ctim.tv_sec);
  EXPECT_EQ(before.st_ctim.tv_nsec, after.st_ctim.tv_nsec);
  // A copy that differs is written again, and only that one.
  temp_->WriteFile("root/bus/ab-12/fw/a.hex", "tampered");
  ASSERT_EQ(kExitOk, Run());
  EXPECT_EQ("firmware A", temp_->ReadFile("root/bus/ab-12/fw/a.hex"));
  // Index 1 is the FW line; its lack of "already installed" shows that this copy alone was
  // written.
  EXPECT_EQ("installed  [X] FW a.hex -> @root\\bus\\ab-12\\fw\\a.hex", FileLog()[1]);
}

// In quick mode a run trusts its receipts: a recorded file whose stamp still holds is not read.
TEST_F(UnattendedTest, QuickReRunGoesByTheReceiptsWhileEveryStampHolds) {
  SetKbr(Win("kbr"), Win("root"));
  SetQio(Win("qio"));
  quick_ = true;
  // A first run has no receipt to go by.
  ASSERT_EQ(kExitOk, Run());
  ASSERT_EQ(1u, LinesStarting("Quick check: no receipt in ").size());
  EXPECT_EQ(2u, LinesStarting("wrote      receipt").size());  // one per root
  // Reads every receipt that ReceiptNames finds under each root, in root order, so two calls can
  // be compared whole.
  const auto receipts = [&] {
    std::vector<std::string> texts;
    for (const std::string root : {"root", "qio"}) {
      for (const std::string& name : ReceiptNames(root))
        texts.push_back(temp_->ReadFile(root + "/" + name));
    }
    return texts;
  };
  const std::vector<std::string> written = receipts();
  ASSERT_EQ(2u, written.size());

  // The receipts record 4 files (2 files times 2 roots), and none of them had changed.
  ASSERT_EQ(kExitOk, Run());
  EXPECT_EQ(std::vector<std::string>{"Quick check: the receipts record 4 installed files; "
                                     "those still as recorded are not read"},
            LinesStarting("Quick check:"));
  EXPECT_EQ(1u, LinesStarting("Package identity: SHA-256 ").size());
  const std::vector<std::string> unchanged = {
      "installed  [X] description a.bif -> @root\\bus\\AB-12\\info\\a.bif: already installed; "
      "@qio\\bus\\AB-12\\info\\a.bif: already installed",
      "installed  [X] FW a.hex -> @root\\bus\\ab-12\\fw\\a.hex: already installed; "
      "@qio\\bus\\ab-12\\fw\\a.hex: already installed",
  };
  EXPECT_EQ(unchanged, FileLog());
  EXPECT_EQ(2u, LinesStarting("kept       receipt").size());
  // The receipts were kept, not rewritten: their bytes are the same as after the first run.
  EXPECT_EQ(written, receipts());

  // A file written since is read, and copied again; its receipt records it
  // anew, and the next run goes by that.
  temp_->WriteFile("qio/bus/ab-12/fw/a.hex", "tampered!");
  ASSERT_EQ(kExitOk, Run());
  EXPECT_EQ("firmware A", temp_->ReadFile("qio/bus/ab-12/fw/a.hex"));
  EXPECT_EQ(
      "installed  [X] FW a.hex -> @root\\bus\\ab-12\\fw\\a.hex: already installed; "
      "@qio\\bus\\ab-12\\fw\\a.hex",
      FileLog()[1]);
  // Only qio's receipt changed, so only one receipt is written.
  EXPECT_EQ(1u, LinesStarting("wrote      receipt").size());
  ASSERT_EQ(kExitOk, Run());
  EXPECT_EQ(unchanged, FileLog());

  // A package whose file changed is another package: hashed and installed.
  AddPackageFile("a.hex", "firmware A, mended");
  ASSERT_EQ(kExitOk, Run());
  EXPECT_EQ(1u, LinesStarting("Quick check: no receipt in ").size());
  EXPECT_EQ("firmware A, mended", temp_->ReadFile("root/bus/ab-12/fw/a.hex"));
  EXPECT_EQ("firmware A, mended", temp_->ReadFile("qio/bus/ab-12/fw/a.hex"));
}

// What the description reader cannot take whole is said, and the package does
// not count as installed: a file refused before reading, sections beyond what
// the loader reads. A section without a coupler type is only a warning.
TEST_F(UnattendedTest, DescriptionsNotReadWholeAreFailures) {
  SetKbr(Win("kbr"), Win("root"));
  struct Case {
    const char* name;
    std::string bif;  // bad.bif
    int code;
    std::string line;  // the start of the line that says so
  };
  // 300 sections, each with the same FW line.
  std::string many;
  for (int i = 0; i < 300; ++i)
    many += "[S" + std::to_string(i) + "]\r\nFW=.\\bus\\ab-12\\fw\\a.hex\r\n";
  // The loader reads 256 sections: 300 - 256 = 44 unread, and the first unread one is S256. A
  // section without a coupler type still installs, with exit code 0.
  const std::vector<Case> cases = {
      {"SectionNameTooLong", "[" + std::string(40000, 'N') + "]\r\n", kExitFilesFailed,
       "refused    description bad.bif: "},
      {"MoreSectionsThanAreRead", many, kExitFilesFailed,
       "failed     description bad.bif: 44 of its 300 sections are not read, so nothing of them is "
       "installed: [S256] [S257]"},
      {"NoCouplerType", "[N]\r\nFW=.\\a.hex\r\n", kExitOk,
       "warning    [N] description bad.bif: the section names no coupler type"},
  };
  // Each case replaces bad.bif, while a.bif from SetUp stays in the package beside it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddPackageFile("bad.bif", c.bif);
    EXPECT_EQ(c.code, Run());
    bool said = false;
    for (const std::string& line : log_) said = said || StartsWith(line, c.line);
    EXPECT_TRUE(said) << c.line;
    // A package that is not installed whole leaves nothing of it behind.
    EXPECT_EQ(c.code == kExitOk, temp_->Exists("root/bus/ab-12/fw/a.hex"));
    if (c.code == kExitOk) {
      EXPECT_EQ("firmware A", temp_->ReadFile("root/bus/ab-12/fw/a.hex"));
    }
  }
}

// The log cannot be opened, so the run stops with its own code before any root is created or any
// copy is made.
TEST_F(UnattendedTest, LogThatCannotBeWrittenStopsBeforeAnyCopy) {
  SetKbr(Win("kbr"), Win("root"));
  UnattendedOptions options;
  options.strLogPath = Win("no-such-folder\\install.log");
  EXPECT_EQ(kExitLogFailed, RunUnattended(options));
  EXPECT_FALSE(temp_->Exists("root"));
  EXPECT_TRUE(headless::ShellCopies().empty());
}

// With default options, the log is written to TEMP, which the fixture sets to the test folder.
TEST_F(UnattendedTest, DefaultLogGoesToTheTemporaryFolder) {
  SetKbr(Win("kbr"), Win("root"));
  EXPECT_EQ(kExitOk, RunUnattended(UnattendedOptions()));
  std::vector<std::string> logs;
  if (DIR* dir = ::opendir(temp_->HostPath().c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      // 27 characters: the 8-character prefix, 8 date digits, a hyphen, 6 time digits and ".log".
      if (StartsWith(name, "Tolvane-") && name.size() == 27 &&
          name.compare(name.size() - 4, 4, ".log") == 0)
        logs.push_back(name);
    }
    ::closedir(dir);
  }
  ASSERT_EQ(1u, logs.size());
  const std::vector<std::string> lines = Lines(temp_->ReadFile(logs[0]));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ("Log: " + Win(logs[0]), lines.front());
}

TEST(UnattendedLogPath, NamesTheLocalTimeInTheTemporaryFolder) {
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 0;
  when.tm_mday = 2;
  when.tm_hour = 3;
  when.tm_min = 4;
  when.tm_sec = 5;
  // A value of -1 lets mktime decide daylight saving time, so the local time set here comes back
  // unchanged.
  when.tm_isdst = -1;
  const std::time_t time = std::mktime(&when);
  EXPECT_EQ("C:\\Temp\\Tolvane-20260102-030405.log", DefaultLogPath("C:\\Temp", time));
  // A folder that already ends in a backslash is not given a second one.
  EXPECT_EQ("C:\\Tolvane-20260102-030405.log", DefaultLogPath("C:\\", time));
}

// An older KBR tool executable is present and QIO is installed as well, so the log carries the
// notes before the start line.
TEST_F(UnattendedTest, LaunchFollowsFinishWithTheNotesInTheLog) {
  SetKbr(Win("kbr"), Win("root"));
  SetQio(Win("qio"));
  temp_->WriteFile("kbr/KBRUpdate.exe", "old tool");
  EXPECT_EQ(kExitOk, Run(true));
  const std::vector<std::string> lines = FileLog();
  // The first two lines are the two file lines; what follows is only the launch part.
  const std::vector<std::string> tail(lines.begin() + 2, lines.end());
  const std::vector<std::string> expected = {
      "note: An older version of ZELK-KBR-Update is installed on your computer.",
      "note: Please contact our support team, to obtain a more recent version.",
      "note: ZELK-QIO-Update is installed on your computer!",
      "note: ",
      "note: It is recommended to use the newest version of ZELK-KBR-Update.",
      "note: Please contact our support team, to obtain a more recent version.",
      "started @kbr\\KBRUpdate.exe",
  };
  EXPECT_EQ(expected, tail);
  ASSERT_EQ(1u, headless::ShellOpens().size());
  EXPECT_EQ(Win("kbr\\KBRUpdate.exe"), headless::ShellOpens()[0].target);
  // The tool is started hidden, because the unattended run shows no window.
  EXPECT_EQ(ShowCommand::Hide, headless::ShellOpens()[0].show);
  ExpectNoWindowNorBox();
}

// With no tool executable in KBR's app folder, the launch step fails with its own code. Its line
// takes the slot before "Exit code".
TEST_F(UnattendedTest, LaunchWithNothingToStartIsAFailedStep) {
  SetKbr(Win("kbr"), Win("root"));
  EXPECT_EQ(kExitLaunchFailed, Run(true));
  EXPECT_EQ("not started: no update tool executable (" + Win("kbr\\KBRUpdate.exe") + " is missing)",
            log_[log_.size() - 3]);
  EXPECT_TRUE(headless::ShellOpens().empty());
}

// The missing firmware makes the install fail, yet the QIO tool is still started and the failure
// code is kept.
TEST_F(UnattendedTest, FailedInstallKeepsItsCodeAndStillLaunches) {
  SetQio(Win("qio"));
  temp_->WriteFile("qio/ZelkUpdate.exe", "tool");
  AddPackageFile("a.bif", "[X]\r\nFW=.\\bus\\ab-12\\fw\\missing.hex\r\n");
  EXPECT_EQ(kExitFilesFailed, Run(true));
  ASSERT_EQ(1u, headless::ShellOpens().size());
  EXPECT_EQ(Win("qio\\ZelkUpdate.exe"), headless::ShellOpens()[0].target);
}

struct UsageCase {
  std::vector<std::string> args;
  int code;
};

TEST_F(UnattendedTest, CommandLineSpellingsAndBadUsage) {
  SetKbr(Win("kbr"), Win("root"));
  const std::string log = Win("cl.log");
  const std::vector<UsageCase> cases = {
      {{"/S", "/LOG=" + log}, kExitOk},
      {{"/s", "/log", log}, kExitOk},
      {{"/SILENT", "/Log=" + log}, kExitOk},
      {{"--silent", "--log", log}, kExitOk},
      {{"--silent", "--log=" + log}, kExitOk},
      {{"--log", log, "/S"}, kExitOk},
      {{"/S", "/LAUNCH", "/LOG=" + log}, kExitLaunchFailed},
      {{"/S", "--launch", "--log", log}, kExitLaunchFailed},
      {{"/?"}, kExitOk},
      {{"--help"}, kExitOk},
      {{"/HELP"}, kExitOk},
      {{"/LOG=" + log}, kExitUsage},
      {{"--launch"}, kExitUsage},
      {{"/S", "/LOG="}, kExitUsage},
      {{"/S=1"}, kExitUsage},
      {{"/S", "--plan"}, kExitUsage},
      {{"/S", "stray"}, kExitUsage},
      {{"--json"}, kExitUsage},
      {{"--strict"}, kExitUsage},
      {{"/S", "--json"}, kExitUsage},
      {{"--inspect"}, kExitUsage},
      {{"--bogus"}, kExitUsage},
      {{"-S"}, kExitUsage},
  };
  // Each spelling runs a full install into cl.log, or stops with a usage code.
  for (const UsageCase& c : cases) {
    std::string joined;
    for (const std::string& arg : c.args) joined += arg + " ";
    SCOPED_TRACE(joined);
    // The log is emptied before each case, so a first line left over from an earlier case cannot
    // pass.
    temp_->WriteFile("cl.log", "");
    EXPECT_EQ(c.code, RunCommandLine(c.args));
    // A launch failure comes after the install, so that run also wrote its log. Help writes no
    // log.
    const bool ran = c.code == kExitOk || c.code == kExitLaunchFailed;
    if (ran && c.args[0] != "/?" && c.args[0] != "--help" && c.args[0] != "/HELP") {
      const std::vector<std::string> lines = Lines(temp_->ReadFile("cl.log"));
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ("Log: " + log, lines.front());
    }
  }
  ExpectNoWindowNorBox();
}

TEST_F(UnattendedTest, PlanExitCodesAndText) {
  // A missing folder, then a folder with no update tool, each give their own code. Planning needs
  // a tool's root.
  EXPECT_EQ(kExitFolderUnreadable, RunPlan(Win("missing"), false));
  EXPECT_EQ(kExitNoUpdateTool, RunPlan(Win("FWSetup"), false));
  SetKbr(Win("kbr"), Win("root"));
  EXPECT_EQ(kExitOk, RunPlan(Win("FWSetup"), true));
  // Without a folder, --plan looks at the default package folder.
  EXPECT_EQ(kExitOk, RunCommandLine({"--plan"}));
  EXPECT_EQ(kExitOk, RunCommandLine({"/PLAN", Win("FWSetup"), "/JSON"}));
  temp_->MakeFolder("empty");
  EXPECT_EQ(kExitNothingToInstall, RunCommandLine({"--plan", Win("empty")}));
  // Only looked.
  EXPECT_FALSE(temp_->Exists("root"));
  EXPECT_TRUE(headless::ShellCopies().empty());

  // The steps are built directly, with coupler type AB-12 and an FWL file the package lacks.
  std::vector<SetupStep> steps = ListSetupSteps(
      Win("FWSetup"),
      {{Win("FWSetup\\a.bif"), "X", "AB-12", "\\bus\\ab-12\\fw\\a.hex", "\\fwl\\l.hex", ""}},
      {Win("root")});
  // A 3-byte file at the FW destination makes that copy a replace.
  temp_->WriteFile("root/bus/ab-12/fw/a.hex", "old");
  const std::string text =
      FormatPlanText(Win("FWSetup"), {Win("root")}, PlanSetup(steps, {Win("root")}));
  const std::string f = Win("");
  // The action is padded and the size right-aligned. 30 is the byte count of SetUp's a.bif: 5 for
  // "[X]" and its CRLF, 3 for "FW=", 20 for the path and 2 for the final CRLF. A refused copy has
  // no size and names its root as "(into ...)".
  const std::string expected = "Package folder: " + f + "FWSetup\n" + "Firmware root: " + f +
                               "root\n"
                               "new               30  [X] description " +
                               f + "FWSetup\\a.bif -> " + f +
                               "root\\bus\\AB-12\\info\\a.bif\n"
                               "replace           10  [X] FW          " +
                               f + "FWSetup\\a.hex -> " + f +
                               "root\\bus\\ab-12\\fw\\a.hex\n"
                               "refused               [X] FWL         " +
                               f + "FWSetup\\l.hex (into " + f +
                               "root): not in the package folder\n"
                               "3 copies: 1 new, 1 replace, 0 identical, 1 refused\n";
  EXPECT_EQ(expected, text);
}

}  // namespace
