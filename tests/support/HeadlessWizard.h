// A wizard on headless windows with its own TEMP, registry and tool folders.
#pragma once

#include "app/TolvaneDlg.h"
#include "platform/files.h"
#include "package/BifSection.h"
#include "package/BifSectionList.h"
#include "platform/app.h"
#include "platform/headless.h"
#include "platform/registry.h"

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Opens the dialog's fields to the tests.
class TestableDlg : public CTolvaneDlg {
 public:
  using CTolvaneDlg::InstallFile;
  using CTolvaneDlg::m_bKbrTool;
  using CTolvaneDlg::m_bLaunchTool;
  using CTolvaneDlg::m_bQioTool;
  using CTolvaneDlg::m_bToolFound;
  using CTolvaneDlg::m_copyMethod;
  using CTolvaneDlg::m_hIcon;
  using CTolvaneDlg::m_nFileCount;
  using CTolvaneDlg::m_nSectionCount;
  using CTolvaneDlg::m_pSetupRun;
  using CTolvaneDlg::m_stcTitle;
  using CTolvaneDlg::m_strKbrAppPath;
  using CTolvaneDlg::m_strKbrBusRoot;
  using CTolvaneDlg::m_strPackageDir;
  using CTolvaneDlg::m_strQioBusRoot;
  using CTolvaneDlg::m_strQioRoot;
};

class WizardTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Registry values of the two tools ("" leaves a value out).
  void SetKbr(const std::string& appPath, const std::string& busRoot = "");
  void SetQio(const std::string& root);
  // A file in the package folder %TEMP%\FWSetup.
  void AddPackageFile(const std::string& name, const std::string& content);
  // Starts the wizard (OnInitDialog) on headless windows.
  TestableDlg& Open();

  std::string Host(const std::string& relative) const { return temp_->HostPath(relative); }
  // The file names of the install receipts in root (relative to the test's
  // folder), in no particular order.
  std::vector<std::string> ReceiptNames(const std::string& root) const;
  std::string Win(const std::string& relative) const { return temp_->WinPath(relative); }

  std::unique_ptr<CWinApp> app_;      // a fresh one for every SetUp
  std::unique_ptr<TempFolder> temp_;  // a fresh one for every SetUp
  std::unique_ptr<ScopedEnv> tempVar_;
  std::unique_ptr<TestableDlg> dlg_;
};
