// How the backend ties window objects to windows, and the message that a
// handler is running inside (for CWnd::Default).
#pragma once

#include "platform/win32/win32.h"

class CWnd;

namespace win32 {

// The object bound to a window lives in a window property; the subclassed
// control's previous procedure in another.
void BindObject(HWND hwnd, CWnd* wnd);
void UnbindObject(HWND hwnd, const CWnd* wnd);
CWnd* BoundObject(HWND hwnd);

void SetPreviousProc(HWND hwnd, WNDPROC proc);
WNDPROC PreviousProc(HWND hwnd);
void ForgetPreviousProc(HWND hwnd);

// One message being handled by one object. Frames nest when a handler sends
// messages of its own; Default() marks the innermost frame of its object, and
// the procedure that opened the frame gives the default handling afterwards.
class MessageFrame {
 public:
  explicit MessageFrame(const CWnd* wnd);
  ~MessageFrame();
  MessageFrame(const MessageFrame&) = delete;
  MessageFrame& operator=(const MessageFrame&) = delete;

  bool DefaultRequested() const { return m_bDefault; }
  // False when the object handles no message right now.
  static bool RequestDefault(const CWnd* wnd);

 private:
  const CWnd* m_pWnd;
  bool m_bDefault = false;
  MessageFrame* m_pOuter;
};

}  // namespace win32
