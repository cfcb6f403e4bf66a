// AfxMessageBox: the string's text, the application's name as caption.
#include "platform/app.h"
#include "platform/resources.h"
#include "platform/window.h"

#include "platform/win32/win32.h"

int AfxMessageBox(int stringId) {
  std::string text;
  LoadResString(static_cast<unsigned>(stringId), text);
  const CWinApp* app = AfxGetApp();
  const std::string caption = app != nullptr ? app->GetAppName() : std::string();
  // Owned by this thread's active window, so that it is modal to the wizard.
  return ::MessageBoxA(::GetActiveWindow(), text.c_str(), caption.c_str(),
                       MB_OK | MB_ICONEXCLAMATION);
}
