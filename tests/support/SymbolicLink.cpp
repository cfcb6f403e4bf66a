#include "tests/support/SymbolicLink.h"

#ifdef _WIN32
#include <windows.h>

#include <string>
#include <vector>

namespace {

using UnixName = char*(CDECL*)(LPCWSTR);

std::wstring Wide(const std::string& text) {
  const int size = ::MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), size);
  wide.resize(wide.size() - 1);
  return wide;
}

// The host's name of a Windows path under Wine; "" elsewhere.
std::string HostName(const std::string& path) {
  const HMODULE kernel = ::GetModuleHandleA("kernel32.dll");
  const auto toUnix = reinterpret_cast<UnixName>(
      reinterpret_cast<void*>(::GetProcAddress(kernel, "wine_get_unix_file_name")));
  if (toUnix == nullptr) return {};
  char* name = toUnix(Wide(path).c_str());
  if (name == nullptr) return {};
  std::string result = name;
  ::HeapFree(::GetProcessHeap(), 0, name);
  return result;
}

// One argument of a command line as the C run time splits it again.
std::string Quoted(const std::string& argument) {
  std::string quoted = "\"";
  for (char ch : argument) {
    if (ch == '"') quoted += '\\';
    quoted += ch;
  }
  return quoted + "\"";
}

// Runs a script of the host's shell with its arguments ($1, $2, ...) and
// returns what it printed. Wine starts host programs but gives no handle to
// wait on, so the script's output is moved into place when it is whole, and
// looked for here.
std::string RunHostScript(const std::string& script, const std::vector<std::string>& arguments) {
  char folder[MAX_PATH] = {};
  ::GetTempPathA(MAX_PATH, folder);
  const std::string marker = std::string(folder) + "tolvane-host-" +
                             std::to_string(::GetCurrentProcessId()) + "-" +
                             std::to_string(::GetTickCount64()) + ".out";
  const std::string hostMarker = HostName(folder) + "/" + marker.substr(marker.rfind('\\') + 1);
  std::string command =
      "/bin/sh -c " +
      Quoted("{ " + script + "; } > \"$0.part\" 2>/dev/null; mv \"$0.part\" \"$0\"") + " " +
      Quoted(hostMarker);
  for (const std::string& argument : arguments) command += " " + Quoted(argument);
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!::CreateProcessA("Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
    return {};
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  for (int waited = 0;
       waited < 10000 && ::GetFileAttributesA(marker.c_str()) == INVALID_FILE_ATTRIBUTES;
       waited += 10)
    ::Sleep(10);
  std::string output;
  const HANDLE file = ::CreateFileA(marker.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    char buffer[256];
    DWORD got = 0;
    while (::ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0)
      output.append(buffer, got);
    ::CloseHandle(file);
    ::DeleteFileA(marker.c_str());
  }
  return output;
}

}  // namespace

bool PlantSymbolicLink(const std::string& target, const std::string& linkPath) {
  const std::string hostLink = HostName(linkPath);
  if (!hostLink.empty()) {
    // The target's host name: a missing target has none, so its folder's is used.
    std::string hostTarget = HostName(target);
    if (hostTarget.empty()) {
      const std::string::size_type slash = target.find_last_of('\\');
      hostTarget = HostName(target.substr(0, slash)) + "/" + target.substr(slash + 1);
    }
    return RunHostScript("ln -s \"$1\" \"$2\" && test -L \"$2\" && echo yes",
                         {hostTarget, hostLink}) == "yes\n";
  }
  return ::CreateSymbolicLinkA(linkPath.c_str(), target.c_str(),
                               SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != FALSE;
}

bool IsSymbolicLink(const std::string& path) {
  const std::string host = HostName(path);
  // Wine shows a link to a file as the file itself; the host knows.
  if (!host.empty()) return RunHostScript("test -L \"$1\" && echo yes", {host}) == "yes\n";
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

#else
#include <unistd.h>

#include <sys/stat.h>

#include <string>

namespace {

std::string Host(std::string path) {
  for (char& ch : path)
    if (ch == '\\') ch = '/';
  return path;
}

}  // namespace

bool PlantSymbolicLink(const std::string& target, const std::string& linkPath) {
  return ::symlink(Host(target).c_str(), Host(linkPath).c_str()) == 0;
}

bool IsSymbolicLink(const std::string& path) {
  struct stat info {};
  return ::lstat(Host(path).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}
#endif
