#include "app/Unattended.h"

#include "app/CommandLine.h"
#include "app/FirmwareRoots.h"
#include "app/InstallLog.h"
#include "app/InstallReceipts.h"
#include "app/LaunchRules.h"
#include "app/LoadedPackage.h"
#include "app/LogPlacement.h"
#include "app/ProgramVersion.h"
#include "app/RecordedInstall.h"
#include "app/ToolDiscovery.h"
#include "install/InstallTransaction.h"
#include "install/JournalRecovery.h"
#include "install/PackageScan.h"
#include "install/SetupRun.h"
#include "kit/FileSystem.h"
#include "kit/TextHelpers.h"
#include "kit/mbstring.h"
#include "package/PackageIdentity.h"
#include "package/PendingIdentity.h"
#include "package/SectionLoader.h"
#include "platform/console.h"
#include "platform/crash.h"
#include "platform/file_ops.h"
#include "platform/files.h"
#include "platform/named_lock.h"
#include "platform/user.h"
#include "res/resource.h"

#include <ctime>
#include <map>
#include <optional>

namespace {

std::string Timestamp(std::time_t when) {
  std::tm local{};
  if (const std::tm* converted = std::localtime(&when)) local = *converted;
  char text[32] = {};
  std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::string PadRight(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

constexpr std::size_t kListedUnreadSections = 10;

std::string Plural(std::size_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

class CUnattendedSetup {
 public:
  explicit CUnattendedSetup(const UnattendedOptions& options) : m_options(options) {}

  int Run() {
    m_strPackageDir =
        m_options.strPackageDir.empty() ? GetPackageFolder() : m_options.strPackageDir;
    // A log given inside the package folder would replace a file of the package.
    if (!m_options.strLogPath.empty() && IsInsideFolder(m_options.strLogPath, m_strPackageDir)) {
      WriteStderr("Tolvane: the log " + m_options.strLogPath + " is inside the package folder " +
                  m_strPackageDir + ": refused, nothing was installed\n");
      return kExitLogFailed;
    }
    CNamedLock lock;
    const InstallLockOutcome locked = TakeInstallLock(lock, m_options.nLockWaitSeconds);
    const bool busy = locked.result == CNamedLock::Result::Busy;

    const std::time_t started = std::time(nullptr);
    const std::string path = m_options.strLogPath.empty()
                                 ? FreeLogPath(DefaultLogPath(GetTempFolder(), started))
                                 : m_options.strLogPath;
    // A run that found the lock held may have been given the log of the run
    // that holds it: it adds its lines and leaves that log whole.
    if (!m_log.Open(path, m_options.bJsonLines ? LogFormat::JsonLines : LogFormat::Text, busy)) {
      WriteStderr("Tolvane: cannot write the log " + path + ": " +
                  SystemErrorText(m_log.OpenError()) + "\n");
      return kExitLogFailed;
    }
    if (!busy) SetCrashLog(path);
    m_log.Line("Log: " + path);
    m_log.Line(std::string("Tolvane ") + kProductVersion + " (file version " + kFileVersion + ")");
    const std::string user = CurrentUserName();
    m_log.Line("User: " + (user.empty() ? std::string("(not told by the system)") : user));
    m_log.Line("Unattended install started " + Timestamp(started));
    if (busy) {
      m_log.Line("Another Tolvane install is still running after " +
                 std::to_string(m_options.nLockWaitSeconds) +
                 " s: nothing was installed; try again later");
      return Finish(kExitBusy);
    }
    if (locked.waited)
      m_log.Line("Waited " + std::to_string(static_cast<long>(locked.waitedSeconds + 0.5)) +
                 " s for another Tolvane install to finish");
    if (lock.WasAbandoned())
      m_log.Line(
          "note: an earlier Tolvane install ended without finishing (it was ended from "
          "outside); its leftovers are cleaned where this run writes");
    if (locked.result == CNamedLock::Result::Failed)
      m_log.Line("warning: cannot take the lock that keeps installs one at a time (" +
                 SystemErrorText(lock.Error()) + "); installing without it");
    return Finish(Install());
  }

 private:
  int Install() {
    // Roots given on the command line need no registry (a run as SYSTEM has
    // none of the user's); only the launch asks it for the tools.
    const bool rootsGiven = !m_options.astrRoots.empty();
    if (!rootsGiven || m_options.bLaunchTool)
      m_tools = DiscoverUpdateTools(GetCommonAppDataFolder());
    if (m_tools.bKbrTool) m_log.Line("ZELK-KBR-Update in " + m_tools.strKbrAppPath);
    if (m_tools.bQioTool) m_log.Line("ZELK-QIO-Update in " + m_tools.strQioRoot);
    const std::vector<FirmwareRoot> roots =
        rootsGiven ? GivenRoots(m_options.astrRoots) : RootsOf(m_tools);
    for (const FirmwareRoot& root : roots)
      m_log.Line("Firmware root: " + root.path + " (" + root.origin + ")");
    if (roots.empty()) {
      m_log.Line(LoadStringText(IDS_NO_TOOL));
      return kExitNoUpdateTool;
    }
    m_roots = PathsOf(roots);
    // A run killed half-way is completed or undone before anything else.
    for (const ReplayLine& line : RecoverInterruptedRuns(m_roots)) m_log.Line(line.text);

    const CLoadedPackage package(m_strPackageDir, SectionKeys::SetupOnly);
    m_log.Line(
        "Package folder: " + package.Folder() +
        (m_options.strPackageDir.empty() ? " (%TEMP%\\FWSetup)" : " (command line /SOURCE)"));
    if (!package.FolderExists()) {
      m_log.Line("Nothing to install: the package folder does not exist");
      return kExitNothingToInstall;
    }
    if (package.BifFiles().empty()) {
      m_log.Line("Nothing to install: no description file (*.bif) in the package folder");
      return kExitNothingToInstall;
    }
    // Description files that cannot be read safely were not loaded; they are
    // refusals of their own, so their package never counts as installed.
    const DescriptionRefusals& refused = package.Refused();
    if (package.SectionCount() == 0 && refused.empty()) {
      m_log.Line("Nothing to install: no description file holds a section");
      return kExitNothingToInstall;
    }
    m_log.Line(Plural(package.BifFiles().size(), "description file") + ", " +
               Plural(static_cast<std::size_t>(package.SectionCount()), "section"));
    const bool vouched = m_options.bQuick && TakeRecordedInstall(package);
    if (!vouched) StartIdentity(package);

    const int setupResult = RunSetup(package, refused, vouched);
    const int launchResult = m_options.bLaunchTool ? LaunchTool() : kExitOk;
    return setupResult != kExitOk ? setupResult : launchResult;
  }

  // Setup's walk through the one routine the wizard uses too, each copy made
  // without the shell and verified before it replaces anything.
  int RunSetup(const CLoadedPackage& package, const DescriptionRefusals& refused, bool vouched) {
    CSetupRun run(package.Folder(), m_roots, CopyMethod::Direct);
    // A re-run over a package in place copies nothing and changes nothing.
    run.Replacer().SetKeepIdentical(true);
    // The quick check has just found every package file with the stamp its
    // receipt records.
    run.Replacer().SetRecordedCopies(std::move(m_recordedCopies), RecordedSources::SeenAsRecorded);
    // All roots as one whole, unless /NOROLLBACK keeps what did succeed.
    std::optional<CInstallTransaction> transaction;
    if (!m_options.bNoRollback) {
      transaction.emplace(m_roots);
      if (const std::string failed = transaction->Begin(); !failed.empty()) {
        m_log.Line("failed     nothing was installed: " + failed);
        LogRollback(transaction->Rollback());
        return kExitFilesFailed;
      }
      run.Replacer().SetGuard(&*transaction);
    }
    std::map<CopyResult, std::size_t> steps;
    for (const auto& [bifFile, reason] : refused) {
      const StepOutcome outcome = run.RefuseDescriptionFile(bifFile, reason);
      ++steps[outcome.result];
      LogStep(outcome);
    }
    // A receipt is written only for a package whose every section was read,
    // and the receipts vouch that no description file changed since.
    const bool allSectionsRead = vouched || LogUnreadSections(package);
    for (const DescriptionFiles& description : package.Descriptions()) {
      // Setup installs such a description into bus\\info (no type between).
      if (description.couplerType.empty())
        m_log.Line("warning    [" + description.section + "] description " +
                   FileNameOf(description.bifFile) +
                   ": the section names no coupler type (no FW two folders deep), so the "
                   "description goes to bus\\\\info");
      for (const StepOutcome& outcome : run.InstallDescription(description)) {
        for (const std::string& leftover : run.Replacer().TakeRemovedLeftovers())
          m_log.Line("removed the leftover " + leftover + " of an earlier run");
        ++steps[outcome.result];
        LogStep(outcome);
      }
      LogIdentityOnceKnown(false);
    }
    LogIdentityOnceKnown(true);
    const bool allInstalled = LogFiles(run.Verdicts());
    // Only a package installed whole is kept, and only a kept package gets
    // its receipts.
    bool complete = allInstalled && allSectionsRead;
    if (complete && transaction) complete = CommitTransaction(*transaction);
    const bool recorded =
        complete && LogReceipts(RecordInstall(
                        package.Folder(), package.BifFiles(), package.Descriptions(), run.Roots(),
                        m_identity ? &*m_identity : nullptr, run.Replacer().VerifiedCopies()));
    m_log.Line(std::to_string(steps[CopyResult::Installed]) + " installed, " +
               std::to_string(steps[CopyResult::Failed]) + " failed, " +
               std::to_string(steps[CopyResult::Refused]) + " refused");
    if (!complete && transaction) LogRollback(transaction->Rollback());
    return recorded ? kExitOk : kExitFilesFailed;
  }

  // True when every root has its receipt.
  bool LogReceipts(const std::vector<ReceiptOutcome>& outcomes) {
    bool written = true;
    for (const ReceiptOutcome& outcome : outcomes) {
      if (!outcome.error.empty()) {
        written = false;
        m_log.Line("failed     receipt" + (outcome.path.empty() ? "" : " " + outcome.path) + ": " +
                   outcome.error);
      } else {
        m_log.Line(std::string(outcome.unchanged ? "kept       receipt " : "wrote      receipt ") +
                   outcome.path);
      }
    }
    return written;
  }

  // Keeps what a run that installed everything did; false when no journal
  // took the commit record (the run is then put back).
  bool CommitTransaction(CInstallTransaction& transaction) {
    std::vector<ReplayLine> lines;
    if (!transaction.Commit(lines)) {
      m_log.Line("failed     no journal took the commit record");
      return false;
    }
    for (const ReplayLine& line : lines)
      if (line.problem) m_log.Line("warning    " + line.text);
    return true;
  }

  void LogRollback(const std::vector<ReplayLine>& lines) {
    std::size_t problems = 0;
    m_log.Line("Rolling back: every firmware root is put back as it was before this run");
    for (const ReplayLine& line : lines) {
      m_log.Line((line.problem ? "warning    " : "rollback   ") + line.text);
      if (line.problem) ++problems;
    }
    m_log.Line(problems == 0 ? "Rolled back: nothing was changed"
                             : "Rolled back, but " + Plural(problems, "problem") +
                                   " remain (see the warnings above)");
  }

  // Which package this is, whatever folder it was unpacked to: support staff
  // match it with the package they shipped. It is hashed while the install
  // goes on; the lines logged meanwhile wait, so that it still comes first.
  void StartIdentity(const CLoadedPackage& package) {
    m_pendingIdentity.emplace(
        PackageIdentityFiles(package.Folder(), package.BifFiles(), package.Descriptions()));
    m_log.Hold();
  }

  // /QUICK: the identity and the copies the receipts vouch for, when every
  // root has a receipt of this package as it is now. False when not, and
  // then every file is read.
  bool TakeRecordedInstall(const CLoadedPackage& package) {
    std::string why;
    std::optional<RecordedInstall> recorded = FindRecordedInstall(
        package.Folder(), package.BifFiles(), package.Descriptions(), m_roots, why);
    if (!recorded) {
      m_log.Line("Quick check: " + why + "; every file is read");
      return false;
    }
    m_identity = std::move(recorded->identity);
    m_recordedCopies = std::move(recorded->copies);
    m_log.Line("Package identity: SHA-256 " + m_identity->Hex() + " (" +
               Plural(m_identity->files.size(), "file") +
               ", as the receipts recorded it: no file of the package changed since)");
    m_log.Line("Quick check: the receipts record " +
               Plural(m_recordedCopies.size(), "installed file") +
               "; those still as recorded are not read");
    return true;
  }

  // Logs the identity ahead of the lines that waited for it, once it is
  // known (or at once, waiting for it, when wait is true).
  void LogIdentityOnceKnown(bool wait) {
    if (!m_pendingIdentity || !m_log.Holding()) return;
    if (!wait && !m_pendingIdentity->Ready()) return;
    m_identity = m_pendingIdentity->Wait();
    const std::optional<PackageIdentity>& identity = m_identity;
    m_log.Release(identity ? "Package identity: SHA-256 " + identity->Hex() + " (" +
                                 Plural(identity->files.size(), "file") + ")"
                           : std::string("Package identity: unknown (a file of the package "
                                         "cannot be read)"));
  }

  // Sections that the loader does not read (beyond its 256th name, or cut by
  // its name list) are not installed: the package is not installed whole.
  // True when every section of every description file was read.
  bool LogUnreadSections(const CLoadedPackage& package) {
    bool allRead = true;
    for (const std::string& bifFile : package.BifFiles()) {
      if (package.RefusalOf(bifFile) != nullptr) continue;
      const UnreadSections& unread = package.Unread(bifFile);
      if (unread.names.empty()) continue;
      allRead = false;
      std::string line = "failed     description " + FileNameOf(bifFile) + ": " +
                         std::to_string(unread.names.size()) + " of its " +
                         std::to_string(unread.total) +
                         " sections are not read, so nothing of them is installed:";
      for (std::size_t i = 0; i < unread.names.size() && i < kListedUnreadSections; ++i)
        line += " [" + unread.names[i] + "]";
      if (unread.names.size() > kListedUnreadSections) line += " ...";
      m_log.Line(line);
    }
    return allRead;
  }

  // "installed  [X] FW a.hex -> <destination>; <destination>: <why not>"
  void LogStep(const StepOutcome& outcome) {
    const SetupStep& step = outcome.step;
    std::string line = PadRight(CopyResultName(outcome.result), 11) +
                       (step.section.empty() ? "" : "[" + step.section + "] ") +
                       StepKindName(step.kind) + " " + step.plan.rowName;
    if (outcome.copies.empty()) {
      line += ": " + outcome.reason;
    } else {
      line += " -> ";
      for (std::size_t i = 0; i < outcome.copies.size(); ++i) {
        const RootCopy& copy = outcome.copies[i];
        if (i > 0) line += "; ";
        line += copy.destination;
        if (copy.result != CopyResult::Installed) line += ": " + copy.reason;
        if (copy.unchanged) line += ": already installed";
      }
    }
    m_log.Line(line);
  }

  // What each file ended with, as the wizard's list shows it; true when every
  // file was installed.
  bool LogFiles(const std::vector<FileVerdict>& verdicts) {
    bool allInstalled = true;
    for (const FileVerdict& verdict : verdicts) {
      std::string line = "file " + PadRight(CopyResultName(verdict.result), 10) + verdict.name;
      if (verdict.result != CopyResult::Installed) {
        allInstalled = false;
        line += ": " + verdict.reason;
      }
      m_log.Line(line);
    }
    return allInstalled;
  }

  // Finish with the box ticked: the notes go to the log instead of boxes.
  int LaunchTool() {
    const LaunchChoice choice =
        ChooseUpdateTool(m_tools, [](const std::string& path) { return FileExists(path.c_str()); });
    for (const unsigned messageId : choice.messageIds) {
      std::string text = LoadStringText(messageId);
      std::string::size_type start = 0;
      for (;;) {
        const std::string::size_type end = text.find('\n', start);
        m_log.Line("note: " + text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
      }
    }
    if (choice.strLaunch.empty() || !FileExists(choice.strLaunch.c_str())) {
      m_log.Line(
          "not started: no update tool executable" +
          (choice.strLaunch.empty() ? std::string() : " (" + choice.strLaunch + " is missing)"));
      return kExitLaunchFailed;
    }
    if (!ShellOpenQuiet(choice.strLaunch, ShowCommand::Hide)) {
      m_log.Line("not started: " + choice.strLaunch + " could not be started");
      return kExitLaunchFailed;
    }
    m_log.Line("started " + choice.strLaunch);
    return kExitOk;
  }

  int Finish(int result) {
    LogIdentityOnceKnown(true);
    // A log that lost lines is a failed step of its own.
    if (result == kExitOk && !m_log.Complete()) result = kExitLogFailed;
    m_log.Line("Exit code " + std::to_string(result));
    m_log.Line("Log: " + m_log.Path());
    if (!m_log.Complete()) WriteStderr("Tolvane: the log " + m_log.Path() + " is incomplete\n");
    return result;
  }

  const UnattendedOptions& m_options;
  CInstallLog m_log;
  UpdateTools m_tools;
  std::optional<CPendingIdentity> m_pendingIdentity;
  std::optional<PackageIdentity> m_identity;  // of the package, as logged
  std::map<std::string, RecordedCopy> m_recordedCopies;  // /QUICK: what the receipts vouch for
  std::string m_strPackageDir;
  std::vector<std::string> m_roots;
};

}  // namespace

int RunUnattended(const UnattendedOptions& options) {
  SuppressSystemErrorBoxes();
  return CUnattendedSetup(options).Run();
}
