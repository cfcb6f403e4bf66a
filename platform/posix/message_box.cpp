// AfxMessageBox on the headless backend: the box is recorded and answered
// with OK at once, as a user who reads it would.
#include "platform/app.h"
#include "platform/posix/headless_state.h"
#include "platform/resources.h"
#include "platform/window.h"

#include <string>

namespace {
constexpr unsigned kMbIconExclamation = 0x00000030;
}  // namespace

namespace {

int Record(headless::MessageBoxRecord box, const std::string& note) {
  if (const CWinApp* app = AfxGetApp()) box.caption = app->GetAppName();
  headless_state::Note(note);
  headless_state::GetLogs().messageBoxes.push_back(std::move(box));
  return kIdOk;
}

}  // namespace

int AfxMessageBox(int stringId) {
  headless::MessageBoxRecord box;
  box.stringId = stringId;
  if (stringId >= 0) LoadResString(static_cast<unsigned>(stringId), box.text);
  box.type = kMbOk | kMbIconExclamation;
  return Record(std::move(box), "MessageBox " + std::to_string(stringId));
}

int AfxMessageBox(const std::string& text, unsigned type) {
  headless::MessageBoxRecord box;
  box.stringId = -1;
  box.text = text;
  box.type = type;
  return Record(std::move(box), "MessageBox " + text);
}
