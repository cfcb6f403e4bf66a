/*
 * Starts a child program with an environment block built from the driver's own variables, and
 * wraps its process and thread handles for waiting, exit codes and termination. Start checks that
 * the executable exists, builds the block and quotes the command line. It can redirect output to
 * an inheritable file, and it retries creation on an internal error before handing the handles to
 * a TolvaneProcess. The remaining methods act on the process handle the object owns.
 */
#include "tests/e2e/TolvaneProcess.h"

#include <algorithm>
#include <cctype>

namespace {

std::string UpperName(const std::string& entry) {
  // "=C:=C:\dir" entries start with '='; their name runs to the second '='.
  const std::string::size_type equals = entry.find('=', 1);
  // Without a second '=', npos takes the whole entry. The name is upper-cased so that comparisons
  // ignore case, as environment names do on Windows.
  std::string name = entry.substr(0, equals);
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return name;
}

std::vector<std::string> DriverEnvironment() {
  std::vector<std::string> entries;
  // The block is a run of NUL-terminated entries ended by an empty one, and each entry is copied
  // out before the block is freed.
  LPCH block = GetEnvironmentStringsA();
  if (block == nullptr) return entries;
  for (const char* entry = block; *entry != '\0';
       entry += std::char_traits<char>::length(entry) + 1)
    entries.emplace_back(entry);
  FreeEnvironmentStringsA(block);
  return entries;
}

// The driver's variables with `settings` applied, sorted by name as the
// platform expects of an environment block.
std::string BuildEnvironmentBlock(const std::vector<EnvSetting>& settings) {
  std::vector<std::string> entries = DriverEnvironment();
  for (const EnvSetting& setting : settings) {
    std::string wanted = setting.name;
    for (char& ch : wanted) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // Every existing entry with this name, in any case, is dropped. A value then adds one fresh
    // entry in the setting's own spelling, while nullopt leaves the variable removed, so later
    // settings override earlier ones.
    entries.erase(
        std::remove_if(entries.begin(), entries.end(),
                       [&](const std::string& entry) { return UpperName(entry) == wanted; }),
        entries.end());
    if (setting.value) entries.push_back(setting.name + "=" + *setting.value);
  }
  // The sort compares upper-cased names only, and stable_sort keeps entries with equal names in
  // their existing order.
  std::stable_sort(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) {
    return UpperName(a) < UpperName(b);
  });
  std::string block;
  for (const std::string& entry : entries) {
    block += entry;
    block.push_back('\0');
  }
  // A second NUL after the last entry ends the block; with no entries, the block is a single NUL.
  block.push_back('\0');
  return block;
}

}  // namespace

std::string DriverFolder() {
  char path[MAX_PATH] = {};
  // GetModuleFileNameA returns the number of characters written, so the string holds just the
  // driver's path. When the path has no slash, "." is returned.
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  const std::string::size_type slash = folder.find_last_of("\\/");
  return slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
}

TolvaneProcess::TolvaneProcess(UniqueHandle process, UniqueHandle thread, DWORD processId,
                               DWORD threadId)
    : m_process(std::move(process)),
      m_thread(std::move(thread)),
      m_processId(processId),
      m_threadId(threadId) {}

std::unique_ptr<TolvaneProcess> TolvaneProcess::Start(const std::string& exe,
                                                      const std::vector<EnvSetting>& settings,
                                                      std::string& error,
                                                      const StartOptions& options) {
  if (GetFileAttributesA(exe.c_str()) == INVALID_FILE_ATTRIBUTES) {
    error = exe + " does not exist";
    return nullptr;
  }
  std::string environment = BuildEnvironmentBlock(settings);
  // The executable and each argument are wrapped in double quotes, so spaces inside them do not
  // split the command line.
  std::string commandLine = "\"" + exe + "\"";
  for (const std::string& arg : options.args) commandLine += " \"" + arg + "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  // A file, not a pipe: the wineserver would keep a pipe open after the end.
  UniqueHandle output;
  if (!options.outputFile.empty()) {
    // The handle is inheritable so the child can use it as its standard output and error. Handle
    // inheritance is requested from CreateProcessA only when this file was opened.
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    output = UniqueHandle(CreateFileA(options.outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                      &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!output.Valid()) {
      error = "cannot create " + options.outputFile;
      return nullptr;
    }
    startup.dwFlags = STARTF_USESTDHANDLES;
    // Standard input gets no handle when output is redirected.
    startup.hStdInput = nullptr;
    startup.hStdOutput = output.Get();
    startup.hStdError = output.Get();
  }
  PROCESS_INFORMATION info = {};
  // Wine now and then fails to start a process with an internal error
  // (ERROR_INTERNAL_ERROR) that the next attempt does not meet.
  constexpr int kAttempts = 3;
  // Only ERROR_INTERNAL_ERROR is retried, for at most three attempts with 100 ms between them. Any
  // other error, or the third failure, ends Start with the error code in the message.
  for (int attempt = 1;; ++attempt) {
    // commandLine.data() is writable, as CreateProcessA requires of its command line. The
    // environment block is ANSI because no CREATE_UNICODE_ENVIRONMENT flag is passed.
    if (CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr,
                       output.Valid() ? TRUE : FALSE, 0, environment.data(), nullptr, &startup,
                       &info))
      break;
    const DWORD failure = GetLastError();
    if (failure != ERROR_INTERNAL_ERROR || attempt == kAttempts) {
      error = "CreateProcess failed for " + exe + ", error " + std::to_string(failure);
      return nullptr;
    }
    Sleep(100);
  }
  // The new process and thread handles are handed to the object, which closes them when it is
  // destroyed.
  return std::unique_ptr<TolvaneProcess>(new TolvaneProcess(
      UniqueHandle(info.hProcess), UniqueHandle(info.hThread), info.dwProcessId, info.dwThreadId));
}

// A zero timeout makes this a poll: a signalled handle means the process has ended.
bool TolvaneProcess::HasExited() const { return WaitForExit(0); }

DWORD TolvaneProcess::ExitCode() const {
  DWORD code = STILL_ACTIVE;
  // A failed query also reports STILL_ACTIVE.
  if (!GetExitCodeProcess(m_process.Get(), &code)) return STILL_ACTIVE;
  return code;
}

bool TolvaneProcess::WaitForExit(DWORD timeoutMs) const {
  return WaitForSingleObject(m_process.Get(), timeoutMs) == WAIT_OBJECT_0;
}

void TolvaneProcess::Kill() const {
  // Exit code 255 marks a killed process, and the wait of up to five seconds lets the termination
  // complete before the caller goes on.
  TerminateProcess(m_process.Get(), 255);
  WaitForSingleObject(m_process.Get(), 5000);
}
