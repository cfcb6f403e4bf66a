// What only the portable backend does: mapping the program's paths onto the
// host, copying through a temporary file, and the records and settings that
// stand in for the shell, the clock and the code page.
#include "platform/codepage.h"
#include "install/FileReplacer.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/posix/posix_path.h"
#include "platform/registry.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reset runs before and after each test because the counts and indexes checked below, such as
// ShellCopies()[0], MessageBoxes().size() or Journal().front(), assume the headless records start
// from the state Reset leaves them in.
class PosixBackend : public ::testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }
  void TearDown() override { headless::Reset(); }
};

// Names in a folder other than "." and "..".
std::vector<std::string> Entries(const std::string& hostFolder) {
  std::vector<std::string> names;
  // directory_iterator never yields "." or "..", and its order is unspecified, so callers compare
  // against a list of one name.
  for (const auto& entry : fs::directory_iterator(hostFolder))
    names.push_back(entry.path().filename().string());
  return names;
}

TEST_F(PosixBackend, ProgramPathsMapOntoTheHostTree) {
  struct PathCase {
    const char* program;
    const char* host;
  };
  // A leading drive letter and its colon are dropped and each backslash becomes a slash. Doubled
  // separators are kept as they are. "C:" alone maps to the empty path and "C:\" to the root. A
  // host path passes through unchanged. Since '1' is no letter, "1:" stays in the result.
  const PathCase cases[] = {
      {"C:\\Temp\\FWSetup", "/Temp/FWSetup"},
      {"c:\\Temp\\\\FWSetup\\a.bif", "/Temp//FWSetup/a.bif"},
      {"\\tmp\\x", "/tmp/x"},
      {"rel\\a.bif", "rel/a.bif"},
      {"C:", ""},
      {"C:\\", "/"},
      {"/already/host", "/already/host"},
      {"1:\\x", "1:/x"},  // no drive letter
      {"", ""},
  };
  for (const PathCase& path : cases) {
    SCOPED_TRACE(path.program);
    EXPECT_EQ(path.host, ToPosixPath(path.program));
  }
}

TEST_F(PosixBackend, DriveLettersAreDroppedWhereTheProgramMeetsTheFiles) {
  TempFolder folder;
  folder.WriteFile("pkg/a.bif", "a");
  // WinPath gives the folder without a drive, so prefixing "C:" checks that PathExists,
  // PathIsDirectory and the search each drop the letter before they reach the host tree.
  const std::string pkg = "C:" + folder.WinPath("pkg");
  EXPECT_TRUE(PathExists(pkg + "\\a.bif"));
  EXPECT_TRUE(PathIsDirectory(pkg));

  CFileFind finder;
  ASSERT_TRUE(finder.FindFile(pkg + "\\*.bif"));
  finder.FindNextFile();
  EXPECT_EQ(pkg + "\\a.bif", finder.GetFilePath()) << "the drive stays in what the program sees";

  // The source and destination carry different letters, "C:" and "D:". Both are dropped, so any
  // letter lands on the same host tree.
  EXPECT_TRUE(ShellCopy(pkg + "\\a.bif", "D:" + folder.WinPath("out\\a.bif")).Succeeded());
  EXPECT_EQ("a", folder.ReadFile("out/a.bif"));
}

// A pattern longer than 259 characters counts as no match.
TEST_F(PosixBackend, SearchRefusesPatternsOfMaxPathCharacters) {
  TempFolder folder;
  folder.WriteFile("pkg/a.bif", "a");
  const std::string head = folder.WinPath("pkg") + "\\";
  CFileFind finder;
  // The head, the stars and the four characters of ".bif" add up to exactly 259 characters. For a
  // 20-character head that is 235 stars. The next pattern is one star longer, 260 in all, and
  // finds nothing.
  EXPECT_TRUE(finder.FindFile(head + std::string(259 - head.size() - 4, '*') + ".bif"));
  EXPECT_FALSE(finder.FindFile(head + std::string(260 - head.size() - 4, '*') + ".bif"));
}

TEST_F(PosixBackend, SearchMatchesLongNamesOnlyAndRelativePatternsUseTheCurrentFolder) {
  TempFolder folder;
  folder.WriteFile("pkg/a.bif", "a");
  // The extension only begins with ".bif", so this file must not match "*.bif". The expected list
  // holds a.bif alone.
  folder.WriteFile("pkg/x.bifx", "no short names here");
  const fs::path previous = fs::current_path();
  // The process's current folder changes here. It is put back before the first ASSERT, because a
  // failing ASSERT returns at once and would leave the process inside a folder that TempFolder
  // removes.
  fs::current_path(folder.HostPath("pkg"));
  CFileFind finder;
  const bool found = finder.FindFile("*.bif");
  std::vector<std::string> paths;
  bool more = found;
  while (more) {
    more = finder.FindNextFile();
    paths.push_back(finder.GetFilePath());
  }
  fs::current_path(previous);
  ASSERT_TRUE(found);
  // GetFilePath gives the absolute program path, although the pattern was relative.
  EXPECT_EQ(std::vector<std::string>{folder.WinPath("pkg\\a.bif")}, paths);
}

TEST_F(PosixBackend, CopyRefusesFoldersAndCopiesIntoAnExistingFolder) {
  TempFolder folder;
  folder.WriteFile("pkg/a.hex", "firmware");
  folder.MakeFolder("pkg/sub");
  // A folder named like the file stands at the destination, so the copy to root\a.hex lands inside
  // it as root/a.hex/a.hex.
  folder.MakeFolder("root/a.hex");

  // One file at a time: a folder as the source is refused.
  EXPECT_NE(0, ShellCopy(folder.WinPath("pkg\\sub"), folder.WinPath("out\\sub")).shellResult);
  EXPECT_FALSE(folder.Exists("out/sub"));

  // A folder standing at the destination receives the file, as with the shell.
  EXPECT_TRUE(ShellCopy(folder.WinPath("pkg\\a.hex"), folder.WinPath("root\\a.hex")).Succeeded());
  EXPECT_EQ("firmware", folder.ReadFile("root/a.hex/a.hex"));

  // A file copied onto itself is left as it is.
  EXPECT_NE(0, ShellCopy(folder.WinPath("pkg\\a.hex"), folder.WinPath("pkg\\a.hex")).shellResult);
  // Copying a file onto itself gives a nonzero shell result and leaves the content unchanged.
  EXPECT_EQ("firmware", folder.ReadFile("pkg/a.hex"));

  // Each of the three ShellCopy calls is recorded, failed ones included. Record 0 is the refused
  // folder source and record 1 the copy into the existing folder.
  ASSERT_EQ(3u, headless::ShellCopies().size());
  EXPECT_EQ(folder.WinPath("pkg\\sub"), headless::ShellCopies()[0].source);
  EXPECT_NE(0, headless::ShellCopies()[0].result);
  EXPECT_EQ(0, headless::ShellCopies()[1].result);
}

// The user hears of a failed copy from the shell's error box, unless the
// copy was asked to be silent; the caller only gets the result.
TEST_F(PosixBackend, FailedCopyShowsTheShellsErrorBoxUnlessSilent) {
  TempFolder folder;
  folder.WriteFile("pkg/a.hex", "firmware");
  folder.WriteFile("root/bus", "a file where a folder must go");
  const std::string source = folder.WinPath("pkg\\a.hex");
  const std::string blocked = folder.WinPath("root\\bus\\x\\a.hex");
  struct BoxCase {
    const char* name;
    std::string destination;
    ShellCopyMode mode;
    bool succeeds;
    bool box;
  };
  // The blocked destination needs root\bus to be a folder, but root/bus is a file, so that copy
  // cannot succeed in either mode.
  const BoxCase cases[] = {
      {"failed, interactive", blocked, ShellCopyMode::Interactive, false, true},
      {"failed, silent", blocked, ShellCopyMode::Silent, false, false},
      {"copied", folder.WinPath("out\\a.hex"), ShellCopyMode::Interactive, true, false},
  };
  for (const BoxCase& copy : cases) {
    SCOPED_TRACE(copy.name);
    // Each case clears the boxes first, so the size check counts only the box from its own copy.
    headless::ClearMessageBoxes();
    const ShellCopyResult result = ShellCopy(source, copy.destination, copy.mode);
    EXPECT_EQ(copy.succeeds, result.Succeeded());
    ASSERT_EQ(copy.box ? 1u : 0u, headless::MessageBoxes().size());
    if (copy.box) {
      const headless::MessageBoxRecord& box = headless::MessageBoxes()[0];
      EXPECT_EQ("Error Copying File or Folder", box.caption);
      EXPECT_EQ(0, box.stringId);
      EXPECT_EQ(0x10u, box.type);
      // The box text must name the file that failed, so a.hex is looked for in it.
      EXPECT_NE(std::string::npos, box.text.find("a.hex")) << box.text;
    }
  }
}

TEST_F(PosixBackend, CopyKeepsTheSourcesModeAndTime) {
  TempFolder folder;
  folder.WriteFile("pkg/tool.exe", "#!/bin/sh\n");
  const std::string source = folder.HostPath("pkg/tool.exe");
  ASSERT_EQ(0, ::chmod(source.c_str(), 0750));
  // The stamp is set 48 hours back so that it cannot match the time the copy is written. Equal
  // times at the end therefore mean the stamp was carried over.
  const auto stamp = fs::file_time_type::clock::now() - std::chrono::hours(48);
  fs::last_write_time(source, stamp);
  ASSERT_TRUE(
      ShellCopy(folder.WinPath("pkg\\tool.exe"), folder.WinPath("out\\tool.exe")).Succeeded());
  struct stat copied {};
  ASSERT_EQ(0, ::stat(folder.HostPath("out/tool.exe").c_str(), &copied));
  // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file-type
  // bits of st_mode.
  EXPECT_EQ(0750u, copied.st_mode & 07777);
  EXPECT_EQ(fs::last_write_time(source), fs::last_write_time(folder.HostPath("out/tool.exe")));
}

// A copy that cannot be written to the end leaves the old destination and no
// temporary file behind, whichever way the bytes go. The file size limit makes
// the writing fail half-way.
TEST_F(PosixBackend, CopyThatFailsHalfWayLeavesTheOldDestination) {
  // Both copy methods are run through the same half-way failure, each in a fresh folder.
  for (const CopyMethod method : {CopyMethod::Direct, CopyMethod::ShellSilent}) {
    SCOPED_TRACE(method == CopyMethod::Direct ? "direct" : "shell");
    TempFolder folder;
    folder.WriteFile("pkg/big.hex", std::string(256 * 1024, 'n'));
    folder.WriteFile("root/big.hex", "old content");

    struct rlimit saved {};
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &saved));
    // SIGXFSZ is ignored so that writing past the limit makes the write fail instead of ending the
    // test process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // The 64 KiB limit against the 256 KiB source makes the write stop about a quarter of the way
    // in.
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &limited));
    const ReplaceResult result = CFileReplacer(method).Replace(folder.WinPath("pkg\\big.hex"),
                                                               folder.WinPath("root\\big.hex"));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(result.Succeeded());
    EXPECT_NE(std::string::npos, result.reason.find("There is not enough space on the disk."))
        << result.reason;
    EXPECT_EQ("old content", folder.ReadFile("root/big.hex"));
    // Only big.hex is left in root, which shows that no temporary file survived the failure.
    EXPECT_EQ(std::vector<std::string>{"big.hex"}, Entries(folder.HostPath("root")));
  }
}

TEST_F(PosixBackend, RegistryLeavesTheBufferAloneWhenTheDataDoesNotFit) {
  ASSERT_EQ(kErrorSuccess, registry_admin::SetValue(RegRoot::CurrentUser, "Software\\T", "V",
                                                    RegType::Sz, {'a', 'b', 'c', 0}));
  RegKey key;
  ASSERT_EQ(kErrorSuccess, key.CreateForRead(RegRoot::CurrentUser, "Software\\T"));
  std::uint8_t buffer[3] = {7, 7, 7};
  std::uint32_t size = sizeof(buffer);
  RegType type = RegType::None;
  // The stored value is "abc" plus its NUL, four bytes, and the buffer holds three. The call
  // returns kErrorMoreData, sets size to the 4 needed and writes none of the 7s.
  EXPECT_EQ(kErrorMoreData, key.QueryValue("V", type, buffer, size));
  EXPECT_EQ(4u, size);
  EXPECT_EQ(7, buffer[0]);
  EXPECT_EQ(7, buffer[2]);

  EXPECT_NE(kErrorSuccess, registry_admin::DeleteTree(RegRoot::CurrentUser, ""))
      << "the root itself is never emptied";
  // ResetRegistry empties the store, so the key written at the start of this test is gone
  // afterwards.
  headless::ResetRegistry();
  EXPECT_FALSE(registry_admin::KeyExists(RegRoot::CurrentUser, "Software"));
}

TEST_F(PosixBackend, SpecialFoldersAreFixedUnlessATestSetsThem) {
  EXPECT_EQ("C:\\ProgramData", GetSpecialFolderPath(kCsidlCommonAppData));
  // An id with no fixed folder gives the empty path.
  EXPECT_EQ("", GetSpecialFolderPath(0x7777));
  headless::SetSpecialFolder(kCsidlCommonAppData, "\\tmp\\data");
  EXPECT_EQ("\\tmp\\data", GetSpecialFolderPath(kCsidlCommonAppData));
  headless::SetSpecialFolder(kCsidlCommonAppData, "");
  // A test may set an empty path on purpose. It is returned as empty rather than replaced by the
  // default.
  EXPECT_EQ("", GetSpecialFolderPath(kCsidlCommonAppData)) << "as when the shell cannot tell";
  headless::Reset();
  EXPECT_EQ("C:\\ProgramData", GetSpecialFolderPath(kCsidlCommonAppData));
}

TEST_F(PosixBackend, SleepsAreRecordedWithTheTimeAsked) {
  // Sleeps() records the times as they were asked, not as scaled: 50, 50 and 0, even with a scale
  // of 0.
  headless::SetSleepScale(0);
  SleepMilliseconds(50);
  SleepMilliseconds(50);
  SleepMilliseconds(0);
  EXPECT_EQ((std::vector<unsigned>{50, 50, 0}), headless::Sleeps());
  EXPECT_EQ("Sleep 50", headless::Journal().front());
}

TEST_F(PosixBackend, ShellOpenRecordsAndStartsProgramsOnlyWhenAsked) {
  TempFolder folder;
  const std::string marker = folder.HostPath("started");
  // The script only writes the marker file when it runs, so the marker shows whether ShellOpen
  // actually started a program.
  folder.WriteFile("tool/ZKBRUPDT.EXE", "#!/bin/sh\necho started > '" + marker + "'\n");
  ASSERT_EQ(0, ::chmod(folder.HostPath("tool/ZKBRUPDT.EXE").c_str(), 0755));
  const std::string tool = folder.WinPath("tool\\ZKBRUPDT.EXE");

  struct OpenCase {
    std::string target;
    ShowCommand show;
    bool succeeds;
  };
  // Links, mail targets and an existing program all succeed while launching is off. A program that
  // does not exist fails even though nothing would be started.
  const OpenCase cases[] = {
      {"http://www.zelk-software.example", ShowCommand::ShowNormal, true},
      {"mailto:", ShowCommand::ShowNormal, true},
      {tool, ShowCommand::Hide, true},
      {folder.WinPath("tool\\missing.exe"), ShowCommand::Hide, false},
  };
  for (const OpenCase& open : cases) {
    SCOPED_TRACE(open.target);
    EXPECT_EQ(open.succeeds, ShellOpen(open.target, open.show));
    EXPECT_EQ(open.target, headless::ShellOpens().back().target);
    EXPECT_EQ(open.show, headless::ShellOpens().back().show);
    // A pid of 0 is recorded while launching is off.
    EXPECT_EQ(0, headless::ShellOpens().back().pid);
  }
  EXPECT_EQ(0, headless::WaitLaunchedProcesses());
  EXPECT_FALSE(folder.Exists("started")) << "nothing is started unless a test asks";

  headless::SetLaunchProcesses(true);
  EXPECT_TRUE(ShellOpen(tool, ShowCommand::Hide));
  EXPECT_NE(0, headless::ShellOpens().back().pid);
  // WaitLaunchedProcesses returns how many launched programs it waited for. The marker is read
  // only after that wait, so the script has finished writing it.
  EXPECT_EQ(1, headless::WaitLaunchedProcesses());
  EXPECT_EQ("started\n", folder.ReadFile("started"));
  EXPECT_EQ("ShellOpen " + tool + " 0", headless::Journal().back());
}

TEST_F(PosixBackend, AnsiTextIsCodePage1252) {
  struct Conversion {
    std::string ansi;
    std::string utf8;
  };
  const Conversion conversions[] = {
      {"plain", "plain"},
      {"\x80", "\xE2\x82\xAC"},          // euro sign
      {"\x8A\x9F", "\xC5\xA0\xC5\xB8"},  // S caron, Y diaeresis
      {"f\xFCr", "f\xC3\xBCr"},
      {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
      {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // undefined: C1
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Conversion& conversion : conversions) {
    EXPECT_EQ(conversion.utf8, AnsiToUtf8(conversion.ansi));
    // value_or("none") turns a missing conversion into a visible mismatch instead of an
    // empty-optional access.
    EXPECT_EQ(conversion.ansi, Utf8ToAnsi(conversion.utf8).value_or("none"));
  }
  // Characters outside the code page and bytes that are not UTF-8 have no
  // ANSI form: a path made of a stand-in would name another file.
  for (const char* utf8 : {"\xE2\x82\xAD", "\xF0\x9F\x98\x80", "\xC3", "\xC0\x80", "\xFF"}) {
    // Each of these gives an empty optional rather than a string with a substitute character.
    EXPECT_FALSE(Utf8ToAnsi(utf8)) << utf8;
  }
  for (int byte = 0; byte < 256; ++byte) {
    // Every byte value is checked, and none is a lead byte: each ANSI byte stands for one
    // character on its own.
    EXPECT_FALSE(IsAnsiLeadByte(static_cast<unsigned char>(byte))) << byte;
  }
}

}  // namespace
