// The wizard and the unattended install are two views of one routine: for a
// package that names one file several times, the row of the file and the
// unattended log's line for it tell the same outcome for the same reason, and
// a failure or refusal is never turned into success by a later copy.
#include "app/Unattended.h"
#include "install/SetupRun.h"
#include "res/resource.h"

#include "tests/support/HeadlessWizard.h"
#include "tests/support/LogStamp.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kImageFailed = 4;
constexpr int kImageInstalled = 5;

struct ViewsCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> descriptions;  // file name, text
  std::vector<std::string> inTheWay;  // files below the root where folders must go
  std::string file;                   // the file named several times
  CopyResult expected;
};

void PrintTo(const ViewsCase& c, std::ostream* os) { *os << c.name; }

// ".\" loses its dot on reading and again on installing: four dots climb.
const ViewsCase kCases[] = {
    {"FineThenBlocked",
     {{"a.bif", "[X]\nFW=.\\bus\\ab-12\\fw\\a.hex\n"},
      {"b.bif", "[Y]\nFW=.\\bus\\cd-34\\fw\\a.hex\n"}},
     {"bus/cd-34"},
     "a.hex",
     CopyResult::Failed},
    {"FineThenRefused",
     {{"a.bif", "[X]\nFW=.\\bus\\ab-12\\fw\\a.hex\n"}, {"b.bif", "[Y]\nFW=.\\....\\x\\a.hex\n"}},
     {},
     "a.hex",
     CopyResult::Refused},
    {"BlockedThenFine",
     {{"a.bif", "[X]\nFW=.\\bus\\cd-34\\fw\\a.hex\n"},
      {"b.bif", "[Y]\nFW=.\\bus\\ab-12\\fw\\a.hex\n"}},
     {"bus/cd-34"},
     "a.hex",
     CopyResult::Failed},
    {"RefusedThenMissing",
     {{"a.bif", "[X]\nFW=.\\....\\x\\m.hex\n"}, {"b.bif", "[Y]\nFW=.\\bus\\ab-12\\fw\\m.hex\n"}},
     {},
     "m.hex",
     CopyResult::Refused},
    // A section name the platform's profile functions would crash on.
    {"RefusedDescription",
     {{"a.bif", "[X]\nFW=.\\bus\\ab-12\\fw\\a.hex\n"},
      {"bad.bif", "[" + std::string(40000, 'N') + "]\nFW=.\\bus\\ab-12\\fw\\a.hex\n"}},
     {},
     "bad.bif",
     CopyResult::Refused},
    {"TwiceFine",
     {{"a.bif", "[X]\nFW=.\\bus\\ab-12\\fw\\a.hex\n"},
      {"b.bif", "[Y]\nFW=.\\bus\\cd-34\\fw\\a.hex\n"}},
     {},
     "a.hex",
     CopyResult::Installed},
};

// One file's outcome as a view tells it: "<result> <name>: <reason>".
std::string Told(const std::string& result, const std::string& name, const std::string& reason) {
  return result + " " + name + (reason.empty() ? "" : ": " + reason);
}

class SetupViewsTest : public WizardTest, public ::testing::WithParamInterface<ViewsCase> {
 protected:
  void Arrange() {
    namespace fs = std::filesystem;
    fs::remove_all(Host("root"));
    for (const std::string& path : GetParam().inTheWay)
      temp_->WriteFile("root/" + path, "in the way");
  }

  // The files' outcomes as the unattended log tells them.
  std::vector<std::string> RunUnattendedInstall() {
    UnattendedOptions options;
    options.strLogPath = Win("install.log");
    RunUnattended(options);
    std::vector<std::string> told;
    const std::string log = temp_->ReadFile("install.log");
    std::string::size_type start = 0;
    while (start < log.size()) {
      std::string::size_type end = log.find("\r\n", start);
      if (end == std::string::npos) end = log.size();
      const std::string line = WithoutLogStamp(log.substr(start, end - start));
      start = end + 2;
      if (line.compare(0, 5, "file ") != 0) continue;
      const std::string rest = line.substr(5);
      const std::string::size_type blank = rest.find(' ');
      const std::string result = rest.substr(0, blank);
      const std::string::size_type nameStart = rest.find_first_not_of(' ', blank);
      const std::string::size_type colon = rest.find(": ", nameStart);
      told.push_back(Told(result, rest.substr(nameStart, colon - nameStart),
                          colon == std::string::npos ? "" : rest.substr(colon + 2)));
    }
    return told;
  }
};

TEST_P(SetupViewsTest, WizardAndUnattendedInstallTellTheSame) {
  const ViewsCase& c = GetParam();
  SetKbr(Win("kbr-app"), Win("root"));
  for (const auto& [name, text] : c.descriptions) AddPackageFile(name, text);
  AddPackageFile("a.hex", "firmware A");

  Arrange();
  TestableDlg& dlg = Open();
  ASSERT_TRUE(headless::Click(dlg, IDC_BUTTON_SETUP));
  ASSERT_TRUE(dlg.m_pSetupRun);
  std::vector<std::string> wizard;
  for (const FileVerdict& verdict : dlg.m_pSetupRun->Verdicts())
    wizard.push_back(Told(CopyResultName(verdict.result), verdict.name, verdict.reason));
  // Every row shows its file's verdict.
  for (const ListRow& row : headless::Rows(dlg, IDC_LIST_FILES)) {
    const FileVerdict* verdict = dlg.m_pSetupRun->Verdict(row.text);
    if (verdict == nullptr) continue;
    EXPECT_EQ(verdict->result == CopyResult::Installed ? kImageInstalled : kImageFailed, row.image)
        << row.text;
  }
  const FileVerdict* named = dlg.m_pSetupRun->Verdict(c.file);
  ASSERT_NE(nullptr, named);
  EXPECT_EQ(c.expected, named->result) << named->reason;

  Arrange();
  EXPECT_EQ(wizard, RunUnattendedInstall());
}

INSTANTIATE_TEST_SUITE_P(Packages, SetupViewsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ViewsCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
