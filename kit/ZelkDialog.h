// The kit's base dialog: item shortcuts by number and the answer to the
// maker's private message.
#pragma once

#include "platform/window.h"

// WM_USER + 100, answered with 0 by every dialog of the kit.
constexpr unsigned kWmZelkPrivate = kWmUser + 100;

class CZelkDialog : public CDialog {
 public:
  CZelkDialog(int templateId, CWnd* pParent);
  ~CZelkDialog() override;

  // Items the dialog lacks are ignored.
  void EnableDlgItem(int id, bool bEnable);
  void ShowDlgItem(int id, bool bShow);

  bool OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                 std::intptr_t& result) override;
};
