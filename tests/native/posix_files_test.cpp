// The file search, the shell's copy and the registry as the program relies on
// them. Written against the platform layer only, so the same cases run on the
// portable backend and, in the Windows runner, against the platform itself.
#include "platform/files.h"
#include "platform/registry.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// A match reduced to its name and folder flag. The stream operator adds a trailing "/" for
// folders, so a failing comparison shows which entries were directories.
struct Found {
  std::string name;
  bool directory;
  bool operator==(const Found& other) const {
    return name == other.name && directory == other.directory;
  }
};

std::ostream& operator<<(std::ostream& out, const Found& found) {
  return out << found.name << (found.directory ? "/" : "");
}

// Every match of the pattern, walked as the package scan walks it.
std::vector<Found> FindAll(const std::string& pattern, std::vector<std::string>* paths = nullptr) {
  std::vector<Found> found;
  CFileFind finder;
  // When FindFile finds nothing the list stays empty and FindNextFile is never called.
  if (!finder.FindFile(pattern)) return found;
  bool more = true;
  while (more) {
    // FindNextFile steps to a match and returns whether another one follows. The loop therefore
    // records a match after every step, including the last step that returned false. With two
    // matches, the first step gives a with true and the second gives b with false.
    more = finder.FindNextFile();
    found.push_back({finder.GetFileName(), finder.IsDirectory()});
    if (paths != nullptr) paths->push_back(finder.GetFilePath());
  }
  finder.Close();
  return found;
}

TEST(FileFind, MatchesLongNamesWithoutRegardToCaseAndInNameOrder) {
  TempFolder folder;
  folder.WriteFile("pkg/b.bif", "b");
  folder.WriteFile("pkg/A.BIF", "a");
  folder.WriteFile("pkg/c.bif", "c");
  folder.WriteFile("pkg/a.hex", "hex");
  folder.WriteFile("pkg/notes.txt", "text");
  folder.MakeFolder("pkg/old.bif");

  struct SearchCase {
    const char* pattern;
    std::vector<Found> found;
  };
  // Matching ignores case both ways: "*.HEX" finds a.hex, and "a.*" finds A.BIF. '?' stands for
  // exactly one character, so old.bif is left out. A folder matches like a file and comes back
  // flagged as a directory. The matches are expected in name order.
  const SearchCase cases[] = {
      {"*.bif", {{"A.BIF", false}, {"b.bif", false}, {"c.bif", false}, {"old.bif", true}}},
      {"*.HEX", {{"a.hex", false}}},
      {"?.bif", {{"A.BIF", false}, {"b.bif", false}, {"c.bif", false}}},
      {"*.txt", {{"notes.txt", false}}},
      {"*.bpf", {}},
      {"a.*", {{"A.BIF", false}, {"a.hex", false}}},
  };
  for (const SearchCase& search : cases) {
    SCOPED_TRACE(search.pattern);
    EXPECT_EQ(search.found, FindAll(folder.WinPath("pkg") + "\\" + search.pattern));
  }
}

// A description that is a link to nothing, or one of a loop of links, is not
// found: the platform's search leaves such entries out, and so does the
// portable one. A link to a file is found as the file.
TEST(FileFind, LinksToNothingAndLoopsOfLinksAreNotFound) {
  namespace fs = std::filesystem;
  TempFolder folder;
  folder.WriteFile("pkg/a.bif", "a");
  std::error_code error;
  // Only the first link decides the skip. A system that refuses it makes no links at all.
  fs::create_symlink(folder.HostPath("pkg/a.bif"), folder.HostPath("pkg/b.bif"), error);
  if (error) GTEST_SKIP() << "this system makes no symbolic links: " << error.message();
  fs::create_symlink(folder.HostPath("pkg/gone.bif"), folder.HostPath("pkg/dangling.bif"), error);
  fs::create_symlink(folder.HostPath("pkg/loop2.bif"), folder.HostPath("pkg/loop1.bif"), error);
  fs::create_symlink(folder.HostPath("pkg/loop1.bif"), folder.HostPath("pkg/loop2.bif"), error);
  ASSERT_FALSE(error) << error.message();
  // b.bif links to a.bif and is reported as a plain file. The dangling link and both links of the
  // loop are missing from the list.
  EXPECT_EQ((std::vector<Found>{{"a.bif", false}, {"b.bif", false}}),
            FindAll(folder.WinPath("pkg") + "\\*.bif"));
}

TEST(FileFind, StarListsTheFolderItselfAndItsParentAsDirectories) {
  TempFolder folder;
  folder.WriteFile("pkg/a.hex", "hex");
  CFileFind finder;
  // A bare "*" pattern also lists "." and "..", and IsDots picks out exactly those two entries.
  ASSERT_TRUE(finder.FindFile(folder.WinPath("pkg") + "\\*"));
  std::vector<std::pair<std::string, bool>> dots;
  bool more = true;
  while (more) {
    more = finder.FindNextFile();
    if (finder.IsDots()) dots.emplace_back(finder.GetFileName(), finder.IsDirectory());
  }
  EXPECT_EQ((std::vector<std::pair<std::string, bool>>{{".", true}, {"..", true}}), dots);
}

TEST(FileFind, FindNextFileTellsWhetherAnotherMatchFollows) {
  TempFolder folder;
  folder.WriteFile("pkg/a.hex", "1");
  folder.WriteFile("pkg/b.hex", "2");
  CFileFind finder;
  // Before FindFile, and again after FindFile but before the first FindNextFile, there is no
  // current match, so the name is empty.
  EXPECT_EQ("", finder.GetFileName()) << "nothing before the first step";
  ASSERT_TRUE(finder.FindFile(folder.WinPath("pkg\\*.hex")));
  EXPECT_EQ("", finder.GetFileName());
  EXPECT_TRUE(finder.FindNextFile());
  EXPECT_EQ("a.hex", finder.GetFileName());
  EXPECT_FALSE(finder.FindNextFile());
  EXPECT_EQ("b.hex", finder.GetFileName()) << "the last match stays current";
  EXPECT_FALSE(finder.IsDirectory());
  // Further steps past the end keep returning false. Close then clears the current match.
  EXPECT_FALSE(finder.FindNextFile());
  finder.Close();
  EXPECT_EQ("", finder.GetFileName());
}

TEST(FileFind, FilePathIsTheAbsoluteFolderABackslashAndTheName) {
  TempFolder folder;
  folder.WriteFile("FWSetup/a.bif", "a");
  const std::string expected = folder.WinPath("FWSetup") + "\\a.bif";
  for (const std::string& pattern :
       {folder.WinPath("FWSetup") + "\\*.bif",
        // TEMP with a closing backslash doubles it
        folder.WinPath() + "\\\\FWSetup\\*.bif", folder.WinPath("FWSetup") + "\\.\\*.bif",
        folder.WinPath("FWSetup") + "\\..\\FWSetup\\*.bif"}) {
    // A doubled backslash, a "." step and a ".." step back into the same folder all give the same
    // normalized absolute path.
    SCOPED_TRACE(pattern);
    std::vector<std::string> paths;
    FindAll(pattern, &paths);
    EXPECT_EQ(std::vector<std::string>{expected}, paths);
  }
}

TEST(FileFind, NothingToFindIsNoMatch) {
  TempFolder folder;
  folder.WriteFile("pkg/a.bif", "a");
  const std::string pkg = folder.WinPath("pkg");
  CFileFind finder;
  EXPECT_FALSE(finder.FindFile(folder.WinPath("missing") + "\\*.bif"));
  EXPECT_FALSE(finder.FindFile(pkg + "\\*.hex"));
  // A pattern that ends in a backslash names no file and finds nothing. So does the empty pattern.
  EXPECT_FALSE(finder.FindFile(pkg + "\\"));
  EXPECT_FALSE(finder.FindFile(""));
  // After a failed FindFile there is no search to step through, so FindNextFile returns false.
  EXPECT_FALSE(finder.FindNextFile());

  // A pattern of MAX_PATH - 1 characters is searched; a longer one is refused
  // (at exactly 260 the portable backend refuses, while Wine still searches).
  const std::string head = pkg + "\\";
  // This keeps at least one star in pattern(259). A longer head would make length - head.size() -
  // 4 negative, and the size_t would wrap around.
  ASSERT_LT(head.size() + 5, 259u);
  // The length passed in is the whole pattern's length: head, stars and ".bif".
  const auto pattern = [&](std::size_t length) {
    return head + std::string(length - head.size() - 4, '*') + ".bif";
  };
  EXPECT_EQ((std::vector<Found>{{"a.bif", false}}), FindAll(pattern(259)));
  EXPECT_EQ(std::vector<Found>{}, FindAll(pattern(261)));
  EXPECT_EQ(std::vector<Found>{}, FindAll(pattern(400)));
}

TEST(Files, ExistenceAndFolders) {
  TempFolder folder;
  folder.WriteFile("a/file.hex", "x");
  EXPECT_TRUE(PathExists(folder.WinPath("a\\file.hex")));
  EXPECT_FALSE(PathIsDirectory(folder.WinPath("a\\file.hex")));
  EXPECT_TRUE(PathExists(folder.WinPath("a")));
  EXPECT_TRUE(PathIsDirectory(folder.WinPath("a")));
  EXPECT_FALSE(PathExists(folder.WinPath("a\\missing.hex")));
  EXPECT_FALSE(PathIsDirectory(folder.WinPath("a\\missing")));
  // The empty path exists as nothing.
  EXPECT_FALSE(PathExists(""));
}

TEST(ShellCopyFiles, MakesFoldersReplacesFilesAndKeepsTheSource) {
  TempFolder folder;
  folder.WriteFile("pkg/a.hex", "new firmware");
  folder.WriteFile("root/bus/ab-12/firmware/a.hex", "old firmware");
  struct CopyCase {
    const char* name;
    const char* destination;
  };
  // The cases cover folders made along the destination path, a file replaced in place, a doubled
  // separator, and a second copy onto a destination the previous case already wrote.
  const CopyCase cases[] = {
      {"nested folders made", "root\\bus\\AB-12\\info\\deep\\a.hex"},
      {"existing file replaced", "root\\bus\\ab-12\\firmware\\a.hex"},
      {"doubled separator", "root\\\\bus\\x\\a.hex"},
      {"same destination again", "root\\bus\\ab-12\\firmware\\a.hex"},
  };
  for (const CopyCase& copy : cases) {
    SCOPED_TRACE(copy.name);
    const ShellCopyResult result = ShellCopy(
        folder.WinPath("pkg\\a.hex"), folder.WinPath(copy.destination), ShellCopyMode::Silent);
    EXPECT_EQ(0, result.shellResult);
    EXPECT_TRUE(result.Succeeded());
    // Each copy must carry the new content, whether it made the file or replaced one.
    EXPECT_EQ("new firmware", folder.ReadFile(copy.destination));
  }
  EXPECT_EQ("new firmware", folder.ReadFile("pkg/a.hex"));
  // Nothing but the copies is left in the destination folders.
  std::vector<std::string> paths;
  FindAll(folder.WinPath("root\\bus\\ab-12\\firmware\\*"), &paths);
  // The firmware folder was replaced twice and must hold only ".", ".." and a.hex, with no
  // temporary file left from either replacement.
  EXPECT_EQ(3u, paths.size()) << ". .. a.hex";
}

TEST(ShellCopyFiles, FailureIsReportedAndLeavesTheDestinationAlone) {
  TempFolder folder;
  folder.WriteFile("pkg/a.hex", "firmware");
  folder.WriteFile("root/bus", "a file where a folder must go");
  struct FailCase {
    const char* name;
    const char* source;
    const char* destination;
  };
  // One case has a file standing where a folder must be made; the other has a source that does not
  // exist. Both must fail without creating the destination.
  const FailCase cases[] = {
      {"file in the way of a folder", "pkg\\a.hex", "root\\bus\\ab-12\\a.hex"},
      {"missing source", "pkg\\missing.hex", "out\\missing.hex"},
  };
  for (const FailCase& copy : cases) {
    SCOPED_TRACE(copy.name);
    const ShellCopyResult result = ShellCopy(
        folder.WinPath(copy.source), folder.WinPath(copy.destination), ShellCopyMode::Silent);
    EXPECT_NE(0, result.shellResult);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_FALSE(folder.Exists(copy.destination));
  }
  // The file that blocked the folder path is still there with its content unchanged.
  EXPECT_EQ("a file where a folder must go", folder.ReadFile("root/bus"));
}

// The registry as the settings reader uses it: a key opened for reading is
// created, values are read with RegQueryValueExA's size rules.
class RegistryStore : public ::testing::Test {
 protected:
  const std::string kBase = "Software\\Tolvane Backend Test";
  // Leftovers from an earlier run are deleted first, so that the KeyExists check below starts
  // false. The result is ignored because the key is usually absent.
  void SetUp() override { registry_admin::DeleteTree(RegRoot::CurrentUser, kBase); }
  void TearDown() override { registry_admin::DeleteTree(RegRoot::CurrentUser, kBase); }
};

std::vector<std::uint8_t> Bytes(const std::string& text) {
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  // The stored string carries its NUL, so "C:\Tools", eight characters, becomes the 9 bytes the
  // query cases expect.
  bytes.push_back(0);
  return bytes;
}

TEST_F(RegistryStore, OpeningForReadCreatesTheMissingKeyPath) {
  const std::string path = kBase + "\\Tool\\Common";
  EXPECT_FALSE(registry_admin::KeyExists(RegRoot::CurrentUser, path));
  RegKey key;
  // CreateForRead makes every missing key along the path, not only the last one.
  EXPECT_EQ(kErrorSuccess, key.CreateForRead(RegRoot::CurrentUser, path));
  EXPECT_TRUE(key.IsOpen());
  EXPECT_TRUE(registry_admin::KeyExists(RegRoot::CurrentUser, path));
  // Key names are matched without regard to case, and a key under CurrentUser does not appear
  // under LocalMachine.
  EXPECT_TRUE(registry_admin::KeyExists(RegRoot::CurrentUser, kBase + "\\TOOL\\common"));
  EXPECT_FALSE(registry_admin::KeyExists(RegRoot::LocalMachine, path));
  key.Close();
  EXPECT_FALSE(key.IsOpen());
}

TEST_F(RegistryStore, QueryCopiesWhatFitsAndOtherwiseTellsTheSizeNeeded) {
  const std::string path = kBase + "\\Tool\\Common";
  ASSERT_EQ(kErrorSuccess, registry_admin::SetValue(RegRoot::CurrentUser, path, "AppPath",
                                                    RegType::Sz, Bytes("C:\\Tools")));
  ASSERT_EQ(kErrorSuccess, registry_admin::SetValue(RegRoot::CurrentUser, path, "Count",
                                                    RegType::Dword, {1, 0, 0, 0}));
  RegKey key;
  ASSERT_EQ(kErrorSuccess, key.CreateForRead(RegRoot::CurrentUser, path));

  struct QueryCase {
    const char* name;
    std::uint32_t bufferSize;
    long status;
    RegType type;
    std::uint32_t size;
  };
  // A 9-byte buffer fits "C:\Tools" and its NUL exactly. An 8-byte buffer gives kErrorMoreData
  // with size set to the 9 needed. A missing value reports no type, and its size is not checked.
  const QueryCase cases[] = {
      {"AppPath", 256, kErrorSuccess, RegType::Sz, 9},
      {"apppath", 9, kErrorSuccess, RegType::Sz, 9},  // names ignore case; exact fit
      {"AppPath", 8, kErrorMoreData, RegType::Sz, 9},
      {"Count", 256, kErrorSuccess, RegType::Dword, 4},
      {"Missing", 256, kErrorFileNotFound, RegType::None, 256},
  };
  for (const QueryCase& query : cases) {
    SCOPED_TRACE(std::string(query.name) + " in " + std::to_string(query.bufferSize));
    // The buffer is pre-filled so that the string check reads only what the query copied, up to
    // its NUL.
    std::vector<std::uint8_t> buffer(256, 0xAA);
    RegType type = RegType::None;
    std::uint32_t size = query.bufferSize;
    EXPECT_EQ(query.status, key.QueryValue(query.name, type, buffer.data(), size));
    EXPECT_EQ(query.type, type);
    if (query.status != kErrorFileNotFound) {
      EXPECT_EQ(query.size, size);
    }
    if (query.status == kErrorSuccess && query.type == RegType::Sz) {
      EXPECT_EQ("C:\\Tools", std::string(reinterpret_cast<const char*>(buffer.data())));
    }
  }
}

TEST_F(RegistryStore, DeletingATreeRemovesEveryKeyBelowIt) {
  ASSERT_EQ(kErrorSuccess, registry_admin::SetValue(RegRoot::CurrentUser, kBase + "\\A\\B", "V",
                                                    RegType::Sz, Bytes("x")));
  RegKey open;
  ASSERT_EQ(kErrorSuccess, open.CreateForRead(RegRoot::CurrentUser, kBase + "\\A\\B"));
  // The tree is deleted while a key below it is still open.
  EXPECT_EQ(kErrorSuccess, registry_admin::DeleteTree(RegRoot::CurrentUser, kBase + "\\A"));
  EXPECT_FALSE(registry_admin::KeyExists(RegRoot::CurrentUser, kBase + "\\A\\B"));
  EXPECT_FALSE(registry_admin::KeyExists(RegRoot::CurrentUser, kBase + "\\A"));
  EXPECT_TRUE(registry_admin::KeyExists(RegRoot::CurrentUser, kBase));
  // A second delete of the same tree fails, because the key is already gone.
  EXPECT_NE(kErrorSuccess, registry_admin::DeleteTree(RegRoot::CurrentUser, kBase + "\\A"));

  // A key deleted while open reads nothing any more.
  RegType type = RegType::None;
  std::uint8_t buffer[16] = {};
  std::uint32_t size = sizeof(buffer);
  EXPECT_NE(kErrorSuccess, open.QueryValue("V", type, buffer, size));
}

TEST_F(RegistryStore, KeysMoveBetweenOwnersAndCloseOnce) {
  RegKey first;
  ASSERT_EQ(kErrorSuccess, first.CreateForRead(RegRoot::CurrentUser, kBase));
  // Moving passes the open key to the new owner and leaves the source closed, so only one of the
  // three objects still holds the key when they are destroyed.
  RegKey second(std::move(first));
  EXPECT_FALSE(first.IsOpen());  // a moved-from key is closed
  EXPECT_TRUE(second.IsOpen());
  RegKey third;
  third = std::move(second);
  EXPECT_TRUE(third.IsOpen());
  EXPECT_FALSE(second.IsOpen());
}

}  // namespace
