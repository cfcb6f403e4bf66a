// Unattended installs cut short or fed a changing package, under the real
// file functions: a hard kill at any moment of a large copy leaves the
// destination the older file or the new one, whole, and the next run removes
// what the killed one left; a source that shrinks during its copy leaves the
// older firmware byte for byte and is reported as a failure.
#include "tests/e2e/CommandLineTest.h"
#include "tests/e2e/FileTree.h"
#include "tests/e2e/Packages.h"
#include "tests/e2e/TolvaneProcess.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <iostream>
#include <string>
#include <vector>

namespace {

// Bytes that tell every position apart, in a pattern of its own per seed.
std::string Pattern(char seed, std::size_t size) {
  std::string block(4093, '\0');
  for (std::size_t i = 0; i < block.size(); ++i)
    block[i] = static_cast<char>(seed + static_cast<char>(i * 31));
  std::string bytes;
  bytes.reserve(size);
  while (bytes.size() < size) bytes += block;
  bytes.resize(size);
  return bytes;
}

class UnattendedSafetyTest : public CommandLineTest {
 protected:
  void SetUp() override {
    scenario.SetKbrTool(scenario.Path("tools\\kbr"));
    scenario.SetKbrBusRoot(scenario.Path("roots\\kbr"));
    scenario.AddPackageFile("a.bif", BifSection("X", {"FW=.\\bus\\ab-12\\firmware\\big.hex"}));
    scenario.AddPackageFile("big.hex", m_new);
    scenario.AddFile(Destination(), m_old);
  }

  std::string Firmware() const { return scenario.Path("roots\\kbr\\bus\\ab-12\\firmware"); }
  std::string Destination() const { return Firmware() + "\\big.hex"; }
  std::string Log() const { return scenario.Path("install.log"); }

  std::vector<std::string> Temporaries() const {
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry{};
    const HANDLE find = FindFirstFileA((Firmware() + "\\~tv*.tmp").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return names;
    do names.push_back(entry.cFileName);
    while (FindNextFileA(find, &entry));
    FindClose(find);
    return names;
  }

  // Waits for the copy to begin writing its temporary file.
  bool WaitForTheCopy(const TolvaneProcess& process) const {
    while (Temporaries().empty()) {
      if (process.HasExited()) return false;
      Sleep(1);
    }
    return true;
  }

  // "old", "new", or what else the destination holds.
  std::string DestinationHolds() const {
    const std::optional<std::string> bytes = ReadBytes(Destination());
    if (!bytes) return "nothing";
    if (*bytes == m_old) return "old";
    if (*bytes == m_new) return "new";
    return "a mix of " + std::to_string(bytes->size()) + " bytes";
  }

  const std::string m_new = Pattern('n', 96 * 1024 * 1024);
  const std::string m_old = Pattern('o', 3 * 1024 * 1024 + 7);
};

TEST_F(UnattendedSafetyTest, HardKillLeavesOldOrNewWholeAndTheNextRunCleansUp) {
  // The longest first: the last run is killed early, and the next one cleans up.
  for (const DWORD delayMs : {400u, 150u, 50u, 15u, 3u, 0u}) {
    SCOPED_TRACE(delayMs);
    scenario.AddFile(Destination(), m_old);
    bool killed = false;
    RunTolvaneIn(scenario, {"/S", "/LOG=" + Log()}, false, [&](TolvaneProcess& process) {
      if (killed || !WaitForTheCopy(process)) return;
      Sleep(delayMs);
      process.Kill();
      killed = true;
    });
    const std::string holds = DestinationHolds();
    std::cout << "  killed " << delayMs << " ms into the copy: the destination holds " << holds
              << ", " << Temporaries().size() << " temporary file(s) left\n";
    EXPECT_TRUE(holds == "old" || holds == "new") << holds;
    // Each run removed what the one before left, before it began its own.
    EXPECT_LE(Temporaries().size(), 1u);
  }
  const bool leftSome = !Temporaries().empty();
  const RunResult last = RunTolvane({"/S", "/LOG=" + Log()});
  EXPECT_EQ(kOk, last.exitCode);
  EXPECT_EQ("new", DestinationHolds());
  EXPECT_EQ(std::vector<std::string>{}, Temporaries());
  bool toldRemoved = false;
  for (const std::string& line : ReadLog(Log()))
    toldRemoved = toldRemoved || StartsWith(line, "removed the leftover " + Firmware() + "\\~tv");
  EXPECT_EQ(leftSome, toldRemoved);
}

TEST_F(UnattendedSafetyTest, SourceThatShrinksDuringItsCopyLeavesTheOlderFirmware) {
  bool shrunk = false;
  const RunResult run =
      RunTolvaneIn(scenario, {"/S", "/LOG=" + Log()}, false, [&](TolvaneProcess& process) {
        if (shrunk || !WaitForTheCopy(process)) return;
        shrunk = true;
        const std::string source = scenario.PackageFolder() + "\\big.hex";
        const HANDLE file = CreateFileA(source.c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return;
        LARGE_INTEGER half{};
        half.QuadPart = static_cast<LONGLONG>(m_new.size() / 2);
        SetFilePointerEx(file, half, nullptr, FILE_BEGIN);
        SetEndOfFile(file);
        CloseHandle(file);
      });
  EXPECT_EQ(kFilesFailed, run.exitCode);
  EXPECT_EQ("old", DestinationHolds());
  EXPECT_EQ(std::vector<std::string>{}, Temporaries());
  bool failed = false;
  for (const std::string& line : ReadLog(Log()))
    failed = failed || (StartsWith(line, "failed     [X] FW big.hex") &&
                        line.find("the source changed while it was copied") != std::string::npos);
  EXPECT_TRUE(failed);
}

}  // namespace
