// Icons and cursors of the executable, the hourglass, the current cursor.
#include "platform/window.h"

#include "platform/win32/win32.h"

CWaitCursor::CWaitCursor() {
  m_hPrevious = win32::ToOpaque<CursorHandle>(::SetCursor(::LoadCursorA(nullptr, IDC_WAIT)));
}

CWaitCursor::~CWaitCursor() { ::SetCursor(win32::Native(m_hPrevious)); }

IconHandle LoadIconResource(int id) {
  return win32::ToOpaque<IconHandle>(::LoadIconA(win32::ResourceModule(), win32::ResourceName(id)));
}

// A cursor resource holds the cursor in several sizes; LoadCursorA takes the
// one of the system's cursor size (SM_CXCURSOR, which grows with the display
// scale: 48 pixels at 150 %), and stretches the nearest only when none fits.
CursorHandle LoadCursorResource(int id) {
  return win32::ToOpaque<CursorHandle>(
      ::LoadCursorA(win32::ResourceModule(), win32::ResourceName(id)));
}

void SetCursor(CursorHandle cursor) { ::SetCursor(win32::Native(cursor)); }
