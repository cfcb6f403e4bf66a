/*
 * Gives the kit's dialogs enable and show helpers for items by id, and answers kWmZelkPrivate with
 * 0 before the platform dialog sees it.
 */
#include "kit/ZelkDialog.h"

CZelkDialog::CZelkDialog(int templateId, CWnd* pParent) : CDialog(templateId, pParent) {}

CZelkDialog::~CZelkDialog() = default;

void CZelkDialog::EnableDlgItem(int id, bool bEnable) {
  // The item is tested in the if, so an id the dialog lacks does nothing.
  if (CWindow item = GetDlgItem(id)) item.EnableWindow(bEnable);
}

void CZelkDialog::ShowDlgItem(int id, bool bShow) {
  if (CWindow item = GetDlgItem(id)) item.ShowWindow(bShow ? ShowCommand::Show : ShowCommand::Hide);
}

bool CZelkDialog::OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                            std::intptr_t& result) {
  if (message == kWmZelkPrivate) {
    // Handled here, so CDialog never gets this message.
    result = 0;
    return true;
  }
  return CDialog::OnMessage(message, wParam, lParam, result);
}
