// Receipts, --verify and re-runs as a fleet tool meets them: Tolvane.exe /S
// leaves a receipt in each root, --verify answers with its exit code against
// the package or the receipts alone, and a second /S over the installed
// package changes no byte and no time stamp.
#include "tests/e2e/CommandLineTest.h"
#include "tests/e2e/FileTree.h"
#include "tests/e2e/Packages.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr DWORD kNotInstalled = 8;
constexpr const char* kRoots[] = {"roots\\kbr", "roots\\qio"};

// Every file below the roots with its bytes and its last-write and creation
// times: what a re-run must leave exactly as it was.
std::map<std::string, std::string> RootState(const Scenario& scenario) {
  std::map<std::string, std::string> state;
  for (const char* root : kRoots) {
    const std::string folder = scenario.Path(root);
    for (const std::string& file : FilesBelow(folder)) {
      const std::string path = folder + "\\" + file;
      WIN32_FILE_ATTRIBUTE_DATA data{};
      EXPECT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) << path;
      state[std::string(root) + "\\" + file] =
          ReadBytes(path).value_or("<unreadable>") + "|" +
          std::to_string(data.ftLastWriteTime.dwHighDateTime) + "." +
          std::to_string(data.ftLastWriteTime.dwLowDateTime) + "|" +
          std::to_string(data.ftCreationTime.dwHighDateTime) + "." +
          std::to_string(data.ftCreationTime.dwLowDateTime);
    }
  }
  return state;
}

std::vector<std::string> ReceiptsIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const std::string& file : FilesBelow(folder)) {
    if (StartsWith(file, "tolvane-receipt-")) names.push_back(file);
  }
  return names;
}

// A receipt without its time: what a rewrite of the same install keeps.
std::string WithoutTime(const std::optional<std::string>& receipt) {
  std::string text = receipt.value_or("<missing>");
  const std::string::size_type at = text.find("\"installedAt\"");
  if (at != std::string::npos) text.erase(at, text.find('\n', at) - at);
  return text;
}

class ReceiptVerifyTest : public CommandLineTest {
 protected:
  void SetUp() override {
    SetBothTools();
    AddFullPackage(scenario, "ab-12");
  }
  DWORD Install() { return RunTolvane({"/S", "/LOG=" + scenario.Path("install.log")}).exitCode; }
  std::string Firmware(const char* root) const {
    return scenario.Path(std::string(root) + "\\bus\\ab-12\\firmware\\a.hex");
  }
};

TEST_F(ReceiptVerifyTest, VerifyExitCodesAgainstThePackageAndTheReceipts) {
  ASSERT_EQ(kOk, Install());
  for (const char* root : kRoots) EXPECT_EQ(1u, ReceiptsIn(scenario.Path(root)).size()) << root;

  struct Case {
    const char* what;
    std::function<void()> change;
    DWORD code;
    std::string line;  // the finding, "" when none
  };
  const std::vector<Case> cases = {
      {"complete", [] {}, kOk, ""},
      {"one file changed", [&] { ASSERT_TRUE(WriteBytes(Firmware("roots\\qio"), "tampered")); },
       kNotInstalled, "different  " + Firmware("roots\\qio")},
      {"one file missing", [&] { ASSERT_TRUE(DeleteFileA(Firmware("roots\\kbr").c_str())); },
       kNotInstalled, "missing    " + Firmware("roots\\kbr")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(kOk, Install());  // puts back what the case before changed
    c.change();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--verify"},
          std::vector<std::string>{"/VERIFY", scenario.PackageFolder()},
          std::vector<std::string>{"--verify", "--receipt"}}) {
      SCOPED_TRACE(args.back());
      const RunResult run = RunTolvane(args);
      ExpectNoWindow(run);
      EXPECT_EQ(c.code, run.exitCode);
      int findings = 0;
      for (const std::string& line : run.output) {
        if (StartsWith(line, "missing") || StartsWith(line, "different")) {
          ++findings;
          EXPECT_TRUE(StartsWith(line, c.line)) << line;  // the receipt adds the sizes
        }
      }
      EXPECT_EQ(c.line.empty() ? 0 : 1, findings);
    }
  }

  // The receipts alone, without the package: still installed, and then a
  // changed byte is found all the same.
  ASSERT_EQ(kOk, Install());
  ASSERT_TRUE(RemoveTree(scenario.PackageFolder()));
  EXPECT_EQ(kOk, RunTolvane({"--verify", "--receipt"}).exitCode);
  ASSERT_TRUE(WriteBytes(Firmware("roots\\kbr"), "tampered"));
  const RunResult json = RunTolvane({"--verify", "--receipt", "--json"});
  EXPECT_EQ(kNotInstalled, json.exitCode);
  std::string text;
  for (const std::string& line : json.output) text += line + "\n";
  EXPECT_NE(std::string::npos, text.find("\"schemaVersion\": 1")) << text;
  EXPECT_NE(std::string::npos, text.find("\"state\": \"different\"")) << text;
}

TEST_F(ReceiptVerifyTest, ReRunChangesNoByteAndNoTimeStamp) {
  ASSERT_EQ(kOk, Install());
  const std::map<std::string, std::string> before = RootState(scenario);
  Sleep(50);  // a rewrite would show in the time stamps
  ASSERT_EQ(kOk, Install());
  EXPECT_EQ(before, RootState(scenario));
  int alreadyInstalled = 0;
  for (const std::string& line : ReadLog(scenario.Path("install.log"))) {
    if (StartsWith(line, "installed  ")) {
      EXPECT_NE(std::string::npos, line.find("already installed")) << line;
      ++alreadyInstalled;
    }
    EXPECT_FALSE(StartsWith(line, "wrote      receipt")) << line;
  }
  EXPECT_EQ(4, alreadyInstalled);
}

TEST_F(ReceiptVerifyTest, QuickReRunGoesByTheReceiptsAndPutsBackWhatChanged) {
  ASSERT_EQ(kOk, Install());
  const std::string log = scenario.Path("quick.log");
  // The lines a /S /QUICK run logs: its quick check and its steps.
  const auto quick = [&] {
    std::vector<std::string> lines;
    EXPECT_EQ(kOk, RunTolvane({"/S", "/QUICK", "/LOG=" + log}).exitCode);
    for (const std::string& line : ReadLog(log)) {
      if (StartsWith(line, "Quick check: ") || StartsWith(line, "installed  "))
        lines.push_back(line);
    }
    return lines;
  };
  const auto countIn = [](const std::vector<std::string>& lines, const std::string& text) {
    int count = 0;
    for (const std::string& line : lines) {
      for (auto at = line.find(text); at != std::string::npos; at = line.find(text, at + 1))
        ++count;
    }
    return count;
  };
  const std::map<std::string, std::string> before = RootState(scenario);
  Sleep(50);  // a rewrite would show in the time stamps
  std::vector<std::string> lines = quick();
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(StartsWith(lines[0], "Quick check: the receipts record 8 installed files"))
      << lines[0];
  EXPECT_EQ(8, countIn(lines, "already installed"));
  EXPECT_EQ(before, RootState(scenario));

  // A file written since is read, found different and put back; its receipt
  // then records the new copy, and the next quick run goes by that.
  ASSERT_TRUE(WriteBytes(Firmware("roots\\qio"), "tampered"));
  lines = quick();
  EXPECT_EQ(7, countIn(lines, "already installed"));
  EXPECT_EQ(kOk, RunTolvane({"--verify"}).exitCode);
  EXPECT_EQ(8, countIn(quick(), "already installed"));
}

TEST_F(ReceiptVerifyTest, ReceiptOfTheSamePackageIsReplacedAndOthersAreKept) {
  ASSERT_EQ(kOk, Install());
  const std::vector<std::string> first = ReceiptsIn(scenario.Path("roots\\kbr"));
  ASSERT_EQ(1u, first.size());
  const std::string receipt = scenario.Path("roots\\kbr\\" + first[0]);
  std::string written = ReadBytes(receipt).value_or("");
  ASSERT_TRUE(WriteBytes(receipt, "{}"));
  ASSERT_EQ(kOk, Install());
  EXPECT_EQ(WithoutTime(written), WithoutTime(ReadBytes(receipt)));
  written = ReadBytes(receipt).value_or("");
  // Another package: its own receipt beside the first one.
  scenario.AddPackageFile("a.hex", SampleBytes("a newer firmware"));
  ASSERT_EQ(kOk, Install());
  const std::vector<std::string> both = ReceiptsIn(scenario.Path("roots\\kbr"));
  EXPECT_EQ(2u, both.size());
  EXPECT_EQ(written, ReadBytes(receipt).value_or(""));
  EXPECT_EQ(kOk, RunTolvane({"--verify", "--receipt"}).exitCode);
}

}  // namespace
