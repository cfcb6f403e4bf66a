// The modal life of a CDialog on headless windows: creation from the
// template, OnInitDialog, the modal driver, EndDialog and the one call of the
// virtual DestroyWindow. CDialog names this class its friend.
#pragma once

#include "platform/window.h"

#include <cstdint>

class DialogBackend {
 public:
  // Creates the dialog's window from its template and initialises it; false
  // when the template is missing. owner (may be null) is the owner window.
  static bool Create(CDialog& dlg, WindowHandle owner);
  static std::intptr_t RunModal(CDialog& dlg);
  static void End(CDialog& dlg, int result);
  static bool IsEnded(const CDialog& dlg) { return dlg.m_bEnded; }
  static int Result(const CDialog& dlg) { return dlg.m_nModalResult; }
};
