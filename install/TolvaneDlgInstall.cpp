// Installation of one description's files into every update tool's firmware
// tree, and the ticks in the file list.
#include "app/TolvaneDlg.h"
#include "install/FileInstaller.h"
#include "install/InstallRules.h"
#include "platform/files.h"

namespace {

constexpr int kImageFailed = 4;
constexpr int kImageInstalled = 5;
constexpr unsigned kTickPauseMs = 50;

}  // namespace

std::vector<std::string> CTolvaneDlg::GetInstallRoots() const {
  std::vector<std::string> roots;
  if (m_bKbrTool) roots.push_back(m_strKbrBusRoot);
  if (m_bQioTool) roots.push_back(m_strQioBusRoot);
  return roots;
}

bool CTolvaneDlg::CarryOut(const FileCopyPlan& plan) {
  // A file the package lacks has no row, so nothing shows; one that vanished
  // after the scan keeps its row, which then shows that it was not installed.
  if (plan.refusal != InstallRefusal::None) {
    MarkFile(plan.rowName.c_str(), kImageFailed);
    return false;
  }
  if (plan.destinations.empty()) return false;
  const bool bInstalled = AllSucceeded(CarryOutPlan(plan, m_copyMode));
  MarkFile(plan.rowName.c_str(), bInstalled ? kImageInstalled : kImageFailed);
  return bInstalled;
}

bool CTolvaneDlg::InstallBifFile(std::string strBifFile, std::string strCouplerType) {
  FileCopyPlan plan;
  if (!PlanInstallBifFile(m_strPackageDir, strBifFile, strCouplerType, GetInstallRoots(), plan))
    return false;
  return CarryOut(plan);
}

bool CTolvaneDlg::InstallFile(std::string strRelPath) {
  FileCopyPlan plan;
  if (!PlanInstallFile(m_strPackageDir, strRelPath, GetInstallRoots(), plan)) return false;
  return CarryOut(plan);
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
