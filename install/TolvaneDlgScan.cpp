// The package scan and the wizard's file list.
#include "app/TolvaneDlg.h"
#include "install/PackageScan.h"
#include "kit/TextHelpers.h"
#include "kit/mbstring.h"
#include "res/resource.h"

namespace {

constexpr int kFileColumnWidth = 240;
constexpr int kImageNone = 0;
constexpr int kImageWarning = 6;
constexpr int kBlankHintRows = 4;

}  // namespace

// Sets m_strPackageDir as a side effect before searching, so later code uses the folder this scan
// used. Returns FindFilePaths' count.
int CTolvaneDlg::FindBifFiles() {
  m_strPackageDir = GetPackageFolder();
  return FindFilePaths(FormatText("%s\\*.bif", m_strPackageDir.c_str()), m_astrBifFiles);
}

int CTolvaneDlg::FindPackageFiles(const std::string& strPattern) {
  return FindFileNames(strPattern, m_astrFileNames);
}

void CTolvaneDlg::FillFileList() {
  m_listFiles.InsertColumn(0, kFileColumnWidth);
  m_listFiles.SetBkColor(MakeRgb(255, 255, 255));
  m_listFiles.SetTextBkColor(MakeRgb(255, 255, 255));

  // Files are listed only when a tool exists and the package has sections. Otherwise the list
  // carries a hint and Setup is disabled.
  if (m_bToolFound && m_nSectionCount > 0) {
    int index = 0;
    for (const std::string& name : m_astrFileNames)
      m_listFiles.InsertItem(index++, name, kImageNone);
    return;
  }

  // Empty texts sort first, so the hint stands below four blank rows.
  for (int row = 0; row < kBlankHintRows; ++row) m_listFiles.InsertItem(row, "", kImageNone);
  // With a tool found, the hint says that the package's files are missing.
  const std::string hint = LoadStringText(m_bToolFound ? IDS_FILES_NOT_FOUND : IDS_NO_TOOL);
  m_listFiles.InsertItem(kBlankHintRows, hint, kImageWarning);
  EnableDlgItem(IDC_BUTTON_SETUP, false);
}
