// The journal of an install that is one whole: a run killed at any step is
// completed or undone by the next one, from what its journal and the disk
// say; the journal is read as hostile input; and a run that fails puts every
// root back byte for byte. Run on both backends.
#include "install/FileReplacer.h"
#include "install/InstallJournal.h"
#include "install/InstallTransaction.h"
#include "install/JournalRecovery.h"
#include "platform/file_ops.h"

#include "tests/support/SymbolicLink.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Two run ids: most journals below carry kRun, and kOtherRun differs from it, so a journal holding
// kOtherRun belongs to another run than a commit record written under kRun.
const std::string kRun = "00000000000000aa";
const std::string kOtherRun = "00000000000000bb";
// Backup and temporary names beside a destination; the states below place files under these names
// to stand for each step a killed run may have reached.
const std::string kBak = "~tv0000000000000001.bak";
const std::string kTmp = "~tv0000000000000002.tmp";

// Every entry below a folder: "path" -> its bytes, "<folder>" or "<link>".
using Tree = std::map<std::string, std::string>;

// Records every entry below dir/relative by its path relative to that folder, with forward
// slashes, so two snapshots compare with ==. Without follow_directory_symlink the recursive
// iterator does not enter directory links, and symlink_status makes each link show as "<link>"
// instead of its target.
Tree Snapshot(const TempFolder& dir, const std::string& relative) {
  Tree tree;
  const fs::path top = dir.HostPath(relative);
  // A missing top yields an empty Tree, so the same comparison checks that a root is gone.
  if (!fs::exists(fs::symlink_status(top))) return tree;
  for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator();
       ++it) {
    std::string name = fs::relative(it->path(), top).generic_string();
    const fs::file_status status = it->symlink_status();
    if (fs::is_symlink(status)) {
      tree[name] = "<link>";
    } else if (fs::is_directory(status)) {
      tree[name] = "<folder>";
    } else {
      // The name already has forward slashes from generic_string, so joining it with "/" gives the
      // path ReadFile takes.
      tree[name] = dir.ReadFile(relative + "/" + name);
    }
  }
  return tree;
}

// Builds journal text: the header for runId, then each record followed by "\n". Records are
// tab-separated fields with backslash paths, such as "replace", a destination and its backup name.
// A record cut off by a kill is made by appending text with no final newline.
std::string Journal(const std::string& runId, const std::vector<std::string>& lines) {
  std::string text = FormatJournalHeader(runId);
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// One killed-run scenario for the parameterized test below, from the files on disk through the
// journal to the tree recovery must leave.
struct InterruptedState {
  const char* name;
  Tree before;          // the root's files ("x/" for a folder), the journal aside
  std::string journal;  // the root's journal, as the killed run left it
  Tree after;           // what recovery leaves in the root
  // fw/<backup> made a second name of fw/a.hex first, where names can be.
  bool backupNamesTheOlderFile = false;
};

// gtest calls PrintTo to show a failing parameter, so a report names the state instead of dumping
// its bytes.
void PrintTo(const InterruptedState& state, std::ostream* os) { *os << state.name; }

// The before trees list files only, since WriteFile makes their parent folders, while the after
// trees also list "<folder>" entries because Snapshot records folders. No after tree holds the
// journal, a temporary file or a leftover backup. Runs without a commit record get the older bytes
// back; committed runs keep the new ones unless the new file is gone. The hostile state mixes
// parent steps, absolute and drive paths, doubled separators, a dot step, a device name and an
// unknown record kind.
const InterruptedState kStates[] = {
    {"KilledDuringACopyIntoFoldersThatWereThere",
     {{"fw/a.hex", "old a"}, {"fw/" + kTmp, "part of new a"}, {kTmp, "part"}},
     Journal(kRun, {"temp\t", "temp\tfw"}),
     {{"fw", "<folder>"}, {"fw/a.hex", "old a"}}},
    {"ReplaceAnnouncedButTheFileNotYetMoved",
     {{"fw/a.hex", "old a"}, {"fw/" + kTmp, "new a"}},
     Journal(kRun, {"replace\tfw\\a.hex\t" + kBak}),
     {{"fw", "<folder>"}, {"fw/a.hex", "old a"}}},
    {"OlderFileMovedAsideTheNewNotYetInPlace",
     {{"fw/" + kBak, "old a"}, {"fw/" + kTmp, "new a"}},
     Journal(kRun, {"replace\tfw\\a.hex\t" + kBak}),
     {{"fw", "<folder>"}, {"fw/a.hex", "old a"}}},
    {"OlderFileGivenASecondNameTheNewNotYetInPlace",
     {{"fw/a.hex", "old a"}, {"fw/" + kTmp, "new a"}},
     Journal(kRun, {"replace\tfw\\a.hex\t" + kBak}),
     {{"fw", "<folder>"}, {"fw/a.hex", "old a"}},
     true},
    {"NewFileInPlaceOlderAside",
     {{"fw/a.hex", "new a"}, {"fw/" + kBak, "old a"}},
     Journal(kRun, {"replace\tfw\\a.hex\t" + kBak}),
     {{"fw", "<folder>"}, {"fw/a.hex", "old a"}}},
    {"NewFilesAndFoldersAreRemoved",
     {{"fw/a.hex", "old a"}, {"new/deep/b.hex", "new b"}, {"new/deep/" + kTmp, "part"}},
     Journal(kRun, {"folder\tnew", "folder\tnew\\deep", "create\tnew\\deep\\b.hex",
                    "create\tnew\\deep\\c.hex"}),
     {{"fw", "<folder>"}, {"fw/a.hex", "old a"}}},
    {"AFolderThatIsNotEmptyStays",
     {{"new/user.txt", "someone else's"}},
     Journal(kRun, {"folder\tnew"}),
     {{"new", "<folder>"}, {"new/user.txt", "someone else's"}}},
    {"AFileReplacedTwiceGetsItsFirstVersionBack",
     {{"fw/a.hex", "new a, second copy"},
      {"fw/" + kBak, "old a"},
      {"fw/~tv0000000000000003.bak", "new a"}},
     Journal(kRun, {"replace\tfw\\a.hex\t" + kBak, "replace\tfw\\a.hex\t~tv0000000000000003.bak"}),
     {{"fw", "<folder>"}, {"fw/a.hex", "old a"}}},
    {"ALastLineCutOffByTheKillCountsForNothing",
     {{"fw/a.hex", "old a"}, {"new/b.hex", "new b"}},
     Journal(kRun, {"folder\tnew", "create\tnew\\b.hex"}) + "replace\tfw\\a.h",
     {{"fw", "<folder>"}, {"fw/a.hex", "old a"}}},
    {"CommittedRunIsCompleted",
     {{"fw/a.hex", "new a"}, {"fw/" + kBak, "old a"}, {"new/b.hex", "new b"}},
     Journal(kRun, {"replace\tfw\\a.hex\t" + kBak, "folder\tnew", "create\tnew\\b.hex", "commit"}),
     {{"fw", "<folder>"}, {"fw/a.hex", "new a"}, {"new", "<folder>"}, {"new/b.hex", "new b"}}},
    {"CommittedRunWhoseNewFileVanishedGetsTheOlderBack",
     {{"fw/" + kBak, "old a"}},
     Journal(kRun, {"replace\tfw\\a.hex\t" + kBak, "commit"}),
     {{"fw", "<folder>"}, {"fw/a.hex", "old a"}}},
    {"RunThatMadeTheRootLeavesNoRoot",
     {{"bus/x/b.hex", "new b"}},
     Journal(kRun, {"root", "folder\tbus", "folder\tbus\\x", "create\tbus\\x\\b.hex"}),
     {}},
    {"JournalKilledBeforeItsFirstLineChangesNothing",
     {{"fw/a.hex", "old a"}, {"fw/" + kBak, "someone's"}},
     "tolvane-jour",
     {{"fw", "<folder>"}, {"fw/a.hex", "old a"}, {"fw/" + kBak, "someone's"}}},
    {"HostileRecordsTouchNothingOutsideTheRoot",
     {{"fw/a.hex", "old a"}},
     Journal(kRun, {"create\t..\\outside\\keep.txt", "create\tfw\\..\\..\\outside\\keep.txt",
                    "create\t\\outside\\keep.txt", "create\tC:\\outside\\keep.txt",
                    "folder\t..\\outside", "replace\t..\\outside\\keep.txt\t" + kBak,
                    "replace\tfw\\a.hex\tkeep.txt", "create\tfw\\\\a.hex", "create\tfw\\.\\a.hex",
                    "create\tCON", "gibberish\tfw\\a.hex"}),
     {{"fw", "<folder>"}, {"fw/a.hex", "old a"}}},
};

// Empty fixture: it only binds InterruptedState as the parameter type.
class InterruptedRunTest : public ::testing::TestWithParam<InterruptedState> {};

// Each state gets a fresh TempFolder with an "outside" folder beside the root, so a record that
// reached out of the root would change outside/keep.txt, which the last snapshot check compares.
TEST_P(InterruptedRunTest, RecoveryLeavesTheRootWholeOldOrWholeNew) {
  const InterruptedState& state = GetParam();
  TempFolder dir;
  dir.WriteFile("outside/keep.txt", "outside");
  dir.MakeFolder("root");
  for (const auto& [path, bytes] : state.before) dir.WriteFile("root/" + path, bytes);
  // Only for the state that asks for it: LinkNoReplace gives fw/a.hex a second name under kBak,
  // and a nonzero result skips the test where the file system offers no such names.
  if (state.backupNamesTheOlderFile &&
      LinkNoReplace(dir.WinPath("root\\fw\\a.hex"), dir.WinPath("root\\fw\\" + kBak)) != 0)
    GTEST_SKIP() << "no second names of a file here";
  // The journal goes in last, so none of the file writes above can disturb it.
  dir.WriteFile("root/" + std::string(kJournalName), state.journal);

  // Every state expects at least one report line, even the one whose journal stops inside its
  // header.
  const std::vector<ReplayLine> lines = RecoverInterruptedRuns({dir.WinPath("root")});
  EXPECT_FALSE(lines.empty());
  EXPECT_EQ(state.after, Snapshot(dir, "root"));
  EXPECT_EQ((Tree{{"keep.txt", "outside"}}), Snapshot(dir, "outside"));
  // A second recovery finds nothing left to do.
  EXPECT_TRUE(RecoverInterruptedRuns({dir.WinPath("root")}).empty());
}

// The generator turns each state's name into the test's suffix; gtest needs these unique and made
// of letters, digits and underscores, which the names above are.
INSTANTIATE_TEST_SUITE_P(States, InterruptedRunTest, ::testing::ValuesIn(kStates),
                         [](const ::testing::TestParamInfo<InterruptedState>& param) {
                           return std::string(param.param.name);
                         });

// Both roots start with the new a.hex in place and the older bytes under kBak. Only r1's journal
// has the commit record. The loop runs twice: once with r2's journal under the same run id and
// once under kOtherRun.
TEST(InterruptedRunAcrossRoots, OneCommitRecordOfTheRunCompletesEveryRoot) {
  // Killed while writing the commit records: only the first root got one.
  for (const std::string& secondRun : {kRun, kOtherRun}) {
    SCOPED_TRACE(secondRun);
    TempFolder dir;
    for (const char* root : {"r1", "r2"}) {
      dir.WriteFile(std::string(root) + "/fw/a.hex", "new a");
      dir.WriteFile(std::string(root) + "/fw/" + kBak, "old a");
    }
    dir.WriteFile("r1/" + std::string(kJournalName),
                  Journal(kRun, {"replace\tfw\\a.hex\t" + kBak, "commit"}));
    dir.WriteFile("r2/" + std::string(kJournalName),
                  Journal(secondRun, {"replace\tfw\\a.hex\t" + kBak}));
    RecoverInterruptedRuns({dir.WinPath("r1"), dir.WinPath("r2")});
    // r1 is completed: the backup is dropped and the new bytes stay.
    EXPECT_EQ((Tree{{"fw", "<folder>"}, {"fw/a.hex", "new a"}}), Snapshot(dir, "r1"));
    // The same run is completed; another run's journal is undone.
    EXPECT_EQ((Tree{{"fw", "<folder>"}, {"fw/a.hex", secondRun == kRun ? "new a" : "old a"}}),
              Snapshot(dir, "r2"));
  }
}

// The root holds a folder link "door" to outside and a file link to outside/keep.txt, and every
// record goes through or names one of them. The planted file under the backup name in outside is
// what a followed replace record would move onto keep.txt, so both outside files staying as they
// were shows no link was followed.
TEST(InterruptedRunHostile, NeverFollowsALinkInTheRoot) {
  TempFolder dir;
  dir.WriteFile("outside/keep.txt", "outside");
  dir.WriteFile("outside/" + kBak, "planted");
  dir.MakeFolder("root");
  if (!PlantSymbolicLink(dir.WinPath("outside"), dir.WinPath("root\\door")) ||
      !PlantSymbolicLink(dir.WinPath("outside\\keep.txt"), dir.WinPath("root\\file.lnk")))
    GTEST_SKIP() << "no symbolic links here";
  // Where the platform does not report the folder link as a link, the premise of the test is gone,
  // so it is skipped.
  if (EntryKindOf(dir.WinPath("root\\door")) != EntryKind::Link)
    GTEST_SKIP() << "the platform shows this link as a plain folder";
  dir.WriteFile("root/" + std::string(kJournalName),
                Journal(kRun, {"create\tdoor\\keep.txt", "replace\tdoor\\keep.txt\t" + kBak,
                               "folder\tdoor", "create\tfile.lnk"}));
  RecoverInterruptedRuns({dir.WinPath("root")});
  EXPECT_EQ((Tree{{"keep.txt", "outside"}, {kBak, "planted"}}), Snapshot(dir, "outside"));
  EXPECT_TRUE(IsSymbolicLink(dir.WinPath("root\\door")));
  EXPECT_TRUE(IsSymbolicLink(dir.WinPath("root\\file.lnk")));
}

// The file under kJournalName lacks the header FormatJournalHeader writes, so recovery must give
// exactly one line flagged as a problem, leave fw/a.hex as it was and keep the foreign file in
// place.
TEST(InterruptedRunHostile, AJournalThatIsNotOursIsLeftAlone) {
  TempFolder dir;
  dir.WriteFile("root/fw/a.hex", "old a");
  dir.WriteFile("root/" + std::string(kJournalName), "my own notes\ncreate\tfw\\a.hex\n");
  const std::vector<ReplayLine> lines = RecoverInterruptedRuns({dir.WinPath("root")});
  ASSERT_EQ(1u, lines.size());
  EXPECT_TRUE(lines[0].problem);
  EXPECT_EQ("old a", dir.ReadFile("root/fw/a.hex"));
  EXPECT_TRUE(dir.Exists("root/" + std::string(kJournalName)));
}

// A run through the real copy routine into two roots, as /S makes it.
class InstallTransactionTest : public ::testing::Test {
 protected:
  // The package holds a.hex and b.hex; r1 and r2 each hold an older a.hex and keep.txt, which no
  // copy touches. r3 is never written here, yet Roots lists it, so tests can check that a root the
  // transaction made is absent after rollback or recovery and empty after commit.
  void SetUp() override {
    dir_.WriteFile("pkg/a.hex", "new a");
    dir_.WriteFile("pkg/b.hex", "new b");
    for (const char* root : {"r1", "r2"}) {
      dir_.WriteFile(std::string(root) + "/fw/a.hex", "old a");
      dir_.WriteFile(std::string(root) + "/fw/keep.txt", "untouched");
    }
  }

  // a.hex replaced and b.hex new (in new folders) in each root; false when
  // a copy failed.
  bool Install(CInstallTransaction& transaction) {
    // SetGuard ties the replacer to the transaction, so the copies it makes are the ones rollback
    // and recovery undo later.
    CFileReplacer replacer(CopyMethod::Direct);
    replacer.SetGuard(&transaction);
    return Install(transaction, replacer);
  }
  bool Install(CInstallTransaction&, CFileReplacer& replacer) {
    bool all = true;
    for (const char* root : {"r1", "r2"}) {
      // The call stands left of && all, so every Replace runs even after an earlier one failed;
      // writing all first would short-circuit and skip the remaining copies.
      all = replacer.Replace(dir_.WinPath("pkg\\a.hex"), Root(root) + "\\fw\\a.hex").Succeeded() &&
            all;
      all = replacer.Replace(dir_.WinPath("pkg\\b.hex"), Root(root) + "\\new\\deep\\b.hex")
                .Succeeded() &&
            all;
    }
    return all;
  }
  // Windows-style path of a root, to which callers join further parts with backslashes.
  std::string Root(const char* name) const { return dir_.WinPath(name); }
  std::vector<std::string> Roots() const { return {Root("r1"), Root("r2"), Root("r3")}; }

  TempFolder dir_;
};

// Copies run r1 a.hex, r1 b.hex, r2 a.hex, r2 b.hex; a plain file named r2/new blocks the folder
// the last one needs, so that copy fails after three succeeded.
TEST_F(InstallTransactionTest, AFailureInTheSecondRootPutsBothBackByteForByte) {
  // A file stands where the second root's new folder must be.
  dir_.WriteFile("r2/new", "in the way");
  const Tree r1 = Snapshot(dir_, "r1");
  const Tree r2 = Snapshot(dir_, "r2");
  CInstallTransaction transaction(Roots());
  ASSERT_EQ("", transaction.Begin());
  EXPECT_FALSE(Install(transaction));
  // Reading the new bytes before rollback proves r1 really changed, so the later snapshot match
  // shows rollback undid it rather than that nothing happened.
  EXPECT_EQ("new a", dir_.ReadFile("r1/fw/a.hex"));  // until the rollback
  const std::vector<ReplayLine> lines = transaction.Rollback();
  for (const ReplayLine& line : lines) EXPECT_FALSE(line.problem) << line.text;
  EXPECT_EQ(r1, Snapshot(dir_, "r1"));
  EXPECT_EQ(r2, Snapshot(dir_, "r2"));
  EXPECT_FALSE(dir_.Exists("r3"));  // the root it made is gone again
}

// After commit, both roots hold exactly the new set plus keep.txt, with no backup, temporary file
// or journal, and r3 holds nothing.
TEST_F(InstallTransactionTest, CommitKeepsTheNewSetAndLeavesNoBackupOrJournal) {
  CInstallTransaction transaction(Roots());
  ASSERT_EQ("", transaction.Begin());
  ASSERT_TRUE(Install(transaction));
  std::vector<ReplayLine> lines;
  ASSERT_TRUE(transaction.Commit(lines));
  for (const ReplayLine& line : lines) EXPECT_FALSE(line.problem) << line.text;
  const Tree installed = {{"fw", "<folder>"},           {"fw/a.hex", "new a"},
                          {"fw/keep.txt", "untouched"}, {"new", "<folder>"},
                          {"new/deep", "<folder>"},     {"new/deep/b.hex", "new b"}};
  EXPECT_EQ(installed, Snapshot(dir_, "r1"));
  EXPECT_EQ(installed, Snapshot(dir_, "r2"));
  EXPECT_EQ((Tree{}), Snapshot(dir_, "r3"));
}

// The transaction is destroyed with neither Commit nor Rollback, so its journal stays; recovery
// must then undo both roots and remove r3. r2 is compared with r1's snapshot because SetUp makes
// the two alike.
TEST_F(InstallTransactionTest, AnUnfinishedRunIsUndoneByTheNextRecovery) {
  const Tree r1 = Snapshot(dir_, "r1");
  {
    CInstallTransaction transaction(Roots());
    ASSERT_EQ("", transaction.Begin());
    ASSERT_TRUE(Install(transaction));
    // Gone without a decision, as a killed run is.
  }
  EXPECT_TRUE(dir_.Exists("r1/" + std::string(kJournalName)));
  RecoverInterruptedRuns(Roots());
  EXPECT_EQ(r1, Snapshot(dir_, "r1"));
  EXPECT_EQ(r1, Snapshot(dir_, "r2"));
  EXPECT_FALSE(dir_.Exists("r3"));
}

// No file exists under kTmp in r1/fw, so PutInPlace must fail with a nonzero result, and fw must
// look the same right after it and again after Rollback.
TEST_F(InstallTransactionTest, AReplacementThatFailsLeavesTheOlderFileAsItWas) {
  const Tree fw = Snapshot(dir_, "r1/fw");
  CInstallTransaction transaction(Roots());
  ASSERT_EQ("", transaction.Begin());
  EXPECT_NE(
      0, transaction.PutInPlace(Root("r1") + "\\fw\\" + kTmp, Root("r1") + "\\fw\\a.hex", nullptr));
  // No second name or moved file is left beside it.
  EXPECT_EQ(fw, Snapshot(dir_, "r1/fw"));
  for (const ReplayLine& line : transaction.Rollback()) EXPECT_FALSE(line.problem) << line.text;
  EXPECT_EQ(fw, Snapshot(dir_, "r1/fw"));
}

// Four passes cover read-only or not, crossed with commit or rollback. The destination is a link
// to outside/target.txt, and in read-only passes that target loses every permission but owner_read
// until the end of the pass.
TEST_F(InstallTransactionTest, ALinkAtTheDestinationIsReplacedItselfNeverWhatItPointsAt) {
  // The platform may show the link as the file it points at (Wine does), and
  // a read-only file may get no second name: whichever way the older entry
  // is kept aside, the file outside the root keeps its name and its bytes.
  for (const bool readOnly : {false, true}) {
    for (const bool commit : {false, true}) {
      SCOPED_TRACE(std::string(readOnly ? "read-only, " : "") + (commit ? "commit" : "rollback"));
      TempFolder dir;
      dir.WriteFile("outside/target.txt", "outside");
      dir.WriteFile("r1/fw/" + kTmp, "new b");
      const std::string destination = dir.WinPath("r1\\fw\\b.hex");
      if (!PlantSymbolicLink(dir.WinPath("outside\\target.txt"), destination))
        GTEST_SKIP() << "no symbolic links here";
      if (readOnly) fs::permissions(dir.HostPath("outside/target.txt"), fs::perms::owner_read);
      CInstallTransaction transaction({dir.WinPath("r1")});
      ASSERT_EQ("", transaction.Begin());
      const bool replaced =
          transaction.PutInPlace(dir.WinPath("r1\\fw\\" + kTmp), destination, nullptr) == 0;
      // Commit is tried only when PutInPlace succeeded; a failed replacement falls to the rollback
      // branch like an ordinary rollback pass.
      if (commit && replaced) {
        std::vector<ReplayLine> lines;
        ASSERT_TRUE(transaction.Commit(lines));
        EXPECT_EQ("new b", dir.ReadFile("r1/fw/b.hex"));
      } else {
        transaction.Rollback();
        // The link, or the file it points at under another name of its own.
        EXPECT_EQ("outside", dir.ReadFile("r1/fw/b.hex"));
      }
      // In every pass outside holds only target.txt with its bytes, so no backup name was made
      // there and the file was not moved.
      EXPECT_EQ((Tree{{"target.txt", "outside"}}), Snapshot(dir, "outside"));
      fs::permissions(dir.HostPath("outside/target.txt"), fs::perms::owner_all);
    }
  }
}

// A folder takes the journal's name in r2, so no journal can be written there. Begin still returns
// an empty string, but the copies into r2 fail, r2's a.hex keeps its older bytes, and rollback
// restores r1.
TEST_F(InstallTransactionTest, AJournalThatCannotBeStartedFailsTheCopiesOfItsRoot) {
  dir_.MakeFolder("r2/" + std::string(kJournalName));
  const Tree r1 = Snapshot(dir_, "r1");
  CInstallTransaction transaction(Roots());
  ASSERT_EQ("", transaction.Begin());
  EXPECT_FALSE(Install(transaction));
  EXPECT_EQ("old a", dir_.ReadFile("r2/fw/a.hex"));
  transaction.Rollback();
  EXPECT_EQ(r1, Snapshot(dir_, "r1"));
}

// Both roots already hold the package's bytes, and SetKeepIdentical makes the replacer leave
// identical files alone. So no journal ever appears, Commit succeeds with zero records, and r1
// matches its snapshot.
TEST_F(InstallTransactionTest, ARunThatChangesNothingWritesNothing) {
  for (const char* root : {"r1", "r2"}) {
    dir_.WriteFile(std::string(root) + "/fw/a.hex", "new a");
    dir_.WriteFile(std::string(root) + "/new/deep/b.hex", "new b");
  }
  const Tree r1 = Snapshot(dir_, "r1");
  CInstallTransaction transaction({Root("r1"), Root("r2")});
  ASSERT_EQ("", transaction.Begin());
  CFileReplacer replacer(CopyMethod::Direct);
  replacer.SetKeepIdentical(true);
  replacer.SetGuard(&transaction);
  EXPECT_TRUE(Install(transaction, replacer));
  // Not even a journal came and went.
  EXPECT_FALSE(dir_.Exists("r1/" + std::string(kJournalName)));
  EXPECT_FALSE(dir_.Exists("r2/" + std::string(kJournalName)));
  std::vector<ReplayLine> lines;
  EXPECT_TRUE(transaction.Commit(lines));
  EXPECT_EQ(0u, transaction.RecordCount());
  EXPECT_EQ(r1, Snapshot(dir_, "r1"));
}

}  // namespace
