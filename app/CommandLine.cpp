#include "app/CommandLine.h"

#include "app/Inspect.h"
#include "platform/console.h"

namespace {

const char* const kUsage =
    "Usage: Tolvane [options]\n"
    "  (no options)          start the installer wizard\n"
    "  --inspect FOLDER      print how the package in FOLDER is read, as JSON\n"
    "  --help, /?            show this help\n";

// "--name" and "/name" both name the option "name" (any letter case for '/').
bool IsOption(const std::string& arg, const char* name) {
  const std::string longForm = std::string("--") + name;
  if (arg == longForm) return true;
  if (arg.size() < 2 || arg[0] != '/') return false;
  const std::string given = arg.substr(1);
  const std::string wanted = name;
  if (given.size() != wanted.size()) return false;
  for (std::string::size_type i = 0; i < given.size(); ++i) {
    const auto lower = [](char ch) { return (ch >= 'A' && ch <= 'Z') ? char(ch + 32) : ch; };
    if (lower(given[i]) != lower(wanted[i])) return false;
  }
  return true;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args) {
  AttachParentConsole();
  if (IsOption(args[0], "help") || args[0] == "/?" || args[0] == "-h") {
    WriteStdout(kUsage);
    return kExitOk;
  }
  if (IsOption(args[0], "inspect")) {
    if (args.size() != 2) {
      WriteStderr("Tolvane: --inspect needs exactly one FOLDER\n");
      return kExitUsage;
    }
    return RunInspect(args[1]);
  }
  WriteStderr("Tolvane: unknown option " + args[0] + " (try --help)\n");
  return kExitUsage;
}
