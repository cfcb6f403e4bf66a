// A new file put in its place through its own handle, as a verified copy is:
// in one step, over whatever file stands there, and stamped where it lands.
// Run on both backends.
#include "platform/file_ops.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(NewFileTest, MovesOverTheDestinationInOneStepAndIsStampedWhereItLands) {
  struct Case {
    const char* what;
    std::function<void(const TempFolder&)> before;
  };
  const std::vector<Case> cases = {
      {"nothing there", [](const TempFolder&) {}},
      {"a file there", [](const TempFolder& dir) { dir.WriteFile("fw/a.hex", "old"); }},
      {"a read-only file there",
       [](const TempFolder& dir) {
         dir.WriteFile("fw/a.hex", "old");
         fs::permissions(dir.HostPath("fw/a.hex"), fs::perms::owner_read);
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    TempFolder dir;
    dir.MakeFolder("fw");
    test.before(dir);
    CNewFile file;
    ASSERT_EQ(0, file.Create(dir.WinPath("fw\\~tv0000000000000001.tmp")));
    ASSERT_EQ(0, file.Write("new", 3));
    ASSERT_EQ(0, file.MoveOver(dir.WinPath("fw\\a.hex")));
    const std::optional<FileChangeStamp> stamp = file.Stamp();
    ASSERT_EQ(0, file.Close());
    EXPECT_EQ("new", dir.ReadFile("fw/a.hex"));
    EXPECT_FALSE(dir.Exists("fw/~tv0000000000000001.tmp"));
    // The stamp a later look by name finds, which a receipt records.
    ASSERT_TRUE(stamp.has_value());
    EXPECT_TRUE(stamp == GetFileChangeStamp(dir.WinPath("fw\\a.hex")));
    EXPECT_TRUE(HasChangeStamp(dir.WinPath("fw\\a.hex"), *stamp));
  }
}

TEST(NewFileTest, AFolderAtTheDestinationStaysAndTheFileKeepsItsName) {
  TempFolder dir;
  dir.WriteFile("fw/a.hex/inside.txt", "someone's");
  CNewFile file;
  ASSERT_EQ(0, file.Create(dir.WinPath("fw\\~tv0000000000000001.tmp")));
  ASSERT_EQ(0, file.Write("new", 3));
  EXPECT_NE(0, file.MoveOver(dir.WinPath("fw\\a.hex")));
  ASSERT_EQ(0, file.Close());
  EXPECT_EQ("new", dir.ReadFile("fw/~tv0000000000000001.tmp"));
  EXPECT_EQ("someone's", dir.ReadFile("fw/a.hex/inside.txt"));
}

}  // namespace
