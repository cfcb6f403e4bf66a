/*
 * With command-line arguments, the command runs and its code becomes the exit code; without
 * arguments, the wizard runs modally.
 */
#include "app/TolvaneApp.h"

#include "app/CommandLine.h"
#include "app/TolvaneDlg.h"
#include "res/resource.h"

CTolvaneApp::CTolvaneApp() : CWinApp(nullptr) {}

bool CTolvaneApp::InitInstance() {
  if (!GetArgs().empty()) {
    SetExitCode(RunCommandLine(GetArgs()));
    return false;
  }
  SetRegistryKey(IDS_COMPANY);
  CTolvaneDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  m_pMainWnd = nullptr;
  return false;
}
