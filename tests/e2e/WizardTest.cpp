/*
 * Implements the steps shared by the end-to-end tests. StartWizard creates the process and a
 * WizardDriver over it; every later step uses both, so it must succeed first. RunSetup and
 * CloseAndWait drive the wizard through the driver's bounded waits, which answer any other dialog
 * and append it to `seen` in order. TearDown ends a process still running and prints each
 * collected dialog.
 */
#include "tests/e2e/WizardTest.h"

#include "res/resource.h"

#include <algorithm>
#include <iostream>

void WizardTest::StartWizard(const std::vector<EnvSetting>& environment) {
  std::string error;
  process = TolvaneProcess::Start(DriverFolder() + "\\Tolvane.exe", environment, error);
  ASSERT_TRUE(process) << error;
  // The driver keeps a reference to *process; `wizard` is declared after `process`, so it is
  // destroyed first and the reference never dangles.
  wizard = std::make_unique<WizardDriver>(*process);
  ASSERT_TRUE(wizard->WaitForWizard(kStartTimeoutMs))
      << "the wizard window did not appear (process "
      << (process->HasExited() ? "ended" : "still running") << ")";
}

void WizardTest::RunSetup() {
  ASSERT_TRUE(wizard->ItemEnabled(IDC_BUTTON_SETUP)) << "Setup is disabled";
  wizard->Click(IDC_BUTTON_SETUP);
  const bool finished = wizard->WaitUntil(
      [this] {
        // The finish page is recognised by the launch box being shown and ticked while Setup is
        // hidden; an ended process also stops the wait, so the next assertion reports the exit
        // instead of a timeout.
        return process->HasExited() ||
               (wizard->ItemVisible(IDC_CHECK_LAUNCH) && !wizard->ItemVisible(IDC_BUTTON_SETUP) &&
                wizard->ItemCheck(IDC_CHECK_LAUNCH) == BST_CHECKED);
      },
      kActionTimeoutMs, seen);
  ASSERT_TRUE(finished) << "the finish page did not come";
  ASSERT_FALSE(process->HasExited()) << "Tolvane.exe ended during Setup";
  // Lets every message already posted be handled before the test reads the finish page.
  ASSERT_TRUE(wizard->Settle());
}

void WizardTest::CloseAndWait(const std::function<void()>& close) {
  close();
  ASSERT_TRUE(wizard->WaitForExit(kExitTimeoutMs, seen)) << "Tolvane.exe did not end";
}

std::vector<std::string> WizardTest::SeenTexts() const {
  std::vector<std::string> texts;
  for (const DialogContent& content : seen) texts.push_back(content.text);
  return texts;
}

std::vector<Launch> WizardTest::WaitForLaunches(std::size_t expected) const {
  // A started tool needs a moment to come up under the emulator. The installer
  // starts its tool before it ends, so when none is expected a short look for
  // a stray one is enough.
  const ULONGLONG deadline = GetTickCount64() + (expected > 0 ? kActionTimeoutMs : 1500);
  std::vector<Launch> launches = scenario.Launches();
  // With expected 0, the limit is 1: the loop keeps looking for 1500 ms, so a stray launch is
  // still caught.
  while (launches.size() < std::max<std::size_t>(expected, 1) && GetTickCount64() < deadline) {
    Sleep(50);
    launches = scenario.Launches();
  }
  if (expected > 0) {
    Sleep(300);  // a second, unexpected launch would show by now
    launches = scenario.Launches();
  }
  return launches;
}

void WizardTest::TearDown() {
  if (!process) return;
  if (!process->HasExited()) {
    ADD_FAILURE() << "Tolvane.exe was still running at the end of the test";
    std::vector<DialogContent> late;
    if (wizard && wizard->IsOpen()) {
      // Dialogs met while cancelling go into `late`, not `seen`, so they are not printed; after 5
      // s plus 1 s the process is killed.
      wizard->Click(IDCANCEL);
      wizard->WaitForExit(5000, late);
    }
    if (!process->WaitForExit(1000)) process->Kill();
  }
  for (const DialogContent& content : seen)
    std::cout << "  dialog seen: " << Describe(content) << "\n";
}

std::vector<std::pair<std::string, int>> RowsAndImages(const std::vector<ListRow>& rows) {
  std::vector<std::pair<std::string, int>> result;
  for (const ListRow& row : rows) result.emplace_back(row.text, row.image);
  return result;
}
