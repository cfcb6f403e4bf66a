#include "app/CommandLine.h"

#include "app/Inspect.h"
#include "app/PlanReport.h"
#include "app/Unattended.h"
#include "app/Verify.h"
#include "install/PackageScan.h"
#include "platform/console.h"

#include <optional>

namespace {

const char* const kUsage =
    "Usage: Tolvane [options]\n"
    "  (no options)            start the installer wizard\n"
    "  /S, /SILENT, --silent   install without a window or message box, into every\n"
    "                          installed update tool; one line per file on the console\n"
    "  /LOG=FILE, --log FILE   with /S: write the log to FILE (default:\n"
    "                          %TEMP%\\Tolvane-YYYYMMDD-HHMMSS.log)\n"
    "  /LAUNCH, --launch       with /S: start the update tool afterwards, as Finish does\n"
    "  /NOROLLBACK, --norollback\n"
    "                          with /S: keep the files that were installed when others\n"
    "                          fail (without it, a failure puts every root back as it was)\n"
    "  /PLAN, --plan [FOLDER]  print what Setup would do, without doing it (FOLDER:\n"
    "                          the package folder, default %TEMP%\\FWSetup)\n"
    "  /JSON, --json           with --plan or --verify: print the report as JSON\n"
    "  /INSPECT, --inspect FOLDER\n"
    "                          print how the package in FOLDER is read, with the plan\n"
    "                          and the problems found in it, as JSON\n"
    "  /STRICT, --strict       with --inspect: exit with 6 when errors were found;\n"
    "                          --strict=warning: also when warnings were found\n"
    "  /VERIFY, --verify [FOLDER]\n"
    "                          check that every file of the package in FOLDER (default\n"
    "                          %TEMP%\\FWSetup) is in place, byte for byte, in every root\n"
    "  /RECEIPT, --receipt     with --verify: check against the receipts of earlier\n"
    "                          installs instead of the package\n"
    "  /?, /HELP, --help       show this help\n"
    "Options also take the forms /NAME=VALUE and --name=VALUE.\n"
    "Exit codes: 0 done; 1 some files failed or were refused; 2 no update tool\n"
    "installed; 3 nothing to install; 4 the log cannot be written; 5 the folder\n"
    "cannot be read; 6 problems found (--strict); 7 the update tool could not be\n"
    "started (--launch); 8 not installed (--verify); 64 bad usage; 70 the program\n"
    "crashed.\n";

// One argument taken apart: "--name[=value]" or "/NAME[=value]".
struct OptionArg {
  std::string name;  // lower case
  std::optional<std::string> value;
};

std::optional<OptionArg> SplitOption(const std::string& arg) {
  std::string body;
  bool anyCase = false;
  if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
    body = arg.substr(2);
  } else if (arg.size() > 1 && arg[0] == '/') {
    body = arg.substr(1);
    anyCase = true;
  } else if (arg == "-h") {
    body = "h";
  } else {
    return std::nullopt;
  }
  OptionArg option;
  const std::string::size_type equals = body.find('=');
  option.name = body.substr(0, equals);
  if (equals != std::string::npos) option.value = body.substr(equals + 1);
  if (anyCase) {
    for (char& ch : option.name)
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return option;
}

enum class Opt {
  Help,
  Silent,
  Log,
  Launch,
  NoRollback,
  Plan,
  Json,
  Inspect,
  Strict,
  Verify,
  Receipt,
  Unknown
};

Opt OptionOf(const std::string& name) {
  if (name == "help" || name == "?" || name == "h") return Opt::Help;
  if (name == "s" || name == "silent") return Opt::Silent;
  if (name == "log") return Opt::Log;
  if (name == "launch") return Opt::Launch;
  if (name == "norollback") return Opt::NoRollback;
  if (name == "plan") return Opt::Plan;
  if (name == "json") return Opt::Json;
  if (name == "inspect") return Opt::Inspect;
  if (name == "strict") return Opt::Strict;
  if (name == "verify") return Opt::Verify;
  if (name == "receipt") return Opt::Receipt;
  return Opt::Unknown;
}

// A known option; anything else may be a value (a host path begins with '/').
bool IsKnownOption(const std::string& arg) {
  const std::optional<OptionArg> option = SplitOption(arg);
  return option && OptionOf(option->name) != Opt::Unknown;
}

struct Request {
  bool help = false;
  bool silent = false;
  bool launch = false;
  bool noRollback = false;
  bool plan = false;
  bool json = false;
  StrictLevel strict = StrictLevel::Off;
  std::optional<std::string> log;
  std::optional<std::string> inspect;
  std::optional<std::string> planFolder;
  bool verify = false;
  bool receipt = false;
  std::optional<std::string> verifyFolder;
};

int Usage(const std::string& problem) {
  WriteStderr("Tolvane: " + problem + " (try --help)\n");
  return kExitUsage;
}

// Fills request from args; "" on success, else what is wrong.
std::string Parse(const std::vector<std::string>& args, Request& request) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::optional<OptionArg> option = SplitOption(args[i]);
    if (!option) return "unexpected argument " + args[i];
    const Opt which = OptionOf(option->name);
    // The value of an option that needs one: inline, or the next argument.
    const auto takeValue = [&](bool required) -> std::optional<std::string> {
      if (option->value) return option->value;
      if (i + 1 < args.size() && (required || !IsKnownOption(args[i + 1]))) return args[++i];
      return std::nullopt;
    };
    const bool takesValue =
        which == Opt::Log || which == Opt::Inspect || which == Opt::Plan || which == Opt::Verify ||
        which == Opt::Strict;
    if (!takesValue && option->value) return args[i] + " takes no value";
    switch (which) {
      case Opt::Help:
        request.help = true;
        break;
      case Opt::Silent:
        request.silent = true;
        break;
      case Opt::Launch:
        request.launch = true;
        break;
      case Opt::NoRollback:
        request.noRollback = true;
        break;
      case Opt::Json:
        request.json = true;
        break;
      case Opt::Strict: {
        // Only the inline form: a next argument is the folder of --inspect.
        std::string level = option->value.value_or("error");
        for (char& ch : level)
          if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
        if (level == "error")
          request.strict = StrictLevel::Errors;
        else if (level == "warning")
          request.strict = StrictLevel::Warnings;
        else
          return args[i] + ": the level is error or warning";
        break;
      }
      case Opt::Log:
        request.log = takeValue(true);
        if (!request.log || request.log->empty()) return args[i] + " needs a FILE";
        break;
      case Opt::Inspect:
        request.inspect = takeValue(true);
        if (!request.inspect || request.inspect->empty()) return "--inspect needs a FOLDER";
        break;
      case Opt::Plan:
        request.plan = true;
        request.planFolder = takeValue(false);
        break;
      case Opt::Verify:
        request.verify = true;
        request.verifyFolder = takeValue(false);
        break;
      case Opt::Receipt:
        request.receipt = true;
        break;
      case Opt::Unknown:
        return "unknown option " + args[i];
    }
  }
  const int modes = int(request.silent) + int(request.plan) + int(request.inspect.has_value()) +
                    int(request.verify);
  if (request.help) return "";
  if ((request.log || request.launch) && !request.silent) return "--log and --launch go with /S";
  if (request.noRollback && !request.silent) return "--norollback goes with /S";
  if (request.json && !request.plan && !request.verify)
    return "--json goes with --plan or --verify";
  if (request.receipt && !request.verify) return "--receipt goes with --verify";
  if (request.receipt && request.verifyFolder) return "--verify --receipt takes no FOLDER";
  if (request.strict != StrictLevel::Off && !request.inspect) return "--strict goes with --inspect";
  if (modes != 1) return "give exactly one of /S, --plan, --inspect and --verify";
  return "";
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args) {
  AttachParentConsole();
  Request request;
  const std::string problem = Parse(args, request);
  if (!problem.empty()) return Usage(problem);
  if (request.help) {
    WriteStdout(kUsage);
    return kExitOk;
  }
  if (request.silent) {
    UnattendedOptions options;
    options.strLogPath = request.log.value_or("");
    options.bLaunchTool = request.launch;
    options.bNoRollback = request.noRollback;
    return RunUnattended(options);
  }
  if (request.plan) return RunPlan(request.planFolder.value_or(GetPackageFolder()), request.json);
  if (request.verify)
    return RunVerify(request.verifyFolder.value_or(GetPackageFolder()), request.receipt,
                     request.json);
  return RunInspect(*request.inspect, request.strict);
}
