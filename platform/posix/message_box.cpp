// AfxMessageBox on the headless backend: the box is recorded and answered
// with OK at once, as a user who reads it would.
#include "platform/app.h"
#include "platform/posix/headless_state.h"
#include "platform/resources.h"
#include "platform/window.h"

#include <string>

namespace {
constexpr unsigned kMbOk = 0x00000000;
constexpr unsigned kMbIconExclamation = 0x00000030;
}  // namespace

int AfxMessageBox(int stringId) {
  headless::MessageBoxRecord box;
  box.stringId = stringId;
  if (stringId >= 0) LoadResString(static_cast<unsigned>(stringId), box.text);
  if (const CWinApp* app = AfxGetApp()) box.caption = app->GetAppName();
  box.type = kMbOk | kMbIconExclamation;
  headless_state::GetLogs().messageBoxes.push_back(box);
  headless_state::Note("MessageBox " + std::to_string(stringId));
  return kIdOk;
}
