#include "platform/win32/binding.h"

namespace win32 {
namespace {

constexpr const char* kObjectProp = "Tolvane.CWnd";
constexpr const char* kPreviousProcProp = "Tolvane.PreviousProc";

// Handlers run on the thread that owns their windows; each thread has its own
// chain of messages in progress.
thread_local MessageFrame* t_pInnermost = nullptr;

}  // namespace

void BindObject(HWND hwnd, CWnd* wnd) { ::SetPropA(hwnd, kObjectProp, wnd); }

void UnbindObject(HWND hwnd, const CWnd* wnd) {
  if (::GetPropA(hwnd, kObjectProp) == wnd) ::RemovePropA(hwnd, kObjectProp);
}

CWnd* BoundObject(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  // A window of another process may carry a property of the same name; its
  // value is no pointer of ours.
  DWORD process = 0;
  if (::GetWindowThreadProcessId(hwnd, &process) == 0 || process != ::GetCurrentProcessId())
    return nullptr;
  return static_cast<CWnd*>(::GetPropA(hwnd, kObjectProp));
}

void SetPreviousProc(HWND hwnd, WNDPROC proc) {
  ::SetPropA(hwnd, kPreviousProcProp, reinterpret_cast<HANDLE>(proc));
}

WNDPROC PreviousProc(HWND hwnd) {
  return reinterpret_cast<WNDPROC>(::GetPropA(hwnd, kPreviousProcProp));
}

void ForgetPreviousProc(HWND hwnd) { ::RemovePropA(hwnd, kPreviousProcProp); }

MessageFrame::MessageFrame(const CWnd* wnd) : m_pWnd(wnd), m_pOuter(t_pInnermost) {
  t_pInnermost = this;
}

MessageFrame::~MessageFrame() { t_pInnermost = m_pOuter; }

bool MessageFrame::RequestDefault(const CWnd* wnd) {
  for (MessageFrame* frame = t_pInnermost; frame != nullptr; frame = frame->m_pOuter) {
    if (frame->m_pWnd == wnd) {
      frame->m_bDefault = true;
      return true;
    }
  }
  return false;
}

}  // namespace win32
