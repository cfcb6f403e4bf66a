// CDialog on real windows: the dialog is created modeless from its template
// and runs its own modal loop, so that the object sees every message and the
// loop can call the virtual DestroyWindow once at the end.
#include "platform/app.h"
#include "platform/window.h"

#include "platform/win32/binding.h"
#include "platform/win32/dialog_labels.h"
#include "platform/win32/dialog_layout.h"
#include "platform/win32/dialog_pictures.h"
#include "platform/win32/label_tabs.h"
#include "platform/win32/win32.h"

using win32::MessageFrame;
using win32::Native;

static_assert(kBnClicked == BN_CLICKED);
static_assert(static_cast<UINT>(kLvnItemChanging) == LVN_ITEMCHANGING);
static_assert(kScClose == SC_CLOSE);
static_assert(static_cast<int>(CtlColorKind::MsgBox) == CTLCOLOR_MSGBOX);
static_assert(static_cast<int>(CtlColorKind::Static) == CTLCOLOR_STATIC);
static_assert(WM_CTLCOLORSTATIC - WM_CTLCOLORMSGBOX == CTLCOLOR_STATIC);

class DialogBackend {
 public:
  static std::intptr_t RunModal(CDialog& dlg);
  static void End(CDialog& dlg, int result);
  static INT_PTR CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

 private:
  static HWND ModalOwner(const CDialog& dlg);
  static void RunLoop(const CDialog& dlg, HWND hwnd);
  static INT_PTR Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static INT_PTR DispatchToObject(CDialog& dlg, HWND hwnd, UINT message, WPARAM wParam,
                                  LPARAM lParam);
};

namespace {

// Messages whose result the dialog procedure returns itself; every other
// result goes through DWLP_MSGRESULT.
// The colour requests of the controls, WM_CTLCOLORMSGBOX to WM_CTLCOLORSTATIC
// (one number each, in the order of CtlColorKind: see above).
bool IsCtlColorMessage(UINT message) {
  return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

bool ReturnsResultDirectly(UINT message) {
  if (IsCtlColorMessage(message)) return true;
  switch (message) {
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
      return true;
    default:
      return false;
  }
}

// The control's colour request, answered by its own object. A control selects
// the font it was given (WM_SETFONT) after it has asked for its colours, so a
// font that the object selected is also given to the control: the text is
// then drawn in the object's font, as the object intends.
BrushHandle ReflectCtlColor(CWnd& control, HWND hwnd, HDC dc, UINT message) {
  const auto kind = static_cast<CtlColorKind>(message - WM_CTLCOLORMSGBOX);
  const HGDIOBJ fontBefore = ::GetCurrentObject(dc, OBJ_FONT);
  const BrushHandle brush = control.OnReflectedCtlColor(win32::ToOpaque<DcHandle>(dc), kind);
  const HGDIOBJ font = ::GetCurrentObject(dc, OBJ_FONT);
  if (brush != nullptr && font != fontBefore &&
      reinterpret_cast<HGDIOBJ>(::SendMessageA(hwnd, WM_GETFONT, 0, 0)) != font)
    ::SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return brush;
}

INT_PTR Handled(HWND hwnd, const MessageFrame& frame, bool handled, LRESULT result = 0) {
  if (!handled || frame.DefaultRequested()) return FALSE;  // DefDlgProc takes it
  ::SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, result);
  return TRUE;
}

}  // namespace

CDialog::CDialog(int templateId, CWnd* pParent)
    : m_nTemplateId(templateId), m_pParentWnd(pParent) {}

CDialog::~CDialog() {
  if (m_hWnd == nullptr) return;
  // The derived parts are gone: the window must not reach them any more.
  const HWND hwnd = Native(m_hWnd);
  ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
  DetachHandle();
  ::DestroyWindow(hwnd);
}

std::intptr_t CDialog::DoModal() { return DialogBackend::RunModal(*this); }

void CDialog::EndDialog(int result) { DialogBackend::End(*this, result); }

// The owner of a dialog without a parent is the application's main window,
// so that a dialog started from the main window is modal to it.
HWND DialogBackend::ModalOwner(const CDialog& dlg) {
  HWND owner = nullptr;
  if (dlg.m_pParentWnd != nullptr) {
    owner = Native(dlg.m_pParentWnd->GetSafeHwnd());
  } else if (CWinApp* app = AfxGetApp();
             app != nullptr && app->m_pMainWnd != &dlg && app->m_pMainWnd != nullptr) {
    owner = Native(app->m_pMainWnd->GetSafeHwnd());
  }
  if (owner == nullptr || ::IsWindow(owner) == FALSE) return nullptr;
  return ::GetAncestor(owner, GA_ROOT);  // a child window cannot own a popup
}

std::intptr_t DialogBackend::RunModal(CDialog& dlg) {
  if (dlg.m_hWnd != nullptr) return -1;  // this object already has a window
  dlg.m_nModalResult = -1;
  dlg.m_bEnded = false;

  const HWND owner = ModalOwner(dlg);
  const bool disabledOwner = owner != nullptr && ::IsWindowEnabled(owner) != FALSE;
  if (disabledOwner) ::EnableWindow(owner, FALSE);

  const HWND hwnd = win32::CreateLaidOutDialog(dlg.m_nTemplateId, owner, &DialogBackend::Proc,
                                               reinterpret_cast<LPARAM>(&dlg));
  if (hwnd != nullptr) {
    if (!dlg.m_bEnded && ::IsWindowVisible(hwnd) == FALSE) ::ShowWindow(hwnd, SW_SHOWNORMAL);
    RunLoop(dlg, hwnd);
  }

  // The owner comes back before the dialog goes, so that activation returns to it.
  if (disabledOwner) ::EnableWindow(owner, TRUE);
  if (owner != nullptr && hwnd != nullptr && ::GetActiveWindow() == hwnd) ::SetActiveWindow(owner);
  // Once, whatever happened: an override releases what the dialog holds.
  dlg.DestroyWindow();
  return hwnd != nullptr ? dlg.m_nModalResult : -1;
}

void DialogBackend::RunLoop(const CDialog& dlg, HWND hwnd) {
  MSG msg{};
  while (!dlg.m_bEnded && dlg.m_hWnd != nullptr) {
    const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
    if (got == -1) return;
    if (got == 0) {
      // WM_QUIT belongs to whoever runs the outer loop.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (::IsDialogMessageA(hwnd, &msg) == FALSE) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  }
}

void DialogBackend::End(CDialog& dlg, int result) {
  dlg.m_nModalResult = result;
  dlg.m_bEnded = true;
  // Hides the window and wakes the modal loop; the loop destroys it.
  if (dlg.m_hWnd != nullptr) ::EndDialog(Native(dlg.m_hWnd), result);
}

INT_PTR CALLBACK DialogBackend::Proc(HWND hwnd, UINT message, WPARAM wParam,
                                     LPARAM lParam) noexcept {
  return win32::NoThrow([&] { return Dispatch(hwnd, message, wParam, lParam); });
}

INT_PTR DialogBackend::Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* dlg = reinterpret_cast<CDialog*>(lParam);
    ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, lParam);
    dlg->AttachHandle(win32::ToOpaque<WindowHandle>(hwnd));
    // The pictures belong to the dialog as its template made it.
    win32::FitDialogPictures(hwnd, dlg->GetTemplateId());
    MessageFrame frame(dlg);
    const BOOL focusFirst = dlg->OnInitDialog() ? TRUE : FALSE;
    if (::IsWindow(hwnd) != FALSE) {  // the labels' texts are set now
      win32::SetLabelTabStops(hwnd, win32::GetDialogLayout().labelTabChars);
      win32::FitDialogLabels(hwnd);
    }
    return focusFirst;
  }
  if (message == WM_NCDESTROY) win32::ReleaseDialogPictures(hwnd);  // the controls are gone
  auto* dlg = reinterpret_cast<CDialog*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (dlg == nullptr) return FALSE;  // before WM_INITDIALOG, or after the object let go
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    dlg->DetachHandle();
    return FALSE;
  }
  return DispatchToObject(*dlg, hwnd, message, wParam, lParam);
}

INT_PTR DialogBackend::DispatchToObject(CDialog& dlg, HWND hwnd, UINT message, WPARAM wParam,
                                        LPARAM lParam) {
  MessageFrame frame(&dlg);
  switch (message) {
    case WM_COMMAND:
      return Handled(hwnd, frame, dlg.OnCommand(LOWORD(wParam), HIWORD(wParam)));
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      std::intptr_t result = 0;
      const bool handled =
          dlg.OnNotify(static_cast<int>(header->idFrom), static_cast<int>(header->code), result);
      return Handled(hwnd, frame, handled, result);
    }
    case WM_SYSCOMMAND:
      dlg.OnSysCommand(static_cast<unsigned>(wParam), lParam);
      return Handled(hwnd, frame, true);
    case WM_PAINT:
      dlg.OnPaint();
      return Handled(hwnd, frame, true);
    case WM_QUERYDRAGICON: {
      const IconHandle icon = dlg.OnQueryDragIcon();
      if (icon == nullptr || frame.DefaultRequested()) return FALSE;
      return reinterpret_cast<INT_PTR>(Native(icon));
    }
    default:
      break;
  }
  if (IsCtlColorMessage(message)) {
    // Reflected to the control's object, which owns its colours.
    CWnd* control = CWnd::FromHandlePermanent(win32::ToOpaque<WindowHandle>(lParam));
    if (control != nullptr && control != &dlg) {
      const BrushHandle brush = ReflectCtlColor(*control, reinterpret_cast<HWND>(lParam),
                                                reinterpret_cast<HDC>(wParam), message);
      if (brush != nullptr) return reinterpret_cast<INT_PTR>(Native(brush));
    }
  }
  std::intptr_t result = 0;
  const bool handled = dlg.OnMessage(message, wParam, lParam, result);
  if (!handled || frame.DefaultRequested()) return FALSE;
  if (ReturnsResultDirectly(message)) return result;
  ::SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, result);
  return TRUE;
}
