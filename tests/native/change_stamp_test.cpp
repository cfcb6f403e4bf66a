// A file's change stamp, taken by opening it and told by its name alone: the
// quick check compares what the receipts recorded with the look by name.
// Run on both backends.
#include "platform/file_ops.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// File times move in ticks of the system's clock (a few milliseconds on
// Linux): a change within the tick of the last one could keep its times.
void NextClockTick() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

TEST(ChangeStampTest, ALookByNameTellsTheFileFromItsChangesAndReplacements) {
  struct Case {
    const char* what;
    std::function<void(const TempFolder&)> change;
    bool stillHasStamp;
  };
  const std::vector<Case> cases = {
      {"nothing done", [](const TempFolder&) {}, true},
      {"read", [](const TempFolder& dir) { dir.ReadFile("fw/a.hex"); }, true},
      {"only touched",
       [](const TempFolder& dir) {
         const fs::path path = dir.HostPath("fw/a.hex");
         fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
       },
       false},
      {"other bytes of the same size, the time set back",
       [](const TempFolder& dir) {
         const fs::path path = dir.HostPath("fw/a.hex");
         const fs::file_time_type time = fs::last_write_time(path);
         std::ofstream(path, std::ios::binary | std::ios::trunc) << "NEW";
         fs::last_write_time(path, time);
       },
       false},
      {"another file of the same size and time put in its place",
       [](const TempFolder& dir) {
         dir.WriteFile("fw/b.hex", "NEW");
         fs::last_write_time(dir.HostPath("fw/b.hex"),
                             fs::last_write_time(dir.HostPath("fw/a.hex")));
         fs::rename(dir.HostPath("fw/b.hex"), dir.HostPath("fw/a.hex"));
       },
       false},
      {"removed", [](const TempFolder& dir) { fs::remove(dir.HostPath("fw/a.hex")); }, false},
      {"a folder in its place",
       [](const TempFolder& dir) {
         fs::remove(dir.HostPath("fw/a.hex"));
         dir.MakeFolder("fw/a.hex");
       },
       false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    TempFolder dir;
    dir.WriteFile("fw/a.hex", "old");
    const std::string path = dir.WinPath("fw\\a.hex");
    const std::optional<FileChangeStamp> stamp = GetFileChangeStamp(path);
    ASSERT_TRUE(stamp.has_value());
    EXPECT_TRUE(HasChangeStamp(path, *stamp));
    NextClockTick();
    test.change(dir);
    EXPECT_EQ(test.stillHasStamp, HasChangeStamp(path, *stamp));
    // The look by name agrees with the stamp taken by opening the file.
    const std::optional<FileChangeStamp> now = GetFileChangeStamp(path);
    EXPECT_EQ(now.has_value() && now == stamp, HasChangeStamp(path, *stamp));
    if (now) {
      EXPECT_TRUE(HasChangeStamp(path, *now));
    }
  }
}

}  // namespace
