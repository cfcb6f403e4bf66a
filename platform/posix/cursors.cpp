// Icons and cursors from the executable's resources, the wait cursor and
// SetCursor. A resource's handle is shared and lives as long as the process,
// as the platform's LoadIcon/LoadCursor handles do.
#include "platform/posix/cursors.h"

#include "platform/display.h"
#include "platform/posix/headless_state.h"
#include "platform/posix/resource_data.h"
#include "platform/window.h"

#include <map>
#include <memory>
#include <vector>

namespace cursors {

CursorHandle Arrow() {
  static CursorObject arrow{0, "arrow"};
  return &arrow;
}

CursorHandle Wait() {
  static CursorObject wait{0, "wait"};
  return &wait;
}

CursorHandle& Current() {
  static CursorHandle current = Arrow();
  return current;
}

}  // namespace cursors

namespace {

constexpr unsigned kRtGroupCursor = 12;
constexpr int kCursorSize = 32;  // SM_CXCURSOR at 96 DPI
constexpr unsigned kRtGroupIcon = 14;

bool HasResource(unsigned type, int id) {
  if (id < 0) return false;
  std::vector<std::uint8_t> data;
  return resdata::FindResource(type, static_cast<unsigned>(id), data);
}

template <class Object>
Object* Shared(int id) {
  static std::map<int, std::unique_ptr<Object>> loaded;
  std::unique_ptr<Object>& slot = loaded[id];
  if (!slot) slot = std::make_unique<Object>();
  return slot.get();
}

}  // namespace

IconHandle LoadIconResource(int id) {
  if (!HasResource(kRtGroupIcon, id)) return nullptr;
  IconObject* icon = Shared<IconObject>(id);
  icon->resourceId = id;
  return icon;
}

// The platform loads a cursor at its cursor size, 32 pixels at 96 DPI and
// grown with the DPI (cursors are not laid out in dialogs), from the
// cursor's image of that size.
CursorHandle LoadCursorResource(int id) {
  if (!HasResource(kRtGroupCursor, id)) return nullptr;
  CursorObject* cursor = Shared<CursorObject>(id);
  cursor->resourceId = id;
  cursor->name = "resource";
  cursor->size = MulDivRounded(kCursorSize, GetDisplayDpi(), kDefaultDpi);
  return cursor;
}

void SetCursor(CursorHandle cursor) { cursors::Current() = cursor; }

CWaitCursor::CWaitCursor() : m_hPrevious(cursors::Current()) {
  cursors::Current() = cursors::Wait();
  ++headless_state::GetLogs().waitCursorShows;
  headless_state::Note("WaitCursor on");
}

CWaitCursor::~CWaitCursor() {
  cursors::Current() = m_hPrevious;
  ++headless_state::GetLogs().waitCursorHides;
  headless_state::Note("WaitCursor off");
}
