// The parts of CDialog and data exchange that are the same on every backend.
#include "platform/window.h"

// With saveAndValidate true the controls are read into the members; with false the members are
// written into the controls.
bool CDialog::UpdateData(bool saveAndValidate) {
  CDataExchange dx(*this, saveAndValidate);
  DoDataExchange(&dx);
  return true;
}

// Fills the controls from the members before the dialog is shown.
bool CDialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
  // The dialog ends with kIdOk only after the controls have been read back into the members.
  if (UpdateData(true)) EndDialog(kIdOk);
}

void CDialog::OnCancel() { EndDialog(kIdCancel); }

bool CDialog::OnCommand(int id, int notifyCode) {
  // Only button clicks are handled here; every other notification returns false so that the caller
  // can pass it on.
  if (notifyCode != kBnClicked) return false;
  if (id == kIdOk) {
    OnOK();
    return true;
  }
  if (id == kIdCancel) {
    OnCancel();
    return true;
  }
  return false;
}

bool CDialog::OnNotify(int, int, std::intptr_t&) { return false; }

void CDialog::OnSysCommand(unsigned, std::intptr_t) { Default(); }

void CDialog::OnPaint() { Default(); }

IconHandle CDialog::OnQueryDragIcon() { return nullptr; }

bool CDialog::OnMessage(unsigned, std::uintptr_t, std::intptr_t, std::intptr_t&) { return false; }

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
  // A control already attached to a window is left as it is, so repeated exchanges subclass it
  // only once.
  if (control.GetSafeHwnd() == nullptr) control.SubclassDlgItem(id, pDX->m_dlg);
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
  CWindow item = pDX->m_dlg.GetDlgItem(id);
  if (pDX->m_bSaveAndValidate)
    value = item.GetCheck();
  else
    item.SetCheck(value);
}

void DDX_Text(CDataExchange* pDX, int id, std::string& value) {
  CWindow item = pDX->m_dlg.GetDlgItem(id);
  if (pDX->m_bSaveAndValidate)
    value = item.GetWindowText();
  else
    item.SetWindowText(value);
}
