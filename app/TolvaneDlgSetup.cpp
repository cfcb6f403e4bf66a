// The two user actions of the wizard: Setup installs every description and
// turns to the finish page; Finish (or Cancel) may start the update tool.
#include "app/TolvaneDlg.h"

#include "app/InstallReceipts.h"
#include "app/InstallLock.h"
#include "app/LaunchRules.h"
#include "app/LoadedPackage.h"
#include "install/JournalRecovery.h"
#include "install/SetupRun.h"
#include "kit/FileSystem.h"
#include "kit/TextHelpers.h"
#include "package/BifSection.h"
#include "package/BifSectionList.h"
#include "package/DescriptionCheck.h"
#include "res/resource.h"

void CTolvaneDlg::OnSetupClicked() {
  EnableDlgItem(IDC_BUTTON_SETUP, false);
  RunSetup();
  NextDlgCtl();
}

void CTolvaneDlg::RunSetup() {
  CWaitCursor wait;
  // An unattended install started meanwhile waits for this one; one that is
  // running is waited for. Should it outlast the wait, Setup goes on: the
  // user asked for it, and each copy is verified on its own.
  CNamedLock installLock;
  TakeInstallLock(installLock, kDefaultLockWaitSeconds);
  // Within one run a file's failure is final; a new run starts afresh.
  m_pSetupRun.reset();
  // An unattended install killed half-way is completed or undone first.
  TellRecovery(RecoverInterruptedRuns(GetInstallRoots()));
  if (m_nSectionCount > 0) {
    // A description file that could not be read safely was never loaded: its
    // own row shows that it was not installed.
    for (const std::string& bifFile : m_astrBifFiles) {
      if (const std::optional<DescriptionRefusal> refusal = CheckDescriptionFile(bifFile))
        ShowOutcome(SetupRun().RefuseDescriptionFile(bifFile, refusal->reason));
    }
    for (const CBifSection* pSection : *m_pSections) {
      InstallBifFile(pSection->GetBifFile(), pSection->GetCouplerType());
      InstallFile(pSection->GetFwFile());
      InstallFile(pSection->GetFwlFile());
      InstallFile(pSection->GetParamFile());
    }
    // Every row ended installed: each root gets the package's receipt.
    if (m_pSetupRun && InstalledWhole(m_pSetupRun->Verdicts(), m_astrBifFiles))
      RecordInstall(m_strPackageDir, m_astrBifFiles, DescriptionsOf(*m_pSections),
                    GetInstallRoots(), nullptr, m_pSetupRun->Replacer().VerifiedCopies());
  }
  ShowDlgItem(IDC_STATIC_HINT, false);
  ShowDlgItem(IDC_BUTTON_SETUP, false);
  ShowDlgItem(IDC_CHECK_LAUNCH, true);
  ShowDlgItem(IDC_STATIC_LAUNCH, true);
  SetItemTextFromId(*this, IDC_STATIC_LAUNCH, m_bKbrTool ? IDS_LAUNCH_KBR : IDS_LAUNCH_QIO);
  SetItemTextFromId(*this, kIdCancel, IDS_FINISH);
  m_bLaunchTool = 1;
  UpdateData(false);
}

void CTolvaneDlg::TellRecovery(const std::vector<ReplayLine>& lines) {
  constexpr std::size_t kShownLines = 12;
  if (lines.empty()) return;
  std::string text = "An earlier install was cut short; before this one, Tolvane finished it:\n";
  for (std::size_t i = 0; i < lines.size() && i < kShownLines; ++i) text += "\n" + lines[i].text;
  if (lines.size() > kShownLines)
    text += "\n(and " + std::to_string(lines.size() - kShownLines) + " more)";
  AfxMessageBox(text, kMbOk);
}

void CTolvaneDlg::OnCancel() {
  UpdateData(true);
  if (m_bLaunchTool != 0) {
    const LaunchChoice choice = ChooseUpdateTool(
        GetUpdateTools(), [](const std::string& path) { return FileExists(path.c_str()); });
    for (const unsigned messageId : choice.messageIds) AfxMessageBox(static_cast<int>(messageId));
    if (!choice.strLaunch.empty() && FileExists(choice.strLaunch.c_str()))
      ShellOpen(choice.strLaunch, ShowCommand::Hide);
  }
  CZelkDialog::OnCancel();
}
