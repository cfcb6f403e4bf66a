// The executable's entry point: crash handling, common controls, the command
// line in the ANSI code page, then the application object.
#include "platform/app.h"
#include "platform/crash.h"

#include "platform/win32/win32.h"

#include <memory>
#include <string>
#include <vector>

namespace {

struct LocalFreeDeleter {
  void operator()(LPWSTR* argv) const { ::LocalFree(argv); }
};

std::string ToAnsi(const wchar_t* wide) {
  const int needed = ::WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (needed <= 1) return {};
  std::string ansi(static_cast<std::size_t>(needed), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, wide, -1, ansi.data(), needed, nullptr, nullptr);
  ansi.resize(static_cast<std::size_t>(needed) - 1);  // the closing zero
  return ansi;
}

// The arguments after the program name.
std::vector<std::string> CommandLineArgs() {
  int count = 0;
  const std::unique_ptr<LPWSTR, LocalFreeDeleter> argv(
      ::CommandLineToArgvW(::GetCommandLineW(), &count));
  std::vector<std::string> args;
  if (!argv) return args;
  for (int i = 1; i < count; ++i) args.push_back(ToAnsi(argv.get()[i]));
  return args;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  InstallCrashHandlers();
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof(controls);
  controls.dwICC = ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES;
  ::InitCommonControlsEx(&controls);

  CWinApp* app = AfxGetApp();
  if (app == nullptr) return 1;  // the executable defines no application object
  return RunApplication(*app, CommandLineArgs());
}
