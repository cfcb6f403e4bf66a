// The command line as fleet tools and build pipelines type it: the switches
// of other installers, options in any order, the package folder and the
// firmware roots given on the line, one install at a time, and a log that
// support staff can read.
#include "app/CommandLine.h"
#include "app/InstallLock.h"
#include "app/InstallLog.h"
#include "app/LogPlacement.h"
#include "app/LogTime.h"
#include "app/Unattended.h"
#include "package/PackageIdentity.h"
#include "platform/headless.h"
#include "platform/named_lock.h"
#include "platform/registry.h"

#include "tests/support/HeadlessWizard.h"
#include "tests/support/LogStamp.h"

#include <dirent.h>

#include <chrono>
#include <ctime>
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool Holds(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const std::string& line : lines)
    if (StartsWith(line, prefix)) return true;
  return false;
}

class CommandLineTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    AddPackageFile("a.bif", "[X]\r\nFW=.\\bus\\ab-12\\fw\\a.hex\r\n");
    AddPackageFile("a.hex", "firmware A");
  }

  // The log's lines without their time stamps; every line must have one.
  std::vector<std::string> LogLines(const std::string& relative) const {
    std::vector<std::string> unstamped;
    std::vector<std::string> lines = LogLinesWithoutStamps(temp_->ReadFile(relative), unstamped);
    for (const std::string& line : unstamped) ADD_FAILURE() << "no time stamp: " << line;
    return lines;
  }

  // The logs that /S wrote into TEMP under their default names.
  std::vector<std::string> DefaultLogs() const {
    std::vector<std::string> logs;
    if (DIR* dir = ::opendir(temp_->HostPath().c_str())) {
      while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (StartsWith(name, "Tolvane-")) logs.push_back(name);
      }
      ::closedir(dir);
    }
    return logs;
  }

  // A full path of the test's folder, with a drive as a user types it.
  std::string Full(const std::string& relative) const { return "C:" + Win(relative); }
};

// What a run is expected to have done besides its exit code.
enum class Effect {
  Nothing,         // nothing installed, no log
  Installed,       // the package went into the registry's root, log cl.log
  InstalledNoLog,  // the same, with the log under its default name
  FromSource,      // the package of the folder "other" went into the registry's root
  IntoGivenRoots,  // the package went into "given1" and "given2" only
  Printed,         // a report on standard output, nothing installed
};

struct ArgsCase {
  std::vector<std::string> args;  // "@" stands for the test's folder, with a drive
  int code;
  Effect effect;
  std::string message = "";  // the start of standard error's line, for bad usage
};

const ArgsCase kArgsCases[] = {
    // Every spelling of silence, and what fleet templates add by habit.
    {{"/S", "/LOG=@\\cl.log"}, kExitOk, Effect::Installed},
    {{"/s", "/log", "@\\cl.log"}, kExitOk, Effect::Installed},
    {{"/SILENT", "/Log=@\\cl.log"}, kExitOk, Effect::Installed},
    {{"/VERYSILENT", "/LOG=@\\cl.log"}, kExitOk, Effect::Installed},
    {{"/verysilent", "/SUPPRESSMSGBOXES", "/NORESTART", "/SP-", "/LOG=@\\cl.log"},
     kExitOk,
     Effect::Installed},
    {{"/quiet", "/norestart", "/LOG=@\\cl.log"}, kExitOk, Effect::Installed},
    {{"/qn", "/LOG=@\\cl.log"}, kExitOk, Effect::Installed},
    {{"/QN", "/NOREBOOT", "/NOCANCEL", "/LOG=@\\cl.log"}, kExitOk, Effect::Installed},
    {{"/q", "/LOG=@\\cl.log"}, kExitOk, Effect::Installed},
    {{"--silent", "--log", "@\\cl.log"}, kExitOk, Effect::Installed},
    {{"--verysilent", "--log=@\\cl.log"}, kExitOk, Effect::Installed},
    {{"--log", "@\\cl.log", "/S"}, kExitOk, Effect::Installed},
    // A wait, not 0: tests that run at once share the machine's install lock.
    {{"/S", "/LOG=@\\cl.log", "/LOGFORMAT=text", "/LOCKTIMEOUT=30"}, kExitOk, Effect::Installed},
    // A bare /LOG: the default log.
    {{"/S", "/LOG"}, kExitOk, Effect::InstalledNoLog},
    {{"/LOG", "/VERYSILENT"}, kExitOk, Effect::InstalledNoLog},
    {{"/S", "--log"}, kExitOk, Effect::InstalledNoLog},
    {{"/S"}, kExitOk, Effect::InstalledNoLog},
    // The package folder and the firmware roots given on the line.
    {{"/S", "/SOURCE=@\\other", "/LOG=@\\cl.log"}, kExitOk, Effect::FromSource},
    {{"--source", "@\\other", "--silent", "--log", "@\\cl.log"}, kExitOk, Effect::FromSource},
    {{"/S", "/ROOT=@\\given1", "/ROOT", "@\\given2\\", "/LOG=@\\cl.log"},
     kExitOk,
     Effect::IntoGivenRoots},
    {{"--root=@\\given1", "/S", "--root", "@\\given2", "--root", "@\\given1", "/LOG=@\\cl.log"},
     kExitOk,
     Effect::IntoGivenRoots},
    // The plan and the inspector, in any order.
    {{"--plan", "--json", "@\\FWSetup"}, kExitOk, Effect::Printed},
    {{"--json", "--plan"}, kExitOk, Effect::Printed},
    {{"@\\FWSetup", "/PLAN", "/JSON"}, kExitOk, Effect::Printed},
    {{"--plan", "--source", "@\\other", "--root", "@\\given1"}, kExitOk, Effect::Printed},
    {{"--strict", "--inspect", "@\\FWSetup"}, kExitOk, Effect::Printed},
    {{"--inspect", "--strict", "@\\FWSetup"}, kExitOk, Effect::Printed},
    {{"/NORESTART", "--plan"}, kExitOk, Effect::Printed},
    {{"/?"}, kExitOk, Effect::Printed},
    {{"--help"}, kExitOk, Effect::Printed},
    {{"/HELP"}, kExitOk, Effect::Printed},
    {{"-h"}, kExitOk, Effect::Printed},
    {{"/S", "/LAUNCH", "--help"}, kExitOk, Effect::Printed},
    // Bad usage names what is wrong.
    {{"--bogus"}, kExitUsage, Effect::Nothing, "Tolvane: unknown option --bogus"},
    {{"/S", "/PASSIVE"}, kExitUsage, Effect::Nothing, "Tolvane: unknown option /PASSIVE"},
    {{"-S"}, kExitUsage, Effect::Nothing, "Tolvane: unexpected argument -S"},
    {{"/S", "stray"}, kExitUsage, Effect::Nothing, "Tolvane: unexpected argument stray"},
    {{"/S=1"}, kExitUsage, Effect::Nothing, "Tolvane: /S=1 takes no value"},
    {{"/NORESTART=1", "/S"}, kExitUsage, Effect::Nothing},
    {{"/S", "/LOG="}, kExitUsage, Effect::Nothing, "Tolvane: /LOG= needs a FILE"},
    {{"/S", "/LOG=@\\a.log", "/LOG=@\\b.log"}, kExitUsage, Effect::Nothing},
    {{"/S", "/ROOT=roots\\kbr"},
     kExitUsage,
     Effect::Nothing,
     "Tolvane: /ROOT=roots\\kbr: a full path is needed"},
    {{"/S", "/ROOT=C:roots"}, kExitUsage, Effect::Nothing},
    // "D:\Stage\" on a command line: the backslash escapes the closing quote.
    {{"/S", "/SOURCE=@\\other\"", "/LOG=@\\cl.log"},
     kExitUsage,
     Effect::Nothing,
     "Tolvane: /SOURCE="},
    {{"/S", "/ROOT"}, kExitUsage, Effect::Nothing, "Tolvane: /ROOT needs a DIR"},
    {{"/S", "/ROOT="}, kExitUsage, Effect::Nothing},
    {{"/S", "/LOCKTIMEOUT=soon"}, kExitUsage, Effect::Nothing},
    {{"/S", "--log-format=xml"}, kExitUsage, Effect::Nothing},
    {{"/NORESTART"},
     kExitUsage,
     Effect::Nothing,
     "Tolvane: give one of /S, --plan, --inspect or --verify"},
    {{"/SUPPRESSMSGBOXES"}, kExitUsage, Effect::Nothing},
    {{"/LOG=@\\cl.log"}, kExitUsage, Effect::Nothing, "Tolvane: --log goes with /S (try --help)\n"},
    {{"--launch", "--plan"},
     kExitUsage,
     Effect::Nothing,
     "Tolvane: --launch goes with /S, not --plan"},
    {{"/S", "--plan"}, kExitUsage, Effect::Nothing, "Tolvane: give only one of"},
    {{"/S", "--json"}, kExitUsage, Effect::Nothing},
    {{"--json"}, kExitUsage, Effect::Nothing},
    {{"--strict"}, kExitUsage, Effect::Nothing},
    {{"--inspect"}, kExitUsage, Effect::Nothing, "Tolvane: --inspect needs a FOLDER"},
    {{"--inspect", "--root", "@\\given1", "@\\FWSetup"}, kExitUsage, Effect::Nothing},
    {{"--plan", "@\\FWSetup", "@\\other"}, kExitUsage, Effect::Nothing},
    {{"--plan", "@\\FWSetup", "--source", "@\\other"}, kExitUsage, Effect::Nothing},
    {{"/S", "--help", "--bogus"}, kExitUsage, Effect::Nothing},
};

void PrintTo(const ArgsCase& c, std::ostream* os) {
  for (const std::string& arg : c.args) *os << arg << " ";
}

class ArgumentListTest : public CommandLineTest, public ::testing::WithParamInterface<ArgsCase> {};

TEST_P(ArgumentListTest, EndsWithItsCodeAndDoesWhatItSays) {
  const ArgsCase& c = GetParam();
  {
    std::string joined;
    std::vector<std::string> args = c.args;
    for (std::string& arg : args) {
      if (const std::string::size_type at = arg.find('@'); at != std::string::npos)
        arg.replace(at, 1, "C:" + temp_->WinPath());
      joined += arg + " ";
    }
    SCOPED_TRACE(joined);
    SetKbr(Win("kbr"), Win("root"));
    temp_->WriteFile("other/a.bif", "[Y]\r\nFW=.\\bus\\cd-34\\fw\\b.hex\r\n");
    temp_->WriteFile("other/b.hex", "firmware B");

    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int code = RunCommandLine(args);
    const std::string output = ::testing::internal::GetCapturedStdout();
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.code, code) << error;
    EXPECT_TRUE(StartsWith(error, c.message)) << error;

    const bool fromPackage = c.effect == Effect::Installed || c.effect == Effect::InstalledNoLog;
    EXPECT_EQ(fromPackage, temp_->Exists("root/bus/ab-12/fw/a.hex"));
    EXPECT_EQ(c.effect == Effect::FromSource, temp_->Exists("root/bus/cd-34/fw/b.hex"));
    for (const char* given : {"given1/bus/ab-12/fw/a.hex", "given2/bus/ab-12/fw/a.hex"})
      EXPECT_EQ(c.effect == Effect::IntoGivenRoots, temp_->Exists(given)) << given;
    const bool logged = c.effect == Effect::Installed || c.effect == Effect::FromSource ||
                        c.effect == Effect::IntoGivenRoots;
    EXPECT_EQ(logged, temp_->Exists("cl.log"));
    EXPECT_EQ(c.effect == Effect::InstalledNoLog ? 1u : 0u, DefaultLogs().size());
    if (c.effect == Effect::Printed) {
      EXPECT_FALSE(output.empty());
    }
    if (code == kExitUsage) {
      EXPECT_TRUE(output.empty()) << output;
    }
    EXPECT_EQ(0u, headless::LiveWindowCount());
    EXPECT_TRUE(headless::MessageBoxes().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(CommandLine, ArgumentListTest, ::testing::ValuesIn(kArgsCases));

TEST_F(CommandLineTest, HelpIsPrintedFromTheTableWithEveryOption) {
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(kExitOk, RunCommandLine({"--help"}));
  const std::string help = ::testing::internal::GetCapturedStdout();
  for (const char* spelling :
       {"/S, /SILENT, /VERYSILENT, /QUIET, /QN, /Q, --silent", "/LOG[=FILE], --log [FILE]",
        "/ROOT=DIR, --root DIR", "/SOURCE=FOLDER, --source FOLDER", "/NORESTART",
        "/SUPPRESSMSGBOXES", "/PLAN[=FOLDER], --plan [FOLDER]", "/HELP, /?, /H, --help",
        "--log-format text|jsonl", "1618 another"})
    EXPECT_NE(std::string::npos, help.find(spelling)) << spelling << "\n" << help;
  // Every line fits a console of 80 columns.
  std::string::size_type start = 0;
  while (start < help.size()) {
    const std::string::size_type end = help.find('\n', start);
    EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
    start = end + 1;
  }
}

// A fleet tool's agent runs as SYSTEM: its HKCU holds none of the update
// tools' keys. The roots given on the line are enough, and the registry is
// left as it was (no empty key made).
TEST_F(CommandLineTest, RunAsSystemWithGivenRootsNeedsNoRegistry) {
  const std::vector<std::string> args = {"/S", "/ROOT=" + Full("stage"), "/LOG=" + Full("s.log")};
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(kExitOk, RunCommandLine(args));
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ("firmware A", temp_->ReadFile("stage/bus/ab-12/fw/a.hex"));
  EXPECT_FALSE(registry_admin::KeyExists(RegRoot::CurrentUser, "Software\\ZELK Software"));
  const std::vector<std::string> log = LogLines("s.log");
  EXPECT_TRUE(Holds(log, "Firmware root: " + Full("stage") + " (command line (/ROOT))"));
  // Without roots it finds no tool, as before.
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(kExitNoUpdateTool, RunCommandLine({"/S", "/LOG=" + Full("s.log")}));
  ::testing::internal::GetCapturedStdout();
}

// The first lines tell what support staff ask first; each line has its time.
TEST_F(CommandLineTest, LogOpensWithVersionUserRootsAndTheirOrigins) {
  SetKbr(Win("kbr"));
  SetQio(Win("qio"));
  UnattendedOptions options;
  options.strLogPath = Win("install.log");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(kExitOk, RunUnattended(options));
  ::testing::internal::GetCapturedStdout();
  std::vector<std::string> log = LogLines("install.log");
  // Tests that run at once share the machine's install lock: this run may
  // have waited for another's, and said so in a line of its own.
  log.erase(std::remove_if(log.begin(), log.end(),
                           [](const std::string& line) { return StartsWith(line, "Waited "); }),
            log.end());
  ASSERT_GE(log.size(), 9u);
  EXPECT_EQ("Log: " + Win("install.log"), log[0]);
  EXPECT_EQ("Tolvane 4.0.BETA3 (file version 4.0.0.3)", log[1]);
  EXPECT_TRUE(StartsWith(log[2], "User: ")) << log[2];
  EXPECT_NE("User: ", log[2]);
  EXPECT_TRUE(StartsWith(log[3], "Unattended install started ")) << log[3];
  const std::vector<std::string> origins(log.begin() + 4, log.begin() + 9);
  const std::vector<std::string> expected = {
      "ZELK-KBR-Update in " + Win("kbr"),
      "ZELK-QIO-Update in " + Win("qio"),
      "Firmware root: " + Win("ProgramData") +
          "\\ZELK Software\\ZELK-KBR-Firmware (ZELK-KBR-Update, the default root (its BusRoot "
          "is empty))",
      "Firmware root: " + Win("qio") +
          " (ZELK-QIO-Update, ROOT in HKCU\\Software\\ZELK Software\\ZELK-QIO-Update\\General)",
      "Package folder: " + Win("FWSetup") + " (%TEMP%\\FWSetup)",
  };
  EXPECT_EQ(expected, origins);
  // The package's identity, whatever folder it lies in.
  const std::optional<PackageIdentity> identity =
      ComputePackageIdentity({Win("FWSetup\\a.bif"), Win("FWSetup\\a.hex")});
  ASSERT_TRUE(identity);
  // It is hashed while the files are copied, yet logged ahead of them.
  ASSERT_GE(log.size(), 12u);
  EXPECT_EQ("1 description file, 1 section", log[9]);
  EXPECT_EQ("Package identity: SHA-256 " + identity->Hex() + " (2 files)", log[10]);
  EXPECT_TRUE(StartsWith(log[11], "installed  [X] description a.bif")) << log[11];
}

// Lines logged while the log holds them wait, with the times they were
// logged, behind the line that releases them; later lines follow at once.
TEST_F(CommandLineTest, HeldLogLinesFollowTheLineThatReleasesThemWithTheirOwnTimes) {
  CInstallLog log;
  ASSERT_TRUE(log.Open(Win("held.log")));
  ::testing::internal::CaptureStdout();
  log.Line("before");
  log.Hold();
  log.Line("held 1");
  log.Line("held 2");
  const std::string whileHeld = temp_->ReadFile("held.log");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  log.Release("first");
  log.Line("after");
  const std::string console = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ("before\nfirst\nheld 1\nheld 2\nafter\n", console);
  std::vector<std::string> unstamped;
  EXPECT_EQ(std::vector<std::string>({"before"}), LogLinesWithoutStamps(whileHeld, unstamped));
  EXPECT_EQ(std::vector<std::string>({"before", "first", "held 1", "held 2", "after"}),
            LogLines("held.log"));
  // Stamps sort as their times do: the held lines keep theirs, earlier than
  // the releasing line's.
  const std::string text = temp_->ReadFile("held.log");
  std::vector<std::string> stamps;
  for (std::string::size_type at = 0; at < text.size();) {
    stamps.push_back(text.substr(at, kLogStampLength));
    at = text.find('\n', at);
    at = at == std::string::npos ? text.size() : at + 1;
  }
  ASSERT_EQ(5u, stamps.size());
  EXPECT_LT(stamps[2], stamps[1]);
  EXPECT_LE(stamps[2], stamps[3]);
  EXPECT_LE(stamps[1], stamps[4]);
}

// {"time":"<stamp>","message":"<a JSON string's content>"}
bool IsLogObject(const std::string& line) {
  const std::string head = "{\"time\":\"";
  const std::string middle = "\",\"message\":\"";
  if (line.compare(0, head.size(), head) != 0) return false;
  const std::string rest = line.substr(head.size());
  if (!BeginsWithLogStamp(rest) || rest.compare(kLogStampLength, middle.size(), middle) != 0)
    return false;
  const std::string message = rest.substr(kLogStampLength + middle.size());
  if (message.size() < 2 || message.compare(message.size() - 2, 2, "\"}") != 0) return false;
  for (std::size_t i = 0; i + 2 < message.size(); ++i) {
    if (message[i] == '\\')
      ++i;  // an escape and what it escapes
    else if (message[i] == '"' || static_cast<unsigned char>(message[i]) < 0x20)
      return false;
  }
  return true;
}

TEST_F(CommandLineTest, JsonLinesLogHoldsOneObjectALine) {
  SetKbr(Win("kbr"), Win("root"));
  AddPackageFile("a.bif", "[X]\r\nFW=.\\bus\\ab-12\\fw\\a.hex\r\nFWL=.\\fwl\\\"q\".hex\r\n");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(kExitFilesFailed,
            RunCommandLine({"/S", "/LOG=" + Full("j.log"), "--log-format=jsonl"}));
  const std::string console = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(StartsWith(console, "Log: ")) << "the console stays plain text";
  const std::string text = temp_->ReadFile("j.log");
  std::size_t lines = 0;
  bool quoted = false;
  std::string::size_type start = 0;
  while (start < text.size()) {
    const std::string::size_type end = text.find('\n', start);
    ASSERT_NE(std::string::npos, end);
    const std::string line = text.substr(start, end - start);
    EXPECT_TRUE(IsLogObject(line)) << line;
    quoted = quoted || line.find("\\\"q\\\".hex") != std::string::npos;
    ++lines;
    start = end + 1;
  }
  EXPECT_GE(lines, 8u);
  EXPECT_TRUE(quoted) << "a name with quotes is escaped";
}

// /LOG= pointing at a description used to destroy it. However the path is
// spelt, a log inside the package folder is refused before anything else.
TEST_F(CommandLineTest, LogInsideThePackageFolderIsRefused) {
  SetKbr(Win("kbr"), Win("root"));
  const std::string bif = temp_->ReadFile("FWSetup/a.bif");
  for (const std::string& log :
       {Win("FWSetup\\a.bif"), Full("FWSetup\\A.BIF"), Win("FWSetup") + "/new.log",
        Win("other\\..\\FWSetup\\.\\a.hex"), Win("fwsetup\\sub\\x.log")}) {
    SCOPED_TRACE(log);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(kExitLogFailed, RunCommandLine({"/S", "/LOG=" + log}));
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(StartsWith(error, "Tolvane: the log " + log + " is inside the package folder"))
        << error;
    EXPECT_EQ(bif, temp_->ReadFile("FWSetup/a.bif"));
    EXPECT_EQ("firmware A", temp_->ReadFile("FWSetup/a.hex"));
    EXPECT_FALSE(temp_->Exists("root"));
  }
  // Beside the package, an existing log is replaced.
  temp_->WriteFile("FWSetup-logs/old.log", std::string(100000, 'x'));
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(kExitOk, RunCommandLine({"/S", "/LOG=" + Win("FWSetup-logs\\old.log")}));
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(std::string::npos, temp_->ReadFile("FWSetup-logs/old.log").find("xxx"));
}

TEST_F(CommandLineTest, LogThatCannotBeOpenedSaysTheSystemsReason) {
  SetKbr(Win("kbr"), Win("root"));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(kExitLogFailed, RunCommandLine({"/S", "/LOG=" + Win("missing\\x.log")}));
  // The system's own words (Windows says "path", the portable backend "file").
  const std::string error = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(StartsWith(error, "Tolvane: cannot write the log " + Win("missing\\x.log") +
                                    ": The system cannot find the "))
      << error;
}

TEST(LogPlacement, TheDefaultNameNeverTakesAnEarlierLog) {
  TempFolder temp;
  const std::string log = temp.WinPath("Tolvane-20260102-030405.log");
  EXPECT_EQ(log, FreeLogPath(log));
  temp.WriteFile("Tolvane-20260102-030405.log", "first run");
  temp.WriteFile("Tolvane-20260102-030405-2.log", "second run");
  EXPECT_EQ(temp.WinPath("Tolvane-20260102-030405-3.log"), FreeLogPath(log));
}

TEST(LogTime, LocalTimeWithItsOffsetToTheMillisecond) {
  const auto when = std::chrono::system_clock::from_time_t(0) + std::chrono::milliseconds(42);
  struct Zone {
    const char* tz;  // POSIX spells east of Greenwich negative
    const char* stamp;
  };
  for (const Zone& zone : {Zone{"UTC-5:30", "1970-01-01T05:30:00.042+05:30"},
                           Zone{"UTC+3", "1969-12-31T21:00:00.042-03:00"},
                           Zone{"UTC0", "1970-01-01T00:00:00.042+00:00"}}) {
    {
      ScopedEnv set("TZ", zone.tz);
      ::tzset();
      EXPECT_EQ(zone.stamp, LogTimestamp(when)) << zone.tz;
    }
    ::tzset();
  }
}

// Two runs at once: the second waits for the first; one that waits too
// short a time ends with 1618 and installs nothing.
TEST_F(CommandLineTest, SecondRunWaitsForTheFirstOrEndsBusy) {
  SetKbr(Win("kbr"), Win("root"));
  // A lock of this test's own: test runs in parallel hold the machine's.
  ScopedEnv lockFolder("TMPDIR", temp_->HostPath());
  CNamedLock first;
  ASSERT_EQ(CNamedLock::Result::Acquired, first.Acquire(kInstallLockName, 0));

  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(kExitBusy, RunCommandLine({"/S", "/LOCKTIMEOUT=0", "/LOG=" + Full("busy.log")}));
  ::testing::internal::GetCapturedStdout();
  ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(temp_->Exists("root"));
  std::vector<std::string> log = LogLines("busy.log");
  EXPECT_TRUE(Holds(log,
                    "Another Tolvane install is still running after 0 s: nothing was "
                    "installed; try again later"));
  EXPECT_EQ("Exit code 1618", log[log.size() - 2]);

  // The first run ends a moment later: the second, waiting, goes on.
  std::thread release([&first] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    first.Release();
  });
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const int code = RunCommandLine({"/S", "/LOCKTIMEOUT=30", "/LOG=" + Full("waited.log")});
  ::testing::internal::GetCapturedStdout();
  const std::string error = ::testing::internal::GetCapturedStderr();
  release.join();
  EXPECT_EQ(kExitOk, code);
  EXPECT_EQ("Tolvane: another Tolvane install is running; waiting up to 30 s for it to finish\n",
            error);
  EXPECT_TRUE(Holds(LogLines("waited.log"), "Waited "));
  EXPECT_EQ("firmware A", temp_->ReadFile("root/bus/ab-12/fw/a.hex"));
}

}  // namespace
