// The wizard's description loader: every section of every description file
// into the dialog's list.
#include "app/TolvaneDlg.h"
#include "package/BifSectionList.h"
#include "package/SectionLoader.h"

int CTolvaneDlg::ReadSectionNames(const std::string& strBifFile) {
  return ::ReadSectionNames(strBifFile, m_astrSectionNames);
}

int CTolvaneDlg::LoadBifSections(int nBifFileCount) {
  return ::LoadBifSections(m_astrBifFiles, nBifFileCount, m_astrSectionNames, *m_pSections);
}
