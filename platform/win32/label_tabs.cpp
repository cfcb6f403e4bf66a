/*
 * Gives a dialog's plain left-aligned static labels tab stops measured in average character
 * widths. SetLabelTabStops stores the width as a window property on each such label and subclasses
 * it. The subclass then paints the label itself on WM_PAINT: it fills with the brush the parent
 * returns for WM_CTLCOLORSTATIC and draws the text through DrawLabelText, which reads the property
 * and passes it to DrawTextExA. On WM_NCDESTROY the property and the subclass are removed.
 */
#include "platform/win32/label_tabs.h"

#include "platform/win32/binding.h"

#include <string>
#include <vector>

namespace win32 {
namespace {

constexpr UINT_PTR kTabStopsSubclass = 0x7ab5;
// The label's stops, for whoever measures its text as it draws it.
constexpr char kTabCharsProp[] = "Tolvane.TabChars";

// The 16-byte buffer holds "Static", and a longer class name is cut short so that it cannot match.
// Bound labels and other static types, such as icons or right-aligned text, are skipped.
bool IsPlainLabel(HWND control) {
  char name[16] = {};
  ::GetClassNameA(control, name, sizeof(name));
  const LONG type = ::GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK;
  return ::lstrcmpiA(name, "Static") == 0 && (type == SS_LEFT || type == SS_LEFTNOWORDWRAP) &&
         BoundObject(control) == nullptr;
}

// The format the static draws its text in.
UINT LabelFormat(LONG style) {
  // This follows how a static draws: it breaks words unless the label is SS_LEFTNOWORDWRAP, which
  // draws a single line; SS_CENTERIMAGE centres one line vertically.
  UINT format = DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK;
  if ((style & SS_NOPREFIX) != 0) format |= DT_NOPREFIX;
  if ((style & SS_CENTERIMAGE) != 0) format |= DT_SINGLELINE | DT_VCENTER;
  if ((style & SS_TYPEMASK) == SS_LEFTNOWORDWRAP)
    format = (format & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE;
  return format;
}

// BeginPaint and EndPaint.
class PaintScope {
 public:
  // m_paint is declared before m_dc, so it is zeroed before BeginPaint fills it; reordering the
  // fields would zero what BeginPaint wrote.
  explicit PaintScope(HWND window) : m_window(window), m_dc(::BeginPaint(window, &m_paint)) {}
  ~PaintScope() { ::EndPaint(m_window, &m_paint); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  HDC dc() const { return m_dc; }

 private:
  HWND m_window;
  PAINTSTRUCT m_paint{};
  HDC m_dc;
};

// What the static paints, in the colours its parent gives it.
void PaintLabel(HWND label) {
  const PaintScope paint(label);
  const HDC dc = paint.dc();
  if (dc == nullptr) return;
  RECT client{};
  ::GetClientRect(label, &client);
  // The parent's handler may also set the text colour and background mode on dc, and those then
  // apply to the drawn text.
  auto brush = reinterpret_cast<HBRUSH>(::SendMessageA(::GetParent(label), WM_CTLCOLORSTATIC,
                                                       reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(label)));
  if (brush == nullptr) brush = ::GetSysColorBrush(COLOR_3DFACE);
  ::FillRect(dc, &client, brush);
  const auto font = reinterpret_cast<HFONT>(::SendMessageA(label, WM_GETFONT, 0, 0));
  const HGDIOBJ previous = font != nullptr ? ::SelectObject(dc, font) : nullptr;
  // This is set after WM_CTLCOLORSTATIC, so the grey overrides any colour the parent chose.
  if (::IsWindowEnabled(label) == FALSE) ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
  const int length = ::GetWindowTextLengthA(label);
  // length + 1 bytes leave room for the closing zero; a length of zero or less yields an empty
  // text.
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
  ::GetWindowTextA(label, text.data(), length + 1);
  DrawLabelText(label, dc, text.data(), client, LabelFormat(::GetWindowLongA(label, GWL_STYLE)));
  if (previous != nullptr) ::SelectObject(dc, previous);
}

LRESULT CALLBACK TabStopsProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                              DWORD_PTR) noexcept {
  // A WM_PAINT that carries a device context in wParam is left to the static's own painting, since
  // PaintLabel paints only through BeginPaint.
  if (message == WM_PAINT && wParam == 0) {
    NoThrow([&] { PaintLabel(label); });
    return 0;
  }
  // Both are removed before the default procedure runs, so neither outlives the window.
  if (message == WM_NCDESTROY) {
    ::RemovePropA(label, kTabCharsProp);
    ::RemoveWindowSubclass(label, &TabStopsProc, id);
  }
  return ::DefSubclassProc(label, message, wParam, lParam);
}

}  // namespace

void SetLabelTabStops(HWND dialog, int tabChars) {
  // With zero or fewer characters, labels keep their own drawing.
  if (tabChars <= 0) return;
  for (HWND control = ::GetWindow(dialog, GW_CHILD); control != nullptr;
       control = ::GetWindow(control, GW_HWNDNEXT)) {
    if (!IsPlainLabel(control)) continue;
    if (::SetPropA(control, kTabCharsProp,
                   reinterpret_cast<HANDLE>(static_cast<INT_PTR>(tabChars))) == FALSE)
      continue;
    // Without the subclass, the property is removed again so that DrawLabelText measures this
    // label as it draws by default.
    if (::SetWindowSubclass(control, &TabStopsProc, kTabStopsSubclass, 0) == FALSE) {
      ::RemovePropA(control, kTabCharsProp);
      continue;
    }
    ::InvalidateRect(control, nullptr, TRUE);
  }
}

int DrawLabelText(HWND label, HDC dc, const char* text, RECT& rect, UINT format) {
  // A label without the property yields 0 and is drawn by DrawTextA, whose DT_EXPANDTABS uses the
  // default stops.
  const auto tabChars = reinterpret_cast<INT_PTR>(::GetPropA(label, kTabCharsProp));
  if (tabChars <= 0) return ::DrawTextA(dc, text, -1, &rect, format);
  DRAWTEXTPARAMS params{};
  params.cbSize = sizeof(params);
  params.iTabLength = static_cast<int>(tabChars);
  std::string copy(text);  // DrawTextExA takes a writable text
  // DT_TABSTOP makes iTabLength the stop spacing: with tabChars 12, stops fall every 12 average
  // character widths.
  return ::DrawTextExA(dc, copy.data(), -1, &rect, format | DT_TABSTOP, &params);
}

}  // namespace win32
