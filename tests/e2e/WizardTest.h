// The fixture of every end-to-end test: a scenario, the installer started in
// it, and the guarantee that the installer is gone when the test ends.
#pragma once

#include "tests/e2e/Scenario.h"
#include "tests/e2e/TolvaneProcess.h"
#include "tests/e2e/WizardDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Limits of the waits; generous for a loaded machine, yet no test can hang.
constexpr DWORD kStartTimeoutMs = 30000;
constexpr DWORD kActionTimeoutMs = 15000;
constexpr DWORD kExitTimeoutMs = 15000;

class WizardTest : public ::testing::Test {
 protected:
  // Starts Tolvane.exe in the scenario and waits for its wizard. Use with
  // ASSERT_NO_FATAL_FAILURE.
  void StartWizard(const std::vector<EnvSetting>& environment);
  void StartWizard() { StartWizard(scenario.Environment()); }

  // Presses Setup and waits for the finish page; dialogs met on the way are
  // answered and collected in `seen`.
  void RunSetup();
  // Ends the wizard by `close` and waits for the process to end; returns the
  // dialogs met on the way, in order.
  void CloseAndWait(const std::function<void()>& close);
  void PressFinish() {
    CloseAndWait([this] { wizard->Click(IDCANCEL); });
  }

  // The texts of the dialogs met so far, for comparisons.
  std::vector<std::string> SeenTexts() const;
  // Waits briefly for launches to be recorded; `expected` is how many should come.
  std::vector<Launch> WaitForLaunches(std::size_t expected) const;

  void TearDown() override;

  Scenario scenario;
  std::unique_ptr<TolvaneProcess> process;
  std::unique_ptr<WizardDriver> wizard;
  std::vector<DialogContent> seen;
};

// The texts of the file list's rows and their images, for comparisons.
std::vector<std::pair<std::string, int>> RowsAndImages(const std::vector<ListRow>& rows);

// Names parameterised cases by the `name` field of their table row.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
  return param.param.name;
}
