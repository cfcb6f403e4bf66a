/*
 * Reads the arguments against one table of options and runs the single command they name.
 * ParseCommandLine matches the arguments to the table's rows and fills a CommandRequest with the
 * values and the command's row, or returns a problem text. RunCommandLine then calls that row's
 * run function. Each Run…Command turns the request's values into the arguments of the install,
 * plan, inspect or verify code. Usage covers bad usage, RunHelp covers --help, and the help text
 * is printed from the same table, followed by the exit codes.
 */
#include "app/CommandLine.h"

#include "app/Inspect.h"
#include "app/OptionTable.h"
#include "app/PlanReport.h"
#include "app/Unattended.h"
#include "app/Verify.h"
#include "install/PackageScan.h"
#include "kit/mbstring.h"
#include "platform/console.h"
#include "platform/paths.h"
#include "platform/window.h"

namespace {

// The commands, one bit each.
constexpr CommandSet kSilent = 1;
// Distinct bits, so a row lists every command it goes with as one mask: kSilent | kPlan | kVerify
// is 1 + 2 + 16 = 19.
constexpr CommandSet kPlan = 2;
constexpr CommandSet kInspect = 4;
constexpr CommandSet kHelp = 8;
constexpr CommandSet kVerify = 16;

// These codes are the kExit constants of CommandLine.h, so a change to one must be made to both.
const char* const kHelpFooter =
    "Options also take the forms /NAME=VALUE and --name=VALUE, in any order.\n"
    "Exit codes: 0 done; 1 some files failed or were refused; 2 no update tool\n"
    "installed; 3 nothing to install; 4 the log cannot be written; 5 the folder\n"
    "cannot be read; 6 problems found (--strict); 7 the update tool could not be\n"
    "started (--launch); 8 not installed (--verify); 64 bad usage; 70 the program\n"
    "crashed; 1618 another Tolvane install is running (retry later).\n";

// A quote in a folder's name is the trace of "D:\Stage\": the system's
// parsing takes the backslash before the closing quote as escaping it.
std::string CheckFolder(const std::string& path) {
  // Every Check function returns an empty text for an accepted value and the reason otherwise; a
  // path without '"' is accepted here.
  if (path.find('"') == std::string::npos) return "";
  return "a folder name cannot hold '\"' (a backslash before a closing quote escapes it: "
         "write \"D:\\Stage\" or \"D:\\Stage\\\\\")";
}

std::string CheckRoot(const std::string& path) {
  if (std::string problem = CheckFolder(path); !problem.empty()) return problem;
  // A relative root such as "Stage\fw" is refused with the full-path message.
  return IsAbsolutePath(path) ? "" : "a full path is needed (X:\\... or \\\\server\\share\\...)";
}

std::string CheckSeconds(const std::string& text) {
  // Only digits, at most five of them, so a value that passes is at most 99999 and fits the
  // unsigned that RunSilentCommand converts it to.
  if (text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    return "a number of seconds is needed (0 to 99999)";
  return "";
}

std::string CheckLogFormat(const std::string& format) {
  // The match is exact: "JSONL" is refused.
  return format == "text" || format == "jsonl" ? "" : "text or jsonl";
}

// --strict fails on errors; --strict=warning on warnings too.
std::optional<StrictLevel> StrictLevelOf(const std::string& text) {
  // Letter case does not count, so "Warning" gives Warnings; an empty text, a bare --strict, means
  // errors only.
  const std::string level = AsciiUpper(text);
  if (level.empty() || level == "ERROR") return StrictLevel::Errors;
  if (level == "WARNING") return StrictLevel::Warnings;
  return std::nullopt;
}

std::string CheckStrictLevel(const std::string& level) {
  return StrictLevelOf(level) ? "" : "the level is error or warning";
}

// Declared ahead: the table below names RunHelp and the verify command calls Usage, while RunHelp
// needs the table through HelpText.
int RunHelp(const CommandRequest&);
int Usage(const std::string& problem);

int RunSilentCommand(const CommandRequest& request) {
  UnattendedOptions options;
  // An empty path, when /LOG is missing or given without FILE, is passed on as it is.
  options.strLogPath = request.Value("log").value_or("");
  options.bLaunchTool = request.Has("launch");
  options.strPackageDir = request.Value("source").value_or("");
  options.astrRoots = request.Values("root");
  // Without --lock-timeout the wait keeps UnattendedOptions' own default; the row's check,
  // CheckSeconds, limits the text to five digits.
  if (const std::optional<std::string> seconds = request.Value("lock-timeout"))
    options.nLockWaitSeconds = static_cast<unsigned>(std::stoul(*seconds));
  // An absent --log-format compares unequal to "jsonl", so the log is then written as text.
  options.bJsonLines = request.Value("log-format") == std::optional<std::string>("jsonl");
  options.bNoRollback = request.Has("norollback");
  options.bQuick = request.Has("quick");
  return RunUnattended(options);
}

int RunPlanCommand(const CommandRequest& request) {
  // The plan, inspect and verify rows name "source" as where their FOLDER goes, so --plan FOLDER
  // and --source FOLDER land in one value; without either the default package folder is used.
  return RunPlan(request.Value("source").value_or(GetPackageFolder()), request.Has("json"),
                 request.Values("root"));
}

int RunInspectCommand(const CommandRequest& request) {
  const std::optional<std::string> strict = request.Value("strict");
  // Value("source") is dereferenced because --inspect's FOLDER is required; StrictLevelOf is
  // dereferenced on a level that the row's check, CheckStrictLevel, accepts.
  return RunInspect(*request.Value("source"), strict ? *StrictLevelOf(*strict) : StrictLevel::Off);
}

int RunVerifyCommand(const CommandRequest& request) {
  const bool againstReceipts = request.Has("receipt");
  const std::optional<std::string> folder = request.Value("source");
  // A FOLDER that is present but empty counts as none, both here and in the call below.
  if (againstReceipts && folder && !folder->empty())
    return Usage("--verify --receipt takes no FOLDER");
  return RunVerify(folder && !folder->empty() ? *folder : GetPackageFolder(), againstReceipts,
                   request.Has("json"), request.Values("root"));
}

// Every option, once: the help text, the lookup, the values, the commands
// they go with and what runs are read from here.
const std::vector<OptionRow>& Options() {
  // Built once, on the first call. A row's first text is its names, separated by spaces, all
  // accepted. The rows with a command bit are the ones with a run function, and the others give
  // the commands they go with as a mask. Only /ROOT is marked repeatable, and it is read with
  // Values.
  static const std::vector<OptionRow> table = {
      {"s silent verysilent quiet qn q", OptionValue::None, nullptr, kSilent, 0, false, nullptr,
       nullptr, RunSilentCommand,
       "install without a window or message box, into every\n"
       "installed update tool (or the /ROOT folders); one line\n"
       "per file on the console and in the log",
       false},
      {"log", OptionValue::Optional, "FILE", 0, kSilent, false, nullptr, nullptr, nullptr,
       "with /S: the log file; without FILE, or without /LOG:\n"
       "%TEMP%\\Tolvane-YYYYMMDD-HHMMSS.log. An existing file is\n"
       "replaced; one inside the package folder is refused",
       false},
      {"log-format logformat", OptionValue::Required, "text|jsonl", 0, kSilent, false, nullptr,
       CheckLogFormat, nullptr, "with /S: jsonl writes the log as one JSON object a line", false},
      {"launch", OptionValue::None, nullptr, 0, kSilent, false, nullptr, nullptr, nullptr,
       "with /S: start the update tool afterwards, as Finish does", false},
      {"norollback", OptionValue::None, nullptr, 0, kSilent, false, nullptr, nullptr, nullptr,
       "with /S: keep the files that were installed when others\n"
       "fail (without it, a failure puts every root back as it was)",
       false},
      {"quick", OptionValue::None, nullptr, 0, kSilent, false, nullptr, nullptr, nullptr,
       "with /S: take a file that is still as the receipts recorded\n"
       "it after it was verified as installed, without reading\n"
       "it (a change that keeps every time stamp goes unseen)",
       false},
      {"source", OptionValue::Required, "FOLDER", 0, kSilent | kPlan | kInspect | kVerify, false,
       "source", CheckFolder, nullptr,
       "with /S, --plan or --verify: the package folder\n(default %TEMP%\\FWSetup)", false},
      {"root", OptionValue::Required, "DIR", 0, kSilent | kPlan | kVerify, true, nullptr, CheckRoot,
       nullptr,
       "with /S, --plan or --verify: this firmware root instead\n"
       "of the update tools' roots (repeatable; a full path);\n"
       "the registry is not read",
       false},
      {"lock-timeout locktimeout", OptionValue::Required, "SECONDS", 0, kSilent, false, nullptr,
       CheckSeconds, nullptr,
       "with /S: how long to wait for another Tolvane install\n"
       "to finish (default 60); then exit 1618",
       false},
      {"suppressmsgboxes sp- nocancel", OptionValue::None, nullptr, 0, 0, false, nullptr, nullptr,
       nullptr, "accepted and ignored: /S shows no message box and\nnothing to cancel", false},
      {"norestart noreboot", OptionValue::None, nullptr, 0, 0, false, nullptr, nullptr, nullptr,
       "accepted and ignored: Tolvane never restarts the computer", false},
      {"plan", OptionValue::Optional, "FOLDER", kPlan, 0, false, "source", nullptr, RunPlanCommand,
       "print what Setup would do, without doing it (FOLDER:\n"
       "the package folder, default %TEMP%\\FWSetup)",
       false},
      {"json", OptionValue::None, nullptr, 0, kPlan | kVerify, false, nullptr, nullptr, nullptr,
       "with --plan or --verify: print the report as JSON", false},
      {"inspect", OptionValue::Required, "FOLDER", kInspect, 0, false, "source", nullptr,
       RunInspectCommand,
       "print how the package in FOLDER is read, with the plan\n"
       "and the problems found in it, as JSON",
       false},
      {"strict", OptionValue::Inline, "warning", 0, kInspect, false, nullptr, CheckStrictLevel,
       nullptr,
       "with --inspect: exit with 6 when errors were found;\n"
       "--strict=warning: also when warnings were found",
       false},
      {"verify", OptionValue::Optional, "FOLDER", kVerify, 0, false, "source", nullptr,
       RunVerifyCommand,
       "check that every file of the package in FOLDER (default\n"
       "%TEMP%\\FWSetup) is in place, byte for byte, in every root",
       false},
      {"receipt", OptionValue::None, nullptr, 0, kVerify, false, nullptr, nullptr, nullptr,
       "with --verify: check against the receipts of earlier\n"
       "installs instead of the package",
       false},
      {"help ? h", OptionValue::None, nullptr, kHelp, 0, false, nullptr, nullptr, RunHelp,
       "show this help", true},
  };
  return table;
}

// The help lists the rows of the same table the parser reads, then the exit codes.
std::string HelpText() { return FormatOptionHelp(Options()) + kHelpFooter; }

// Started without a console (a double-click, the Run box), the text would
// go nowhere: a message box shows it, as installers do.
int RunHelp(const CommandRequest&) {
  if (AttachParentConsole())
    WriteStdout(HelpText());
  else
    AfxMessageBox(HelpText(), kMbOk | kMbIconInformation);
  return kExitOk;
}

int Usage(const std::string& problem) {
  // One line on standard error, starting with the program's name, and exit code 64 for any
  // problem.
  WriteStderr("Tolvane: " + problem + " (try --help)\n");
  return kExitUsage;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args) {
  // Attached before parsing, so that Usage's line reaches the console the program was started
  // from, when there is one.
  AttachParentConsole();
  CommandRequest request;
  const std::string problem = ParseCommandLine(Options(), args, request);
  // A non-empty problem stops here; an empty one means the parser set request.command to the row
  // of the command to run.
  if (!problem.empty()) return Usage(problem);
  // The row's run function gets the whole request, and what it returns is the process exit code.
  return request.command->run(request);
}
