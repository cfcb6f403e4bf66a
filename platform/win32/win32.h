// The Win32 backend's view of the system headers. Every backend file includes
// this instead of <windows.h>: it maps our opaque handles to the Win32 types
// and removes the A/W macros whose names our framework uses for its methods
// (SetWindowText, FindNextFile, ...), so that both can live in one file.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#undef CreateFontIndirect
#undef FindNextFile
#undef GetWindowText
#undef SetDlgItemText
#undef SetWindowText

#include "platform/types.h"

#include <climits>
#include <exception>
#include <string>

namespace win32 {

// The ANSI text in the system's wide characters, as the A functions convert
// it; empty when it cannot be converted.
inline std::wstring AnsiToWide(const std::string& ansi) {
  if (ansi.empty() || ansi.size() > INT_MAX) return {};
  const int length = static_cast<int>(ansi.size());
  const int wideLength = ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, nullptr, 0);
  if (wideLength <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, wide.data(), wideLength);
  return wide;
}

inline HWND Native(WindowHandle h) { return reinterpret_cast<HWND>(h); }
inline HICON Native(IconHandle h) { return reinterpret_cast<HICON>(h); }
inline HCURSOR Native(CursorHandle h) { return reinterpret_cast<HCURSOR>(h); }
inline HBRUSH Native(BrushHandle h) { return reinterpret_cast<HBRUSH>(h); }
inline HFONT Native(FontHandle h) { return reinterpret_cast<HFONT>(h); }
inline HDC Native(DcHandle h) { return reinterpret_cast<HDC>(h); }
inline HIMAGELIST Native(ImageListHandle h) { return reinterpret_cast<HIMAGELIST>(h); }

// SendMessage to no window is not defined to fail quietly; an empty view sends
// nothing and reads 0.
inline LRESULT Send(WindowHandle hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hWnd == nullptr) return 0;
  return ::SendMessageA(Native(hWnd), message, wParam, lParam);
}

// HICON and HCURSOR are one type, so the way back names the handle it makes.
template <class Opaque, class Handle>
Opaque ToOpaque(Handle h) {
  return reinterpret_cast<Opaque>(h);
}

// The executable that holds the templates, strings and pictures.
inline HINSTANCE ResourceModule() { return ::GetModuleHandleA(nullptr); }

inline LPCSTR ResourceName(int id) {
  return MAKEINTRESOURCEA(static_cast<WORD>(static_cast<unsigned>(id)));
}

// Window procedures run our handlers; an exception must not unwind through the
// system's frames, so it ends the process where it was thrown from.
template <class Body>
auto NoThrow(Body body) noexcept -> decltype(body()) {
  try {
    return body();
  } catch (...) {
    std::terminate();
  }
}

}  // namespace win32
