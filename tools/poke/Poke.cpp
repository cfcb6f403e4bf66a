// Acts on the wizard's window from outside, as a user would, for the demo and
// the screenshots:
//   poke wait TITLE [SECONDS]        waits until a window with that caption exists
//   poke click TITLE ID              presses the dialog's button ID
//   poke syscommand TITLE COMMAND    chooses a system-menu command
//   poke close TITLE                 closes the window
// Exits 0 when it did it, 1 when the window never came, 64 on bad usage.
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

HWND WaitForWindow(const std::string& title, int seconds) {
  for (int waited = 0; waited <= seconds * 10; ++waited) {
    if (HWND window = FindWindowA(nullptr, title.c_str())) return window;
    Sleep(100);
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 64;
  const std::string verb = argv[1];
  const std::string title = argv[2];
  const int seconds = verb == "wait" && argc > 3 ? std::atoi(argv[3]) : 20;
  HWND window = WaitForWindow(title, seconds);
  if (window == nullptr) return 1;
  if (verb == "wait") return 0;
  if (verb == "click" && argc > 3) {
    HWND button = GetDlgItem(window, std::atoi(argv[3]));
    if (button == nullptr) return 1;
    PostMessageA(button, BM_CLICK, 0, 0);
    return 0;
  }
  if (verb == "syscommand" && argc > 3) {
    PostMessageA(window, WM_SYSCOMMAND, static_cast<WPARAM>(std::strtoul(argv[3], nullptr, 0)), 0);
    return 0;
  }
  if (verb == "close") {
    PostMessageA(window, WM_CLOSE, 0, 0);
    return 0;
  }
  return 64;
}
