// The installer's copy of one file: a new temporary file beside the
// destination, never one that was there before, checked against the source,
// and only then put in the destination's place. Run on both backends.
#include "install/FileReplacer.h"
#include "install/TemporaryFiles.h"
#include "kit/mbstring.h"
#include "platform/file_io.h"
#include "platform/file_ops.h"
#include "platform/files.h"

#include "tests/support/SymbolicLink.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const CopyMethod kMethods[] = {CopyMethod::Direct, CopyMethod::ShellSilent};

std::string MethodName(CopyMethod method) {
  return method == CopyMethod::Direct ? "direct" : "shell";
}

// Names in a folder, as the host lists them (links included, not followed).
std::vector<std::string> Entries(const TempFolder& folder, const std::string& relative) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.HostPath(relative)))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Random bits 1, 2, 3, ... so that the names the copy tries are known.
struct CountingRandom {
  std::uint64_t next = 0;
  std::uint64_t operator()() { return ++next; }
};

class FileReplacerTest : public ::testing::TestWithParam<CopyMethod> {
 protected:
  void SetUp() override {
    dir_.WriteFile("pkg/a.hex", "new firmware");
    dir_.WriteFile("root/fw/a.hex", "old firmware");
  }
  std::string Source() const { return dir_.WinPath("pkg\\a.hex"); }
  std::string Destination() const { return dir_.WinPath("root\\fw\\a.hex"); }

  TempFolder dir_;
};

TEST_P(FileReplacerTest, ReplacesWithAVerifiedCopyAndLeavesNothingElse) {
  CFileReplacer replacer(GetParam());
  for (const char* destination : {"root\\fw\\a.hex", "root\\new\\deep\\a.hex"}) {
    SCOPED_TRACE(destination);
    const ReplaceResult result = replacer.Replace(Source(), dir_.WinPath(destination));
    EXPECT_TRUE(result.Succeeded()) << result.reason;
    EXPECT_EQ("new firmware", dir_.ReadFile(destination));
    // The copy keeps the source's time stamp, as the shell's copy does.
    EXPECT_EQ(GetFileStamp(Source()), GetFileStamp(dir_.WinPath(destination)));
  }
  EXPECT_EQ(std::vector<std::string>{"a.hex"}, Entries(dir_, "root/fw"));
  EXPECT_EQ(std::vector<std::string>{"a.hex"}, Entries(dir_, "root/new/deep"));
}

// A folder the run made holds nothing to keep, but what the run put there.
TEST_P(FileReplacerTest, ACopyIntoAFolderTheRunMadeIsKeptWhenAskedForAgain) {
  CFileReplacer replacer(GetParam());
  replacer.SetKeepIdentical(true);
  const std::string destination = dir_.WinPath("root\\new\\a.hex");
  const ReplaceResult first = replacer.Replace(Source(), destination);
  EXPECT_TRUE(first.Succeeded()) << first.reason;
  EXPECT_FALSE(first.unchanged);
  const ReplaceResult again = replacer.Replace(Source(), destination);
  EXPECT_TRUE(again.Succeeded()) << again.reason;
  EXPECT_TRUE(again.unchanged);
  EXPECT_EQ(std::vector<std::string>{"a.hex"}, Entries(dir_, "root/new"));
}

TEST_P(FileReplacerTest, NeverOpensFollowsOrOverwritesAnEntryAtATemporaryName) {
  dir_.WriteFile("outside/target.txt", "outside the root");
  const std::string outside = dir_.WinPath("outside\\target.txt");
  const std::string missing = dir_.WinPath("outside\\created.txt");
  // What a hostile user may plant at the names the copy will try, in turn:
  // a link to a file outside the root, a link to nothing, a folder.
  const auto plant = [&](int i, const std::string& path) {
    switch (i % 3) {
      case 0:
        return PlantSymbolicLink(outside, path);
      case 1:
        return PlantSymbolicLink(missing, path);
      default:
        return CreateOneFolder(path) == 0;
    }
  };
  for (int taken = 1; taken <= CFileReplacer::kNameAttempts; ++taken) {
    SCOPED_TRACE(taken);
    // A root of its own each time (a dangling link cannot be removed under Wine).
    const std::string root = "root" + std::to_string(taken);
    dir_.WriteFile(root + "/fw/a.hex", "old firmware");
    const auto temporary = [&](int i) {
      return dir_.WinPath(root + "\\fw\\" + TemporaryName(100 + static_cast<std::uint64_t>(i)));
    };
    CFileReplacer replacer(GetParam());
    // A folder is cleaned of leftovers before the first copy into it; that
    // happens here, so that the planted entries meet the copy itself.
    ASSERT_TRUE(replacer.Replace(Source(), dir_.WinPath(root + "\\fw\\other.hex")).Succeeded());
    replacer.SetRandomSource(CountingRandom{100});
    for (int i = 1; i <= taken; ++i) ASSERT_TRUE(plant(i, temporary(i))) << i;

    const ReplaceResult result = replacer.Replace(Source(), dir_.WinPath(root + "\\fw\\a.hex"));
    if (taken < CFileReplacer::kNameAttempts) {
      EXPECT_TRUE(result.Succeeded()) << result.reason;
      EXPECT_EQ("new firmware", dir_.ReadFile(root + "/fw/a.hex"));
    } else {
      EXPECT_NE(std::string::npos, result.reason.find("every name tried is taken"))
          << result.reason;
      EXPECT_EQ("old firmware", dir_.ReadFile(root + "/fw/a.hex"));
    }
    EXPECT_EQ("outside the root", dir_.ReadFile("outside/target.txt"));
    EXPECT_EQ(std::vector<std::string>{"target.txt"}, Entries(dir_, "outside"));
    for (int i = 1; i <= taken; ++i)
      EXPECT_TRUE(i % 3 == 2 ? PathIsDirectory(temporary(i)) : IsSymbolicLink(temporary(i))) << i;
  }
}

TEST_P(FileReplacerTest, SourceThatChangesDuringTheCopyLeavesTheOldDestination) {
  struct Change {
    const char* name;
    void (*apply)(const std::string& hostSource);
    // The direct copy writes and checks the bytes it read in one go, while
    // nobody could write the source; a later change that keeps the size and
    // the time stamp is a change after the copy, and does not undo it.
    bool directInstallsWhatItRead = false;
  };
  const Change changes[] = {
      {"shrunk", [](const std::string& source) { fs::resize_file(source, 3); }},
      {"grown",
       [](const std::string& source) {
         std::ofstream(source, std::ios::app | std::ios::binary) << " and more";
       }},
      {"other bytes, same size and time stamp",
       [](const std::string& source) {
         const fs::file_time_type stamp = fs::last_write_time(source);
         std::ofstream(source, std::ios::binary | std::ios::trunc) << "NEW FIRMWARE";
         fs::last_write_time(source, stamp);
       },
       true},
      {"only touched",
       [](const std::string& source) {
         fs::last_write_time(source, fs::last_write_time(source) + std::chrono::seconds(5));
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    dir_.WriteFile("pkg/a.hex", "new firmware");
    dir_.WriteFile("root/fw/a.hex", "old firmware");
    CFileReplacer replacer(GetParam());
    const std::string hostSource = dir_.HostPath("pkg/a.hex");
    const std::optional<FileStamp> original = GetFileStamp(Source());
    bool changed = false;
    replacer.SetAfterCopyForTests([&](const std::string&) {
      try {
        change.apply(hostSource);
      } catch (const fs::filesystem_error&) {
      }
      changed = dir_.ReadFile("pkg/a.hex") != "new firmware" || GetFileStamp(Source()) != original;
    });
    const ReplaceResult result = replacer.Replace(Source(), Destination());
    if (!changed) {
      // Windows keeps everyone from writing a source while the direct copy
      // holds it, until its copies are checked: what is installed is the
      // file as it stood throughout.
      EXPECT_EQ(CopyMethod::Direct, GetParam());
      EXPECT_TRUE(result.Succeeded()) << result.reason;
      EXPECT_EQ("new firmware", dir_.ReadFile("root/fw/a.hex"));
      EXPECT_EQ(std::vector<std::string>{"a.hex"}, Entries(dir_, "root/fw"));
      continue;
    }
    if (change.directInstallsWhatItRead && GetParam() == CopyMethod::Direct) {
      // Either way whole: where the time stamp did not come back exactly, the
      // copy fails instead.
      EXPECT_EQ(result.Succeeded() ? "new firmware" : "old firmware",
                dir_.ReadFile("root/fw/a.hex"));
      EXPECT_EQ(std::vector<std::string>{"a.hex"}, Entries(dir_, "root/fw"));
      continue;
    }
    EXPECT_FALSE(result.Succeeded());
    EXPECT_FALSE(result.reason.empty());
    EXPECT_EQ("old firmware", dir_.ReadFile("root/fw/a.hex"));
    EXPECT_EQ(std::vector<std::string>{"a.hex"}, Entries(dir_, "root/fw"));
  }
}

// The direct copy keeps others from writing its source only while it copies.
TEST_P(FileReplacerTest, TheSourceIsOpenToWritersAgainOnceItsCopiesAreDone) {
  // A copy made, then one kept because the destination holds the bytes already.
  for (const char* outcome : {"copied", "kept"}) {
    SCOPED_TRACE(outcome);
    CFileReplacer replacer(GetParam());
    replacer.SetKeepIdentical(true);
    const ReplaceResult result = replacer.Replace(Source(), Destination());
    EXPECT_TRUE(result.Succeeded()) << result.reason;
    EXPECT_EQ(std::string(outcome) == "kept", result.unchanged);
    CFileWriter writer;
    EXPECT_TRUE(writer.Open(Source(), true)) << SystemErrorText(writer.OpenError());
  }
}

// Someone else writing the source keeps the direct copy from holding its
// bytes (on Windows); it then copies from the file and checks against it.
TEST_P(FileReplacerTest, ASourceOpenForWritingElsewhereIsStillCopiedAndChecked) {
  CFileWriter writer;
  ASSERT_TRUE(writer.Open(Source(), true));
  CFileReplacer replacer(GetParam());
  for (const char* destination : {"root\\fw\\a.hex", "root\\two\\a.hex"}) {
    SCOPED_TRACE(destination);
    const ReplaceResult result = replacer.Replace(Source(), dir_.WinPath(destination));
    EXPECT_TRUE(result.Succeeded()) << result.reason;
    EXPECT_EQ("new firmware", dir_.ReadFile(destination));
  }
}

TEST_P(FileReplacerTest, AnUnreadableSourceSaysWhyInTheSystemsWords) {
  CFileReplacer replacer(GetParam());
  const ReplaceResult missing = replacer.Replace(dir_.WinPath("pkg\\gone.hex"), Destination());
  // 2: ERROR_FILE_NOT_FOUND, which the portable backend gives for ENOENT too.
  EXPECT_EQ("the source cannot be read: " + SystemErrorText(2), missing.reason);
  dir_.MakeFolder("pkg/folder.hex");
  EXPECT_EQ("the source cannot be read: it is a folder",
            replacer.Replace(dir_.WinPath("pkg\\folder.hex"), Destination()).reason);
  EXPECT_EQ("old firmware", dir_.ReadFile("root/fw/a.hex"));
}

TEST_P(FileReplacerTest, BlockedDestinationsSayWhatIsInTheWay) {
  dir_.WriteFile("root/bus", "a file where a folder must be");
  dir_.MakeFolder("root/fw/folder.hex");
  CFileReplacer replacer(GetParam());
  const ReplaceResult file = replacer.Replace(Source(), dir_.WinPath("root\\bus\\x\\a.hex"));
  EXPECT_EQ(dir_.WinPath("root\\bus") + " is a file, where a folder is needed", file.reason);
  const ReplaceResult folder = replacer.Replace(Source(), dir_.WinPath("root\\fw\\folder.hex"));
  EXPECT_EQ("a folder stands where the file must go", folder.reason);
  EXPECT_EQ("a file where a folder must be", dir_.ReadFile("root/bus"));
  EXPECT_TRUE(PathIsDirectory(dir_.WinPath("root\\fw\\folder.hex")));
  EXPECT_EQ((std::vector<std::string>{"a.hex", "folder.hex"}), Entries(dir_, "root/fw"));
}

TEST_P(FileReplacerTest, RemovesLeftoversWhereItWritesAndNothingElse) {
  const std::string leftover = "~tv0123456789abcdef.tmp";
  dir_.WriteFile("root/fw/" + leftover, "half a copy");
  dir_.WriteFile("root/fw/~TV0123456789ABCDEE.TMP", "half a copy");
  dir_.WriteFile("root/fw/~tv0123.tmp", "not of the pattern");
  dir_.WriteFile("root/fw/keep.hex", "another file");
  dir_.MakeFolder("root/fw/~tv00000000000000aa.tmp");
  dir_.WriteFile("root/other/" + leftover, "in a folder the copy does not write to");
  dir_.WriteFile("outside/target.txt", "outside the root");
  ASSERT_TRUE(PlantSymbolicLink(dir_.WinPath("outside\\target.txt"),
                                dir_.WinPath("root\\fw\\~tv00000000000000bb.tmp")));

  CFileReplacer replacer(GetParam());
  ASSERT_TRUE(replacer.Replace(Source(), Destination()).Succeeded());
  std::vector<std::string> removed = replacer.TakeRemovedLeftovers();
  std::sort(removed.begin(), removed.end());
  // A link to a file looks like the file itself under Wine; removing it
  // removes the link, never its target.
  std::vector<std::string> remaining = Entries(dir_, "root/fw");
  const bool linkRemoved =
      std::find(remaining.begin(), remaining.end(), "~tv00000000000000bb.tmp") == remaining.end();
  std::vector<std::string> expectedRemoved = {dir_.WinPath("root\\fw\\" + leftover),
                                              dir_.WinPath("root\\fw\\~TV0123456789ABCDEE.TMP")};
  if (linkRemoved) expectedRemoved.push_back(dir_.WinPath("root\\fw\\~tv00000000000000bb.tmp"));
  std::sort(expectedRemoved.begin(), expectedRemoved.end());
  EXPECT_EQ(expectedRemoved, removed);
  std::vector<std::string> expectedRemaining = {"a.hex", "keep.hex", "~tv0123.tmp",
                                                "~tv00000000000000aa.tmp"};
  if (!linkRemoved) expectedRemaining.push_back("~tv00000000000000bb.tmp");
  std::sort(expectedRemaining.begin(), expectedRemaining.end());
  EXPECT_EQ(expectedRemaining, remaining);
  EXPECT_TRUE(dir_.Exists("root/other/" + leftover));
  EXPECT_EQ("outside the root", dir_.ReadFile("outside/target.txt"));
  // A folder is cleaned once per run, before its first copy.
  dir_.WriteFile("root/fw/" + leftover, "left by a run now going on");
  ASSERT_TRUE(replacer.Replace(Source(), Destination()).Succeeded());
  EXPECT_TRUE(dir_.Exists("root/fw/" + leftover));
}

TEST_P(FileReplacerTest, ImagesIntoSeveralRootsSideBySideEachVerified) {
  // Images of a megabyte and more are copied into the roots side by side, by
  // threads kept from one image to the next; a root that cannot take its
  // copy fails alone.
  CFileReplacer replacer(GetParam());
  dir_.WriteFile("root3", "a file where a root must be");
  const std::vector<std::string> destinations = {
      dir_.WinPath("root1\\fw\\big.hex"), dir_.WinPath("root2\\fw\\big.hex"),
      dir_.WinPath("root3\\fw\\big.hex"), dir_.WinPath("root4\\fw\\big.hex")};
  for (const char fill : {'x', 'y', 'z'}) {
    SCOPED_TRACE(fill);
    // A size of its own each time, so that no image is taken for the one before.
    std::string image((std::size_t{3} << 20) + static_cast<std::size_t>(fill - 'x'), fill);
    image[image.size() / 2] = '!';
    dir_.WriteFile("pkg/big.hex", image);
    const std::vector<ReplaceResult> results =
        replacer.ReplaceEach(dir_.WinPath("pkg\\big.hex"), destinations);
    ASSERT_EQ(destinations.size(), results.size());
    for (const char* root : {"root1", "root2", "root4"}) {
      const std::size_t index = static_cast<std::size_t>(root[4] - '1');
      EXPECT_TRUE(results[index].Succeeded()) << root << ": " << results[index].reason;
      EXPECT_TRUE(dir_.ReadFile(std::string(root) + "/fw/big.hex") == image) << root;
      EXPECT_EQ(std::vector<std::string>{"big.hex"}, Entries(dir_, std::string(root) + "/fw"));
    }
    EXPECT_FALSE(results[2].Succeeded());
    EXPECT_EQ("a file where a root must be", dir_.ReadFile("root3"));
  }
}

TEST_P(FileReplacerTest, ARecordedCopyIsKeptUnreadOnlyWhileBothFilesKeepTheirStamps) {
  // The destination holds other bytes than the source: a replacer keeps it
  // only when it trusts the record without reading the files.
  struct Case {
    const char* what;
    std::function<void()> change;
    bool kept;
    bool keptOnTheCallersWord;  // when the caller vouches for the sources' stamps
  };
  const std::vector<Case> cases = {
      {"both as recorded", [] {}, true, true},
      {"destination written since", [&] { dir_.WriteFile("root/fw/a.hex", "old firmware!"); },
       false, false},
      {"destination replaced by another file",
       [&] {
         dir_.WriteFile("root/fw/other.hex", "old firmware");
         fs::rename(dir_.HostPath("root/fw/other.hex"), dir_.HostPath("root/fw/a.hex"));
       },
       false, false},
      {"source written since", [&] { dir_.WriteFile("pkg/a.hex", "new firmware!"); }, false, true},
  };
  for (const auto sources : {RecordedSources::Unseen, RecordedSources::SeenAsRecorded}) {
    for (const bool recordedForThisSource : {true, false}) {
      for (const Case& test : cases) {
        const bool seen = sources == RecordedSources::SeenAsRecorded;
        SCOPED_TRACE(std::string(test.what) + (recordedForThisSource ? "" : ", another source") +
                     (seen ? ", sources seen by the caller" : ""));
        dir_.WriteFile("pkg/a.hex", "new firmware");
        dir_.WriteFile("root/fw/a.hex", "old firmware");
        const std::string recordedSource =
            recordedForThisSource ? Source() : dir_.WinPath("pkg\\b.hex");
        CFileReplacer replacer(GetParam());
        replacer.SetKeepIdentical(true);
        const FileChangeStamp recordedStamp = *GetFileChangeStamp(Source());
        replacer.SetRecordedCopies(
            {{MakeUpperAnsi(Destination()),
              {recordedSource, recordedStamp, *GetFileChangeStamp(Destination())}}},
            sources);
        test.change();
        const std::string source = dir_.ReadFile("pkg/a.hex");
        const ReplaceResult result = replacer.Replace(Source(), Destination());
        EXPECT_TRUE(result.Succeeded()) << result.reason;
        const bool kept = (seen ? test.keptOnTheCallersWord : test.kept) && recordedForThisSource;
        EXPECT_EQ(kept, result.unchanged);
        EXPECT_EQ(kept ? "old firmware" : source, dir_.ReadFile("root/fw/a.hex"));
        // The replacer ties the destination to the source as it is, or as the
        // caller saw it.
        const VerifiedCopy& copy = replacer.VerifiedCopies().at(MakeUpperAnsi(Destination()));
        EXPECT_TRUE(copy.source == (kept && seen ? recordedStamp : GetFileChangeStamp(Source())));
        EXPECT_TRUE(copy.destination == GetFileChangeStamp(Destination()));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, FileReplacerTest, ::testing::ValuesIn(kMethods),
                         [](const ::testing::TestParamInfo<CopyMethod>& param) {
                           return MethodName(param.param);
                         });

TEST(TemporaryFiles, NamesOfThePatternOnly) {
  EXPECT_EQ("~tv00000000000000ff.tmp", TemporaryName(0xff));
  EXPECT_EQ("~tvfedcba9876543210.tmp", TemporaryName(0xfedcba9876543210u));
  for (const char* name : {"~tv0123456789abcdef.tmp", "~TV0123456789ABCDEF.TMP"})
    EXPECT_TRUE(IsTemporaryName(name)) << name;
  for (const char* name : {"~tv0123456789abcde.tmp", "~tv0123456789abcdeg.tmp",
                           "~tv0123456789abcdef.tmpx", "x~tv0123456789abcde.tmp", "~tv1234-1.tmp"})
    EXPECT_FALSE(IsTemporaryName(name)) << name;
}

}  // namespace
