// A copy killed the hard way at any moment: the destination is the older file
// or the new one, whole, and the next copy into the folder removes what the
// killed one left. The copy runs in a child process that is sent SIGKILL.
#include "install/FileReplacer.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Pattern(char seed, std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<char>(seed + static_cast<char>(i * 31 % 251));
  return bytes;
}

std::size_t TemporaryFiles(const std::string& folder) {
  std::size_t count = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind("~tv", 0) == 0) ++count;
  return count;
}

TEST(FileReplacerKill, KilledCopyLeavesOldOrNewWholeAndTheNextCopyCleansUp) {
  TempFolder dir;
  const std::string fresh = Pattern('n', 48 * 1024 * 1024);
  const std::string older = Pattern('o', 1024 * 1024 + 3);
  dir.WriteFile("pkg/big.hex", fresh);
  const std::string source = dir.WinPath("pkg\\big.hex");
  const std::string destination = dir.WinPath("root\\fw\\big.hex");
  for (const CopyMethod method : {CopyMethod::Direct, CopyMethod::ShellSilent}) {
    for (const int delayMs : {60, 20, 5, 1, 0}) {
      SCOPED_TRACE(std::to_string(delayMs) + " ms, " +
                   (method == CopyMethod::Direct ? "direct" : "shell"));
      dir.WriteFile("root/fw/big.hex", older);
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        CFileReplacer(method).Replace(source, destination);
        ::_exit(0);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      ::kill(child, SIGKILL);
      int status = 0;
      ::waitpid(child, &status, 0);
      const std::string holds = dir.ReadFile("root/fw/big.hex");
      EXPECT_TRUE(holds == older || holds == fresh) << holds.size() << " bytes";
      EXPECT_LE(TemporaryFiles(dir.HostPath("root/fw")), 1u);
      std::cout << "  killed after " << delayMs << " ms: " << (holds == fresh ? "new" : "old")
                << ", " << TemporaryFiles(dir.HostPath("root/fw")) << " left\n";
      // The next copy into the folder removes what the killed one left.
      CFileReplacer next(method);
      dir.WriteFile("pkg/small.hex", "small");
      ASSERT_TRUE(next.Replace(dir.WinPath("pkg\\small.hex"), dir.WinPath("root\\fw\\small.hex"))
                      .Succeeded());
      EXPECT_EQ(0u, TemporaryFiles(dir.HostPath("root/fw")));
    }
  }
}

}  // namespace
