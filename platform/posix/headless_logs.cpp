// The test side's view of what the program asked of the outside world.
#include "platform/headless.h"

#include "platform/posix/cursors.h"
#include "platform/posix/gdi_store.h"
#include "platform/posix/headless_state.h"

namespace headless {

// The reference is to the live log in headless_state, so a holder sees later message boxes and any
// ClearMessageBoxes.
const std::vector<MessageBoxRecord>& MessageBoxes() {
  return headless_state::GetLogs().messageBoxes;
}
void ClearMessageBoxes() { headless_state::GetLogs().messageBoxes.clear(); }

const std::vector<ShellOpenRecord>& ShellOpens() { return headless_state::GetLogs().shellOpens; }
void ClearShellOpens() { headless_state::GetLogs().shellOpens.clear(); }
// Only stores the flag, which starts false in a fresh Settings.
void SetLaunchProcesses(bool launch) { headless_state::GetSettings().launchProcesses = launch; }

const std::vector<ShellCopyRecord>& ShellCopies() { return headless_state::GetLogs().shellCopies; }

// Only stores the factor, which starts at 1.0 in Settings.
void SetSleepScale(double scale) { headless_state::GetSettings().sleepScale = scale; }
const std::vector<unsigned>& Sleeps() { return headless_state::GetLogs().sleeps; }

// Writes into the map that GetSettings seeds from DefaultSpecialFolders, so a call for a csidl
// already there replaces its path.
void SetSpecialFolder(int csidl, const std::string& path) {
  headless_state::GetSettings().specialFolders[csidl] = path;
}

// These counters are only read here; nothing in this file resets them.
int WaitCursorShows() { return headless_state::GetLogs().waitCursorShows; }
int WaitCursorHides() { return headless_state::GetLogs().waitCursorHides; }
CursorHandle CurrentCursor() { return cursors::Current(); }

const std::vector<std::string>& Journal() { return headless_state::GetLogs().journal; }
void ClearJournal() { headless_state::GetLogs().journal.clear(); }

// The cast narrows gdi_store's count to int.
int LiveBrushCount() { return static_cast<int>(gdi_store::LiveBrushes()); }
int LiveFontCount() { return static_cast<int>(gdi_store::LiveFonts()); }
const BrushObject* BrushRecord(BrushHandle brush) { return gdi_store::FindBrush(brush); }
const FontObject* FontRecord(FontHandle font) { return gdi_store::FindFont(font); }
const ImageListObject* ImageListRecord(ImageListHandle images) {
  return gdi_store::FindImageList(images);
}

}  // namespace headless
