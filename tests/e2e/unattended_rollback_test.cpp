// /S into two firmware roots as one whole, under the real file functions: a
// destination blocked in the second root puts the first back byte for byte
// (new files and folders gone), and a run killed at any step of its journal
// is completed or undone by the next run, so that every root holds the whole
// old set or the whole new set, never a mix.
#include "tests/e2e/CommandLineTest.h"
#include "tests/e2e/FileTree.h"
#include "tests/e2e/Packages.h"
#include "tests/e2e/TolvaneProcess.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

// Every entry below a folder: "path" -> its bytes, or "<folder>". The
// receipts in a root are left out: they name their own root, and a run
// killed after its commit but before its receipts has none.
using Tree = std::map<std::string, std::string>;

void CollectTree(const std::string& folder, const std::string& below, Tree& tree) {
  WIN32_FIND_DATAA entry{};
  const HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = entry.cFileName;
    if (name == "." || name == "..") continue;
    if (below.empty() && name.rfind("tolvane-receipt-", 0) == 0) continue;
    const std::string relative = below.empty() ? name : below + "\\" + name;
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      tree[relative] = "<folder>";
      CollectTree(folder + "\\" + name, relative, tree);
    } else {
      tree[relative] = ReadBytes(folder + "\\" + name).value_or("<unreadable>");
    }
  } while (FindNextFileA(find, &entry));
  FindClose(find);
}

Tree TreeOf(const std::string& folder) {
  Tree tree;
  CollectTree(folder, "", tree);
  return tree;
}

// Bytes of a size that keeps each copy busy for a while under Wine.
std::string Firmware(char seed, std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<char>(static_cast<std::size_t>(seed) + (i * 7) % 251);
  return bytes;
}

class UnattendedRollbackTest : public CommandLineTest {
 protected:
  void SetUp() override {
    SetBothTools();
    AddPackage();
    for (const char* root : kRoots) AddOldSet(root);
  }

  static constexpr const char* kRoots[] = {"roots\\kbr", "roots\\qio"};

  // a.hex and p.prm replace older files; l.bpf goes into a new folder, and
  // the description into another.
  void AddPackage() const {
    scenario.AddPackageFile("a.bif", BifSection("X", {"FW=.\\bus\\ab-12\\firmware\\a.hex",
                                                      "FWL=.\\bus\\ab-12\\new\\l.bpf",
                                                      "PARAM=.\\bus\\ab-12\\firmware\\p.prm"}));
    scenario.AddPackageFile("a.hex", Firmware('a', 6 * 1024 * 1024));
    scenario.AddPackageFile("l.bpf", Firmware('l', 2 * 1024 * 1024));
    scenario.AddPackageFile("p.prm", "new parameters");
  }
  void AddOldSet(const std::string& root) const {
    const std::string firmware = scenario.Path(root + "\\bus\\ab-12\\firmware");
    scenario.AddFile(firmware + "\\a.hex", "old firmware");
    scenario.AddFile(firmware + "\\p.prm", "old parameters");
    scenario.AddFile(firmware + "\\other.hex", "not in the package");
  }
  void ResetRoots() const {
    for (const char* root : kRoots) {
      EXPECT_TRUE(RemoveTree(scenario.Path(root)));
      AddOldSet(root);
    }
  }

  std::string Log() const { return scenario.Path("install.log"); }

  // The records the journals of both roots hold so far (first lines and
  // cut-off lines not counted), and whether one holds the commit record.
  std::size_t JournalRecords(bool& committed) const {
    std::size_t records = 0;
    committed = false;
    for (const char* root : kRoots) {
      const HANDLE file =
          CreateFileA(scenario.Path(std::string(root) + "\\~tvjournal.tvj").c_str(), GENERIC_READ,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file == INVALID_HANDLE_VALUE) continue;
      char buffer[8192];
      DWORD got = 0;
      std::string text;
      while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        text.append(buffer, got);
      CloseHandle(file);
      std::size_t lines = 0;
      for (char ch : text) lines += ch == '\n' ? 1 : 0;
      if (lines > 0) records += lines - 1;
      committed = committed || text.find("\ncommit\n") != std::string::npos;
    }
    return records;
  }
};

TEST_F(UnattendedRollbackTest, BlockedInTheSecondRootPutsEveryRootBackByteForByte) {
  // A file stands where the second root's new folder must be made.
  scenario.AddFile(scenario.Path("roots\\qio\\bus\\ab-12\\new"), "in the way");
  const Tree kbr = TreeOf(scenario.Path("roots\\kbr"));
  const Tree qio = TreeOf(scenario.Path("roots\\qio"));

  const RunResult run = RunTolvane({"/S", "/LOG=" + Log()});
  EXPECT_EQ(kFilesFailed, run.exitCode);
  ExpectNoWindow(run);
  EXPECT_EQ(kbr, TreeOf(scenario.Path("roots\\kbr")));
  EXPECT_EQ(qio, TreeOf(scenario.Path("roots\\qio")));

  const std::vector<std::string> lines = ReadLog(Log());
  const std::string firmware = scenario.Path("roots\\kbr\\bus\\ab-12");
  for (const std::string& expected :
       {"rollback   put back " + firmware + "\\firmware\\a.hex (the file it had replaced)",
        "rollback   put back " + firmware + "\\firmware\\p.prm (the file it had replaced)",
        "rollback   removed the new file " + firmware + "\\new\\l.bpf",
        "rollback   removed the new folder " + firmware + "\\new",
        std::string("Rolled back: nothing was changed")}) {
    bool found = false;
    for (const std::string& line : lines) found = found || line == expected;
    EXPECT_TRUE(found) << expected;
  }
}

TEST_F(UnattendedRollbackTest, TheJournalOfAnInstallStillRunningIsLeftAlone) {
  // Held open as a running install holds its journal: sharing reads only.
  const std::string journal = scenario.Path("roots\\kbr\\~tvjournal.tvj");
  scenario.AddFile(journal,
                   "tolvane-journal\t1\t00000000000000aa\ncreate\tbus\\ab-12\\firmware\\a.hex\n");
  const HANDLE held = CreateFileA(journal.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  const Tree kbr = TreeOf(scenario.Path("roots\\kbr"));
  const Tree qio = TreeOf(scenario.Path("roots\\qio"));
  const RunResult run = RunTolvane({"/S", "/LOG=" + Log()});
  CloseHandle(held);
  EXPECT_EQ(kFilesFailed, run.exitCode);
  EXPECT_EQ(kbr, TreeOf(scenario.Path("roots\\kbr")));
  EXPECT_EQ(qio, TreeOf(scenario.Path("roots\\qio")));
  bool told = false;
  for (const std::string& line : ReadLog(Log()))
    told = told ||
           line == "left alone: " + journal + " is the journal of an install that is still running";
  EXPECT_TRUE(told);
}

TEST_F(UnattendedRollbackTest, NoRollbackKeepsWhatSucceeded) {
  scenario.AddFile(scenario.Path("roots\\qio\\bus\\ab-12\\new"), "in the way");
  const RunResult run = RunTolvane({"/S", "/NOROLLBACK", "/LOG=" + Log()});
  EXPECT_EQ(kFilesFailed, run.exitCode);
  EXPECT_EQ(ReadBytes(scenario.PackageFolder() + "\\a.hex"),
            ReadBytes(scenario.Path("roots\\kbr\\bus\\ab-12\\firmware\\a.hex")));
  EXPECT_EQ(ReadBytes(scenario.PackageFolder() + "\\l.bpf"),
            ReadBytes(scenario.Path("roots\\kbr\\bus\\ab-12\\new\\l.bpf")));
}

TEST_F(UnattendedRollbackTest, KilledAtAnyStepIsCompletedOrUndoneByTheNextRun) {
  const Tree oldSet = TreeOf(scenario.Path("roots\\kbr"));
  ASSERT_EQ(kOk, RunTolvane({"/S", "/LOG=" + Log()}).exitCode);
  const Tree newSet = TreeOf(scenario.Path("roots\\kbr"));
  ASSERT_EQ(newSet, TreeOf(scenario.Path("roots\\qio")));
  ASSERT_NE(oldSet, newSet);

  // Each root's journal gets 9 records for this package (2 new folders, 3
  // folders about to get a temporary file, 2 new files, 2 replaced), then
  // the commit record; 0 waits for that.
  for (const std::size_t records : {1u, 2u, 3u, 4u, 6u, 8u, 10u, 12u, 14u, 16u, 17u, 18u, 0u}) {
    SCOPED_TRACE(records);
    ResetRoots();
    bool killed = false;
    bool sawCommit = false;
    RunTolvaneIn(scenario, {"/S", "/LOG=" + Log()}, false, [&](TolvaneProcess& process) {
      if (killed) return;
      bool committed = false;
      while (!process.HasExited()) {
        const std::size_t now = JournalRecords(committed);
        if (records == 0 ? committed : now >= records) {
          process.Kill();
          killed = true;
          sawCommit = committed;
          return;
        }
      }
    });

    // The next run, over an empty package folder, only recovers.
    const std::string package = scenario.PackageFolder();
    ASSERT_TRUE(RemoveTree(package));
    ASSERT_TRUE(MakeFolders(package));
    const RunResult next = RunTolvane({"/S", "/LOG=" + Log()});
    EXPECT_EQ(kNothingToInstall, next.exitCode);
    AddPackage();

    const Tree kbr = TreeOf(scenario.Path("roots\\kbr"));
    const Tree qio = TreeOf(scenario.Path("roots\\qio"));
    const char* holds = kbr == oldSet ? "the old set" : kbr == newSet ? "the new set" : "a mix";
    std::cout << "  killed " << (killed ? "" : "(too late) ") << "at " << records
              << " journal records" << (sawCommit ? ", committed" : "") << ": both roots hold "
              << holds << "\n";
    EXPECT_TRUE(kbr == oldSet || kbr == newSet);
    // One run, one outcome in every root.
    EXPECT_EQ(kbr, qio);
    if (sawCommit) {
      EXPECT_EQ(newSet, kbr);
    }
  }
}

}  // namespace
