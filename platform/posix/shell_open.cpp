// ShellExecuteA "open" on the host: recorded always; an existing file is
// started with posix_spawn only when a test asks for it, so that a test run
// never starts programs by accident.
#include "platform/files.h"

#include "platform/posix/headless_state.h"
#include "platform/posix/posix_path.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cctype>
#include <string>
#include <vector>

extern char** environ;

namespace {

// "http:", "mailto:" and the like; a drive letter is no scheme.
bool HasScheme(const std::string& target) {
  const std::string::size_type colon = target.find(':');
  if (colon == std::string::npos || colon < 2) return false;
  for (std::string::size_type i = 0; i < colon; ++i) {
    const auto ch = static_cast<unsigned char>(target[i]);
    if (!std::isalnum(ch) && ch != '+' && ch != '-' && ch != '.') return false;
  }
  return std::isalpha(static_cast<unsigned char>(target[0])) != 0;
}

int Spawn(const std::string& hostPath) {
  std::string program = hostPath;
  char* argv[] = {program.data(), nullptr};
  pid_t pid = 0;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return 0;
  return static_cast<int>(pid);
}

}  // namespace

bool ShellOpen(const std::string& target, ShowCommand show) {
  headless::ShellOpenRecord record;
  record.target = target;
  record.show = show;
  if (HasScheme(target)) {
    record.succeeded = true;
  } else {
    const std::string host = ToPosixPath(target);
    struct stat info {};
    const bool exists = !host.empty() && ::stat(host.c_str(), &info) == 0;
    if (exists && headless_state::GetSettings().launchProcesses && S_ISREG(info.st_mode)) {
      record.pid = Spawn(host);
      record.succeeded = record.pid != 0;
      if (record.succeeded) headless_state::GetLogs().unwaitedPids.push_back(record.pid);
    } else {
      record.succeeded = exists;
    }
  }
  headless_state::GetLogs().shellOpens.push_back(record);
  headless_state::Note("ShellOpen " + target + " " + std::to_string(static_cast<int>(show)));
  return record.succeeded;
}

// The host shows no error box for a failed start anyway.
bool ShellOpenQuiet(const std::string& target, ShowCommand show) { return ShellOpen(target, show); }

void SuppressSystemErrorBoxes() {}

int headless::WaitLaunchedProcesses() {
  int waited = 0;
  std::vector<int>& pids = headless_state::GetLogs().unwaitedPids;
  for (const int pid : pids) {
    int status = 0;
    if (::waitpid(static_cast<pid_t>(pid), &status, 0) > 0) ++waited;
  }
  pids.clear();
  return waited;
}
