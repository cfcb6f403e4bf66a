// The wizard's list and the unattended log tell the same outcome for every
// file of a package that names one file several times: a failure or a
// refusal stays, whatever later copies of the same file do.
#include "tests/e2e/CommandLineTest.h"
#include "tests/e2e/FileTree.h"
#include "tests/e2e/Packages.h"
#include "tests/e2e/Texts.h"
#include "tests/e2e/WizardTest.h"

#include "res/resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

struct ViewsCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> descriptions;  // file name, text
  std::string inTheWay;  // a file below the root where a folder must go ("" none)
  int hexImage;          // what the row of a.hex ends with
};

void PrintTo(const ViewsCase& c, std::ostream* os) { *os << c.name; }

// ".\" loses its dot on reading and again on installing: four dots climb.
const ViewsCase kCases[] = {
    {"FineThenBlocked",
     {{"a.bif", BifSection("X", {"FW=.\\bus\\ab-12\\fw\\a.hex"})},
      {"b.bif", BifSection("Y", {"FW=.\\bus\\cd-34\\fw\\a.hex"})}},
     "bus\\cd-34\\fw",
     kImageFailed},
    {"FineThenRefused",
     {{"a.bif", BifSection("X", {"FW=.\\bus\\ab-12\\fw\\a.hex"})},
      {"b.bif", BifSection("Y", {"FW=.\\....\\x\\y\\a.hex"})}},
     "",
     kImageFailed},
    {"BlockedThenFine",
     {{"a.bif", BifSection("X", {"FW=.\\bus\\cd-34\\fw\\a.hex"})},
      {"b.bif", BifSection("Y", {"FW=.\\bus\\ab-12\\fw\\a.hex"})}},
     "bus\\cd-34\\fw",
     kImageFailed},
    {"RefusedThenMissing",
     {{"a.bif", BifSection("X", {"FW=.\\....\\x\\y\\a.hex", "FWL=.\\....\\x\\y\\m.hex"})},
      {"b.bif", BifSection("Y", {"FW=.\\bus\\ab-12\\fw\\m.hex"})}},
     "",
     kImageFailed},
};

class SetupViewsTest : public WizardTest, public ::testing::WithParamInterface<ViewsCase> {
 protected:
  void Arrange() const {
    RemoveTree(scenario.Path("roots"));
    if (!GetParam().inTheWay.empty())
      scenario.AddFile(scenario.Path("roots\\kbr\\" + GetParam().inTheWay), "in the way");
  }
};

TEST_P(SetupViewsTest, ListAndLogTellTheSame) {
  const ViewsCase& c = GetParam();
  scenario.SetKbrTool(scenario.Path("tools\\kbr"));
  scenario.SetKbrBusRoot(scenario.Path("roots\\kbr"));
  for (const auto& [name, text] : c.descriptions) scenario.AddPackageFile(name, text);
  scenario.AddPackageFile("a.hex", SampleBytes("a.hex"));

  Arrange();
  ASSERT_NO_FATAL_FAILURE(StartWizard());
  ASSERT_NO_FATAL_FAILURE(RunSetup());
  const std::vector<std::pair<std::string, int>> rows = RowsAndImages(wizard->ListRows());
  wizard->Click(IDC_CHECK_LAUNCH);
  ASSERT_TRUE(
      wizard->WaitUntil([this] { return wizard->ItemCheck(IDC_CHECK_LAUNCH) == BST_UNCHECKED; },
                        kActionTimeoutMs, seen));
  ASSERT_NO_FATAL_FAILURE(PressFinish());

  Arrange();
  const std::string log = scenario.Path("install.log");
  const RunResult run = RunTolvaneIn(scenario, {"/S", "/LOG=" + log});
  EXPECT_EQ(kFilesFailed, run.exitCode);
  // The log's verdict per file, as the list would show it.
  std::map<std::string, int> logged;
  for (const std::string& line : WithoutTimeStamps(SplitLines(ReadBytes(log).value_or("")))) {
    if (!StartsWith(line, "file ")) continue;
    const std::string::size_type nameStart = line.find_first_not_of(' ', line.find(' ', 5));
    const std::string name = line.substr(nameStart, line.find(':', nameStart) - nameStart);
    logged[name] = StartsWith(line, "file installed") ? kImageInstalled : kImageFailed;
  }
  for (const auto& [name, image] : rows) {
    SCOPED_TRACE(name);
    const auto found = logged.find(name);
    EXPECT_EQ(image, found == logged.end() ? kImageNone : found->second);
  }
  const std::vector<std::pair<std::string, int>> hexRow = {{"a.hex", c.hexImage}};
  EXPECT_NE(rows.end(), std::find(rows.begin(), rows.end(), hexRow.front()));
}

INSTANTIATE_TEST_SUITE_P(Packages, SetupViewsTest, ::testing::ValuesIn(kCases),
                         CaseName<ViewsCase>);

}  // namespace
