// Window behaviour of the wizard outside its flow: the about command, painting
// while minimised, the drag icon, the file list's veto and the release of the
// descriptions.
#include "app/AboutDlg.h"
#include "app/TolvaneDlg.h"
#include "package/BifSectionList.h"
#include "res/resource.h"

void CTolvaneDlg::OnSysCommand(unsigned nID, std::intptr_t lParam) {
  if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
    CAboutDlg dlgAbout(IDS_APP_TITLE);
    dlgAbout.DoModal();
    return;
  }
  CZelkDialog::OnSysCommand(nID, lParam);
}

void CTolvaneDlg::OnPaint() {
  if (!IsIconic()) {
    CZelkDialog::OnPaint();
    return;
  }
  CPaintDC dc(*this);
  SendIconEraseBkgnd(dc.GetSafeHdc());
  const int cxIcon = GetSystemIconWidth();
  const int cyIcon = GetSystemIconHeight();
  const CRect rect = GetClientRect();
  const int x = (rect.Width() - cxIcon + 1) / 2;
  const int y = (rect.Height() - cyIcon + 1) / 2;
  DcDrawIcon(dc.GetSafeHdc(), x, y, m_hIcon);
}

IconHandle CTolvaneDlg::OnQueryDragIcon() { return m_hIcon; }

// Rows change only by being removed and inserted again; the user changes none.
void CTolvaneDlg::OnFileListItemChanging(std::intptr_t* pResult) { *pResult = 1; }

bool CTolvaneDlg::DestroyWindow() {
  // The descriptions go with the window; a dialog that never ran lets its
  // list go when it is destroyed itself.
  if (m_pSections) DeleteAllSections(*m_pSections);
  return CZelkDialog::DestroyWindow();
}
