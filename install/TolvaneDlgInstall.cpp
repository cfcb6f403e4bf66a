// Installation of one description's files into every update tool's firmware
// tree, and the ticks in the file list.
#include "app/TolvaneDlg.h"
#include "install/SetupRun.h"
#include "kit/TextHelpers.h"
#include "kit/mbstring.h"
#include "platform/files.h"
#include "res/resource.h"

namespace {

constexpr int kImageFailed = 4;
constexpr int kImageInstalled = 5;
constexpr unsigned kTickPauseMs = 50;

}  // namespace

std::vector<std::string> CTolvaneDlg::GetInstallRoots() const { return GetUpdateTools().Roots(); }

CSetupRun& CTolvaneDlg::SetupRun() {
  if (!m_pSetupRun)
    m_pSetupRun = std::make_unique<CSetupRun>(m_strPackageDir, GetInstallRoots(), m_copyMethod);
  return *m_pSetupRun;
}

bool CTolvaneDlg::ShowOutcome(const std::optional<StepOutcome>& outcome) {
  // Without a tool nothing was to be copied, and nothing is marked.
  if (!outcome || m_pSetupRun->Roots().empty()) return false;
  // A row shows the worst that happened to its file in this run: a failure or
  // refusal stays, whatever later copies of the same file do. A file the
  // package lacks has no row, so nothing shows; one that vanished after the
  // scan keeps its row, which then shows that it was not installed.
  const std::string& name = outcome->step.plan.rowName;
  TellCopyFailures(*outcome);
  const FileVerdict* verdict = m_pSetupRun->Verdict(name);
  if (verdict != nullptr && verdict->result == CopyResult::Installed)
    MarkFileInstalled(name.c_str());
  else
    MarkFile(name.c_str(), kImageFailed);
  return outcome->result == CopyResult::Installed;
}

void CTolvaneDlg::TellCopyFailures(const StepOutcome& outcome) {
  // The shell tells of the failures of its own copy; a copy that failed before
  // or after it (a file in the way of a folder, a copy that does not match its
  // source) is told here, in one box for the file.
  if (m_copyMethod != CopyMethod::Shell) return;
  std::string reasons;
  for (const RootCopy& copy : outcome.copies) {
    if (copy.result != CopyResult::Failed || copy.shellFailed) continue;
    if (!reasons.empty()) reasons += "\n";
    reasons += copy.destination + ": " + copy.reason;
  }
  if (reasons.empty()) return;
  const std::string text = FormatText(LoadStringText(IDS_COPY_FAILED).c_str(),
                                      outcome.step.plan.rowName.c_str(), reasons.c_str());
  AfxMessageBox(text, kMbOk | kMbIconError);
}

bool CTolvaneDlg::InstallBifFile(std::string strBifFile, std::string strCouplerType) {
  return ShowOutcome(SetupRun().InstallBifFile(strBifFile, strCouplerType));
}

bool CTolvaneDlg::InstallFile(std::string strRelPath) {
  return ShowOutcome(SetupRun().InstallFile(strRelPath));
}

void CTolvaneDlg::MarkFileInstalled(const char* pszName) { MarkFile(pszName, kImageInstalled); }

void CTolvaneDlg::MarkFile(const char* pszName, int nImage) {
  const int index = m_listFiles.FindItem(pszName);
  if (index < 0) return;
  m_listFiles.SetRedraw(false);
  m_listFiles.DeleteItem(index);
  m_listFiles.InsertItem(index, pszName, nImage);
  m_listFiles.Update(index);
  m_listFiles.SetRedraw(true);
  // Setup runs inside the click: paint now, so the tick shows while it runs.
  m_listFiles.RedrawNow();
  SleepMilliseconds(kTickPauseMs);
}
