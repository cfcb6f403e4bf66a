/*
 * Prepares the fixture behind the wizard tests: a temp folder whose ProgramData child serves as
 * the common-data folder, TEMP pointed at it, and an FWSetup folder for the package. SetKbr and
 * SetQio write the tools' registry values and AddPackageFile adds package files; all of these must
 * come before Open, which creates the dialog. TearDown ends and destroys any dialog first, then
 * undoes the setup in reverse order.
 */
#include "tests/support/HeadlessWizard.h"

#include "kit/TextHelpers.h"
#include "platform/app.h"
#include "platform/files.h"
#include "res/resource.h"

#include <dirent.h>

#include <cstdint>

namespace {

const std::string kKbrKey = "Software\\ZELK Software\\ZELK-KBR-Update\\Common";
const std::string kQioKey = "Software\\ZELK Software\\ZELK-QIO-Update\\General";

// Registry string data is stored with its terminating NUL, so one is appended to the bytes.
void SetString(const std::string& key, const char* name, const std::string& value) {
  std::vector<std::uint8_t> data(value.begin(), value.end());
  data.push_back(0);
  ASSERT_EQ(kErrorSuccess,
            registry_admin::SetValue(RegRoot::CurrentUser, key, name, RegType::Sz, data));
}

}  // namespace

void WizardTest::SetUp() {
  // The application object names the message boxes, as the program's own
  // does. One per test: a test of the framework may have made and ended one.
  app_ = std::make_unique<CWinApp>(nullptr);
  // The title string names the application, and so the caption of every message box.
  app_->SetAppNameFromTitle(LoadStringText(IDS_APP_TITLE));
  ASSERT_EQ(app_.get(), AfxGetApp());
  headless::Reset();
  // A scale of 0 records the pauses without waiting.
  headless::SetSleepScale(0);
  temp_ = std::make_unique<TempFolder>();
  headless::SetSpecialFolder(kCsidlCommonAppData, temp_->WinPath("ProgramData"));
  // TEMP points into the test's own folder and is put back by ScopedEnv when reset.
  tempVar_ = std::make_unique<ScopedEnv>("TEMP", temp_->WinPath());
  temp_->MakeFolder("FWSetup");
}

void WizardTest::TearDown() {
  // A dialog still running is ended first, so Destroy always meets an ended dialog.
  if (dlg_) {
    if (!headless::IsEnded(*dlg_)) dlg_->EndDialog(kIdCancel);
    headless::Destroy(*dlg_);
    dlg_.reset();
  }
  headless::Reset();
  // TEMP is restored before its folder is deleted, and the application object goes last.
  tempVar_.reset();
  temp_.reset();
  app_.reset();
}

void WizardTest::SetKbr(const std::string& appPath, const std::string& busRoot) {
  // Empty values are not written, so a missing value can be told apart from a blank one.
  if (!appPath.empty()) SetString(kKbrKey, "AppPath", appPath);
  if (!busRoot.empty()) SetString(kKbrKey, "BusRoot", busRoot);
}

void WizardTest::SetQio(const std::string& root) { SetString(kQioKey, "ROOT", root); }

void WizardTest::AddPackageFile(const std::string& name, const std::string& content) {
  temp_->WriteFile("FWSetup/" + name, content);
}

TestableDlg& WizardTest::Open() {
  dlg_ = std::make_unique<TestableDlg>();
  EXPECT_TRUE(headless::CreateDialog(*dlg_));
  return *dlg_;
}

// Lists the names in root that start with the receipt prefix, in the order readdir gives; a folder
// that cannot be opened gives an empty list.
std::vector<std::string> WizardTest::ReceiptNames(const std::string& root) const {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(Host(root).c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      // rfind from position 0 matches only at the start, so this is a starts-with test.
      if (name.rfind("tolvane-receipt-", 0) == 0) names.push_back(name);
    }
    ::closedir(dir);
  }
  return names;
}
