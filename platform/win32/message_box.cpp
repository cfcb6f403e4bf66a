// AfxMessageBox: the string's text, the application's name as caption.
#include "platform/app.h"
#include "platform/resources.h"
#include "platform/window.h"

#include "platform/win32/win32.h"

static_assert(kMbOk == MB_OK);
static_assert(kMbIconError == MB_ICONERROR);
static_assert(kMbIconInformation == MB_ICONINFORMATION);

int AfxMessageBox(const std::string& text, unsigned type) {
  const CWinApp* app = AfxGetApp();
  const std::string caption = app != nullptr ? app->GetAppName() : std::string();
  // Owned by this thread's active window, so that it is modal to the wizard.
  return ::MessageBoxA(::GetActiveWindow(), text.c_str(), caption.c_str(), type);
}

int AfxMessageBox(int stringId) {
  std::string text;
  LoadResString(static_cast<unsigned>(stringId), text);
  return AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
