// The package folder under TEMP and the wildcard scans of the package.
#include "install/PackageScan.h"
#include "kit/FileSystem.h"

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A TEMP value to set, where nullopt means the variable is unset, and the package folder expected
// for it.
struct TempCase {
  std::optional<std::string> temp;
  const char* folder;
};

TEST(PackageFolder, FollowsTempExactly) {
  const std::vector<TempCase> cases = {
      {std::nullopt, "C:\\\\FWSetup"},
      {std::string("D:\\Temp"), "D:\\Temp\\FWSetup"},
      {std::string("D:\\Temp\\"), "D:\\Temp\\\\FWSetup"},
      {std::string(""), "\\FWSetup"},
  };
  for (const TempCase& c : cases) {
    SCOPED_TRACE(c.folder);
    // The empty-TEMP case runs only where ScopedEnv reports that an empty value can be stored.
    if (c.temp && c.temp->empty() && !ScopedEnv::CanHoldEmptyValue()) continue;
    ScopedEnv temp("TEMP", c.temp);
    EXPECT_EQ(c.temp ? *c.temp : "C:\\", GetTempFolder());
    EXPECT_EQ(c.folder, GetPackageFolder());
  }
}

TEST(PackageScan, ListsFilesOfThePatternOnly) {
  TempFolder pkg;
  // fw.hexx must not match *.hex, and the folders old.bif and dir.hex made below must not be
  // counted either.
  for (const char* name : {"b.hex", "a.hex", "x.bif", "notes.txt", "fw.hexx"}) pkg.WriteFile(name, "x");
  pkg.MakeFolder("old.bif");
  pkg.MakeFolder("dir.hex");

  std::vector<std::string> names;
  // Each call returns only its own count but appends to names, so a.hex and b.hex come before
  // x.bif. a.hex comes first even though b.hex was written first.
  EXPECT_EQ(2, FindFileNames(pkg.WinPath("*.hex"), names));
  EXPECT_EQ(1, FindFileNames(pkg.WinPath("*.bif"), names));
  EXPECT_EQ(0, FindFileNames(pkg.WinPath("*.bpf"), names));
  EXPECT_EQ((std::vector<std::string>{"a.hex", "b.hex", "x.bif"}), names);

  // FindFilePaths keeps what the vector already holds and appends full paths.
  std::vector<std::string> paths = {"kept"};
  EXPECT_EQ(1, FindFilePaths(pkg.WinPath("*.bif"), paths));
  ASSERT_EQ(2u, paths.size());
  EXPECT_EQ("kept", paths[0]);
  EXPECT_EQ(pkg.WinPath("x.bif"), paths[1]);
}

TEST(PackageScan, MissingFolderFindsNothing) {
  TempFolder pkg;
  std::vector<std::string> names;
  // A pattern inside a folder that does not exist gives zero and adds nothing.
  EXPECT_EQ(0, FindFileNames(pkg.WinPath("absent\\*.hex"), names));
  EXPECT_TRUE(names.empty());
}

TEST(FileSystemHelpers, FileExistsForFilesAndFolders) {
  TempFolder dir;
  dir.WriteFile("f.txt", "x");
  EXPECT_TRUE(FileExists(dir.WinPath("f.txt").c_str()));
  // A folder counts as existing; the empty path does not.
  EXPECT_TRUE(FileExists(dir.WinPath().c_str()));
  EXPECT_FALSE(FileExists(dir.WinPath("none.txt").c_str()));
  EXPECT_FALSE(FileExists(""));
}

}  // namespace
