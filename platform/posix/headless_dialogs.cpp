// The test side's control over dialogs and the backend's recorded state.
#include "platform/headless.h"

#include "platform/posix/cursors.h"
#include "platform/posix/dialog_backend.h"
#include "platform/posix/dispatch.h"
#include "platform/posix/headless_state.h"
#include "platform/posix/window_store.h"

namespace headless {

// Launched processes are waited for first. Then logs, settings (with the default special folders),
// the cursor and the registry go back to their starting state.
void Reset() {
  WaitLaunchedProcesses();
  headless_state::GetLogs() = headless_state::Logs{};
  headless_state::Settings fresh;  // 96 DPI among the rest
  fresh.specialFolders = headless_state::DefaultSpecialFolders();
  headless_state::GetSettings() = fresh;
  cursors::Current() = cursors::Arrow();
  ResetRegistry();
}

void SetModalDriver(ModalDriver driver) {
  headless_state::GetSettings().modalDriver = std::move(driver);
}

// The dialog is created with no parent.
bool CreateDialog(CDialog& dlg) { return DialogBackend::Create(dlg, nullptr); }

// DestroyWindow runs inside dispatch::Run, and its answer is returned.
bool Destroy(CDialog& dlg) {
  bool destroyed = false;
  dispatch::Run(&dlg, [&] { destroyed = dlg.DestroyWindow(); });
  return destroyed;
}

bool IsEnded(const CDialog& dlg) { return DialogBackend::IsEnded(dlg); }

int ModalResult(const CDialog& dlg) { return DialogBackend::Result(dlg); }

std::size_t LiveWindowCount() { return window_store::LiveCount(); }

}  // namespace headless
