/*
 * Widens left-aligned text labels of a dialog whose text needs more room than their frame.
 * FitDialogLabels walks the dialog's children, measures each plain static's text with TextWidth in
 * the control's own font and drawing format, and widens the label to that need. RightLimit caps
 * the width at the nearest visible control on overlapping rows, or at the client area's right
 * edge. Only the width changes; position, height and z-order stay.
 */
#include "platform/win32/dialog_labels.h"

#include "platform/win32/binding.h"
#include "platform/win32/label_tabs.h"

#include <algorithm>
#include <string>
#include <vector>

namespace win32 {
namespace {

// The control's screen rectangle, mapped into the dialog's client coordinates; passing it as two
// points maps both corners.
RECT RectInDialog(HWND dialog, HWND control) {
  RECT rect{};
  ::GetWindowRect(control, &rect);
  ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

bool IsStatic(HWND control) {
  // A longer class name is cut to 15 characters, which can never equal "Static".
  char name[16] = {};
  ::GetClassNameA(control, name, sizeof(name));
  return ::lstrcmpiA(name, "Static") == 0;
}

// The width the label's text takes when drawn as the static draws it.
int TextWidth(HWND control, LONG style, const std::string& text, int width) {
  // The DrawText flags follow the static's style bits, so the label is measured the way it is
  // drawn; measuring starts at the frame's width.
  UINT format = DT_CALCRECT | DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK;
  if ((style & SS_NOPREFIX) != 0) format |= DT_NOPREFIX;
  if ((style & SS_CENTERIMAGE) != 0) format |= DT_SINGLELINE;
  if ((style & SS_TYPEMASK) == SS_LEFTNOWORDWRAP)
    format = (format & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE;
  const HDC dc = ::GetDC(control);
  // Without a device context the width is 0, which counts as fitting, and the label is left alone.
  if (dc == nullptr) return 0;
  const auto font = reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0));
  const HGDIOBJ previous = font != nullptr ? ::SelectObject(dc, font) : nullptr;
  RECT need{0, 0, width, 0};
  DrawLabelText(control, dc, text.c_str(), need, format);
  if (previous != nullptr) ::SelectObject(dc, previous);
  ::ReleaseDC(control, dc);
  return need.right;
}

// How far right the label may reach: to the next control on its rows, or to
// the dialog's edge.
LONG RightLimit(HWND dialog, HWND label, const RECT& rect) {
  RECT client{};
  ::GetClientRect(dialog, &client);
  LONG limit = client.right;
  for (HWND other = ::GetWindow(dialog, GW_CHILD); other != nullptr;
       other = ::GetWindow(other, GW_HWNDNEXT)) {
    // Its own style, not IsWindowVisible: the dialog itself is still hidden
    // when its labels are fitted (at WM_INITDIALOG).
    if (other == label || (::GetWindowLongA(other, GWL_STYLE) & WS_VISIBLE) == 0) continue;
    const RECT beside = RectInDialog(dialog, other);
    // Rows overlap when each rectangle starts above the other's bottom: a label spanning 10 to 30
    // shares rows with a control spanning 25 to 40, not with one starting at 30.
    const bool sameRows = beside.top < rect.bottom && rect.top < beside.bottom;
    // Only controls starting at or right of the label's right edge limit it.
    if (sameRows && beside.left >= rect.right) limit = std::min(limit, beside.left);
  }
  return limit;
}

}  // namespace

void FitDialogLabels(HWND dialog) {
  for (HWND control = ::GetWindow(dialog, GW_CHILD); control != nullptr;
       control = ::GetWindow(control, GW_HWNDNEXT)) {
    const LONG style = ::GetWindowLongA(control, GWL_STYLE);
    const LONG type = style & SS_TYPEMASK;
    // Bound controls draw in their own font, so measuring them here would give the wrong width.
    if (!IsStatic(control) || (type != SS_LEFT && type != SS_LEFTNOWORDWRAP) ||
        BoundObject(control) != nullptr)
      continue;
    const int length = ::GetWindowTextLengthA(control);
    if (length <= 0) continue;
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    ::GetWindowTextA(control, buffer.data(), length + 1);
    const RECT rect = RectInDialog(dialog, control);
    const int width = rect.right - rect.left;
    const int need = TextWidth(control, style, buffer.data(), width);
    // A label whose text already fits keeps its frame.
    if (need <= width) continue;
    // With a 65-pixel frame, a 68-pixel need and a neighbour 70 pixels from the label's left edge,
    // the label becomes 68; with the neighbour at 66 it becomes 66.
    const int wider = std::min<int>(need, RightLimit(dialog, control, rect) - rect.left);
    // When the limit leaves no more than the current width, the label is not resized.
    if (wider > width)
      ::SetWindowPos(control, nullptr, 0, 0, wider, rect.bottom - rect.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace win32
