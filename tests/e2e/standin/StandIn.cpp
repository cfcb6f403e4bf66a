// Stands in for an update tool that the installer starts at Finish. It
// records how it was started and ends at once, showing nothing. One line per
// start, appended to the file that TOLVANE_STANDIN_RECORD names, or to
// "<its own path>.launch.txt" when that variable is not set:
//   launch <TAB> own path <TAB> 1|0 (STARTF_USESHOWWINDOW) <TAB> wShowWindow
//          <TAB> command line <CR><LF>
#include <windows.h>

#include <string>

namespace {

std::string ModulePath() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::string(path, length);
}

std::string RecordPath(const std::string& module) {
  char path[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableA("TOLVANE_STANDIN_RECORD", path, MAX_PATH);
  if (length > 0 && length < MAX_PATH) return std::string(path, length);
  return module + ".launch.txt";
}

// With TOLVANE_STANDIN_RUN set, it starts that command line instead, as the
// shell starts a program on a double-click: the program has no console to
// attach to (this process has none). It waits for the program and ends with
// its exit code.
int RunWithoutConsole(char* commandLine) {
  SetEnvironmentVariableA("TOLVANE_STANDIN_RUN", nullptr);
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  // No standard handles at all, as the shell gives a windowed program (Wine
  // would otherwise hand on the files that this process was given).
  startup.dwFlags = STARTF_USESTDHANDLES;
  PROCESS_INFORMATION info = {};
  if (!CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &info))
    return 255;
  CloseHandle(info.hThread);
  WaitForSingleObject(info.hProcess, INFINITE);
  DWORD code = 255;
  GetExitCodeProcess(info.hProcess, &code);
  CloseHandle(info.hProcess);
  return static_cast<int>(code);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  static char run[32768];
  const DWORD runLength = GetEnvironmentVariableA("TOLVANE_STANDIN_RUN", run, sizeof(run));
  if (runLength > 0 && runLength < sizeof(run)) return RunWithoutConsole(run);
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  GetStartupInfoA(&startup);
  const std::string module = ModulePath();
  const bool usesShowWindow = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0;
  const std::string line = "launch\t" + module + "\t" + (usesShowWindow ? "1" : "0") + "\t" +
                           std::to_string(startup.wShowWindow) + "\t" + GetCommandLineA() + "\r\n";
  // One write of the whole line in append mode, so that a reader never sees
  // half a line followed by another start's.
  HANDLE record =
      CreateFileA(RecordPath(module).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (record == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  const BOOL ok =
      WriteFile(record, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(record);
  return ok && written == line.size() ? 0 : 1;
}
