/*
 * Runs a CDialog's modal life on headless windows. RunModal disables an enabled owner, Create
 * builds the window from the template and runs OnInitDialog, and the configured driver then acts
 * on the dialog. A dialog the driver leaves open is ended with kIdCancel. End only records the
 * result and hides the window; the virtual DestroyWindow is called once, at the end of RunModal.
 * Handlers run inside dispatch::Run, so their requests for default handling are seen.
 */
#include "platform/posix/dialog_backend.h"

#include "platform/app.h"
#include "platform/posix/dialog_focus.h"
#include "platform/posix/dialog_template.h"
#include "platform/posix/dispatch.h"
#include "platform/posix/headless_state.h"
#include "platform/posix/window_store.h"

#include <string>

namespace {

// The owner of a modal dialog: its parent, else the application's main
// window (when that is another, live window).
WindowObject* ModalOwner(const CDialog& dlg, CWnd* pParent) {
  WindowHandle owner = pParent != nullptr ? pParent->GetSafeHwnd() : nullptr;
  if (owner == nullptr) {
    if (const CWinApp* app = AfxGetApp()) {
      // A dialog that is itself the main window gets no owner from it.
      if (app->m_pMainWnd != nullptr && app->m_pMainWnd != &dlg)
        owner = app->m_pMainWnd->GetSafeHwnd();
    }
  }
  return window_store::Find(owner);
}

void CallDriver(CDialog& dlg) {
  // A copy: the driver may replace itself while it runs.
  const headless::ModalDriver driver = headless_state::GetSettings().modalDriver;
  // With no driver set, the dialog stays open here and is cancelled just below.
  if (driver) dispatch::Run(&dlg, [&] { driver(dlg); });
}

}  // namespace

CDialog::CDialog(int templateId, CWnd* pParent)
    : m_nTemplateId(templateId), m_pParentWnd(pParent) {}

// A window still alive is destroyed without handlers: the object is going.
CDialog::~CDialog() {
  if (WindowObject* window = window_store::Find(m_hWnd)) window_store::Destroy(window);
}

std::intptr_t CDialog::DoModal() { return DialogBackend::RunModal(*this); }

void CDialog::EndDialog(int result) { DialogBackend::End(*this, result); }

bool DialogBackend::Create(CDialog& dlg, WindowHandle owner) {
  if (window_store::Find(dlg.GetSafeHwnd()) != nullptr) return false;  // one window at a time
  // The flag and result are reset so that a CDialog object used again starts unended.
  dlg.m_bEnded = false;
  dlg.m_nModalResult = -1;
  WindowObject* window = dialog_template::Build(dlg.m_nTemplateId);
  if (window == nullptr) return false;
  window->owner = window_store::Find(owner);
  dlg.AttachHandle(window);
  headless_state::Note("DialogOpen " + std::to_string(dlg.m_nTemplateId));
  bool focusFirst = false;
  dispatch::Run(&dlg, [&] { focusFirst = dlg.OnInitDialog(); });
  window = window_store::Find(window);
  if (window == nullptr) return false;  // destroyed while initialising
  // A dialog ended inside OnInitDialog never becomes visible and takes no focus.
  if (!dlg.m_bEnded) {
    window->style |= wstyle::kVisible;
    if (focusFirst) dialog_focus::MoveToNext(window);
  }
  return true;
}

std::intptr_t DialogBackend::RunModal(CDialog& dlg) {
  WindowObject* owner = ModalOwner(dlg, dlg.m_pParentWnd);
  bool enableOwner = false;
  // Only an owner that was enabled is disabled, so that an owner that was already disabled is not
  // enabled again afterwards.
  if (owner != nullptr && owner->IsEnabledStyle()) {
    owner->style |= wstyle::kDisabled;
    enableOwner = true;
  }
  const bool created = Create(dlg, owner);
  if (created && !dlg.m_bEnded) CallDriver(dlg);
  if (created && !dlg.m_bEnded && window_store::Find(dlg.GetSafeHwnd()) != nullptr)
    End(dlg, kIdCancel);
  if (WindowObject* window = window_store::Find(dlg.GetSafeHwnd()))
    window->style &= ~wstyle::kVisible;
  // The owner may have been destroyed while the dialog ran.
  if (enableOwner && window_store::Find(owner) != nullptr) owner->style &= ~wstyle::kDisabled;
  // This runs even when Create failed, so DestroyWindow is always called once per RunModal.
  dispatch::Run(&dlg, [&] { dlg.DestroyWindow(); });
  return created ? dlg.m_nModalResult : -1;
}

void DialogBackend::End(CDialog& dlg, int result) {
  // Only the first End is noted. Later calls still overwrite the result, so the last one wins.
  const bool first = !dlg.m_bEnded;
  dlg.m_nModalResult = result;
  dlg.m_bEnded = true;
  // The platform hides an ended dialog at once; it is destroyed later.
  if (WindowObject* window = window_store::Find(dlg.GetSafeHwnd()))
    window->style &= ~wstyle::kVisible;
  if (first)
    headless_state::Note("DialogEnd " + std::to_string(dlg.m_nTemplateId) + " " +
                         std::to_string(result));
}
