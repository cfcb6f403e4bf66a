/*
 * Checks whether a package's files are in place in each firmware root, in one of two ways.
 * VerifyAgainstPackage plans Setup for the roots and turns each planned action into a problem.
 * VerifyAgainstReceipts reads each root's receipts and compares the size and SHA-256 of each
 * destination with the latest receipt that lists it. Both fill a VerifyReport (problems,
 * destinations checked, and receipts read), which FormatVerifyText or FormatVerifyJson prints.
 * RunVerify picks the roots, runs one check, prints the result, and then maps the report to an
 * exit code.
 */
#include "app/Verify.h"

#include "app/FirmwareRoots.h"

#include "app/CommandLine.h"
#include "app/Json.h"
#include "app/LoadedPackage.h"
#include "app/Receipt.h"
#include "app/ReportJson.h"
#include "app/ToolDiscovery.h"
#include "install/SetupPlan.h"
#include "kit/FileDigest.h"
#include "kit/mbstring.h"
#include "package/SectionLoader.h"
#include "platform/codepage.h"
#include "platform/console.h"
#include "platform/files.h"

#include <algorithm>
#include <map>

namespace {

// Pads with spaces up to width and leaves longer text as it is: "missing" at width 11 becomes
// "missing" plus four spaces, the same width as "bad receipt" and as the "receipt    " prefix, so
// the paths line up.
std::string PadRight(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// What a plan's action says about a file that should be in place.
void AddPlanProblem(const PlannedCopy& copy, std::vector<VerifyProblem>& problems) {
  switch (copy.action) {
    // An identical file is in place and adds no problem. A new file is missing, and a replaced
    // file differs.
    case PlanAction::Identical:
      return;
    case PlanAction::New:
      problems.push_back({VerifyState::Missing, copy.root, copy.destination, ""});
      return;
    case PlanAction::Replace:
      problems.push_back({VerifyState::Different, copy.root, copy.destination, ""});
      return;
    case PlanAction::Blocked:
      problems.push_back({VerifyState::Missing, copy.root, copy.destination, copy.reason});
      return;
    // A refusal is reported by the package's source path, not a destination; FormatVerifyJson
    // later prints that path relative to the package.
    case PlanAction::Refused:
      problems.push_back({VerifyState::Refused, copy.root, copy.step.plan.source, copy.reason});
      return;
  }
}

std::optional<VerifyProblem> CheckAgainstReceipt(const std::string& root, const ReceiptFile& file) {
  const std::string& path = file.destination;
  // A directory where the file should be counts as missing, not as unreadable.
  if (!PathExists(path) || PathIsDirectory(path))
    return VerifyProblem{VerifyState::Missing, root, path, ""};
  const std::optional<FileDigest> digest = DigestOfFile(path);
  if (!digest) return VerifyProblem{VerifyState::Unreadable, root, path, ""};
  // Size is compared before the hash, so a short or long file gets both byte counts in its reason
  // without any hex comparison.
  if (digest->size != file.size)
    return VerifyProblem{
        VerifyState::Different, root, path,
        std::to_string(digest->size) + " bytes, the receipt says " + std::to_string(file.size)};
  // The stored digest is compared as a hex string, character for character.
  if (CSha256::ToHex(digest->sha256) != file.sha256)
    return VerifyProblem{VerifyState::Different, root, path, "other bytes than the receipt's"};
  return std::nullopt;
}

}  // namespace

const char* VerifyStateName(VerifyState state) {
  switch (state) {
    case VerifyState::Missing:
      return "missing";
    case VerifyState::Different:
      return "different";
    case VerifyState::Unreadable:
      return "unreadable";
    case VerifyState::Refused:
      return "refused";
    case VerifyState::NoReceipt:
      return "no receipt";
    case VerifyState::BadReceipt:
      return "bad receipt";
  }
  // Reached only for a value outside the enumerators; it gives an empty name.
  return "";
}

VerifyReport VerifyAgainstPackage(const std::string& folder,
                                  const std::vector<std::string>& roots) {
  VerifyReport report;
  report.roots = roots;
  const CLoadedPackage package(folder, SectionKeys::SetupOnly);
  // Description files that are never read, and sections beyond what the
  // loader reads, are never installed: the package cannot be whole.
  for (const std::string& bifFile : package.BifFiles()) {
    if (const std::string* refusal = package.RefusalOf(bifFile)) {
      report.problems.push_back({VerifyState::Refused, "", bifFile, *refusal});
    } else if (const std::size_t unread = package.Unread(bifFile).names.size(); unread > 0) {
      report.problems.push_back(
          {VerifyState::Refused, "", bifFile,
           std::to_string(unread) + " of its sections are not read, so they are never installed"});
    }
  }
  const std::vector<SetupStep> steps = ListSetupSteps(folder, package.Descriptions(), roots);
  // Every planned copy counts once, identical ones too, so checked is copies times roots. A
  // package whose files are all refused ends with checked 0 and problems.
  for (const PlannedCopy& copy : PlanSetup(steps, roots)) {
    ++report.checked;
    AddPlanProblem(copy, report.problems);
  }
  return report;
}

VerifyReport VerifyAgainstReceipts(const std::vector<std::string>& roots) {
  VerifyReport report;
  report.roots = roots;
  for (const std::string& root : roots) {
    std::vector<ReadReceipt> receipts = ReadReceipts(root);
    if (receipts.empty()) {
      // The root itself stands as the path; nothing in that root is counted as checked.
      report.problems.push_back({VerifyState::NoReceipt, root, root, ""});
      continue;
    }
    // The latest install of a destination tells what it should hold.
    std::stable_sort(receipts.begin(), receipts.end(),
                     [](const ReadReceipt& a, const ReadReceipt& b) {
                       // An unreadable receipt sorts with an empty stamp, so it comes first.
                       // Stamps compare as plain strings, and a tie falls back to the path so the
                       // order stays fixed.
                       const std::string at = a.receipt ? a.receipt->installedAt : "";
                       const std::string bt = b.receipt ? b.receipt->installedAt : "";
                       return at != bt ? at < bt : a.path < b.path;
                     });
    // Keys are upper-cased, so destinations differing only in case are one file. Later receipts
    // overwrite the entry, while order keeps first appearance: if older A and newer B both list X,
    // X is checked once, against B's entry.
    std::map<std::string, const ReceiptFile*> expected;  // upper-case destination -> entry
    std::vector<std::string> order;
    for (const ReadReceipt& read : receipts) {
      if (!read.receipt) {
        report.problems.push_back({VerifyState::BadReceipt, root, read.path, read.error});
        continue;
      }
      // Pointers into the receipts are taken only after the sort, which moves them, and the vector
      // is not changed afterwards.
      for (const ReceiptFile& file : read.receipt->files) {
        const std::string key = MakeUpperAnsi(file.destination);
        if (expected.find(key) == expected.end()) order.push_back(key);
        expected[key] = &file;
      }
    }
    for (const ReadReceipt& read : receipts) {
      if (!read.receipt) continue;
      VerifiedReceipt verified{read.path, read.receipt->packageIdentity, read.receipt->installedAt,
                               true};
      for (const ReceiptFile& file : read.receipt->files)
        verified.current = verified.current && expected[MakeUpperAnsi(file.destination)] == &file;
      report.receipts.push_back(std::move(verified));
    }
    // One check per distinct destination per root, in order of first appearance.
    for (const std::string& key : order) {
      ++report.checked;
      if (std::optional<VerifyProblem> problem = CheckAgainstReceipt(root, *expected[key]))
        report.problems.push_back(std::move(*problem));
    }
  }
  return report;
}

std::string FormatVerifyText(const VerifyReport& report) {
  std::string text;
  // Receipt lines come first, then one line per problem, then the summary.
  for (const VerifiedReceipt& receipt : report.receipts) {
    text += "receipt    " + receipt.path + ": package " + receipt.packageIdentity + ", installed " +
            receipt.installedAt + (receipt.current ? "\n" : ", superseded\n");
  }
  for (const VerifyProblem& problem : report.problems) {
    text += PadRight(VerifyStateName(problem.state), 11) + problem.path;
    if (!problem.reason.empty()) text += ": " + problem.reason;
    text += "\n";
  }
  text += std::to_string(report.checked) + " files checked in " +
          std::to_string(report.roots.size()) + (report.roots.size() == 1 ? " root: " : " roots: ");
  // Installed needs no problems and at least one file checked, so an empty report reads "not
  // installed, nothing to check".
  if (report.Installed())
    text += "installed, every file in place\n";
  else if (report.problems.empty())
    text += "not installed, nothing to check\n";
  else
    text += "not installed, " + std::to_string(report.problems.size()) +
            (report.problems.size() == 1 ? " problem\n" : " problems\n");
  return text;
}

std::string FormatVerifyJson(const VerifyReport& report, const std::string& packageDir,
                             bool receipts) {
  const CPackagePaths paths(packageDir);
  JsonWriter json;
  json.BeginObject();
  // Against receipts, only the schema version is written and the package header is left out.
  if (receipts)
    json.Key("schemaVersion").Unsigned(kReportSchemaVersion);
  else
    WriteReportHeader(json, paths);
  json.Key("against").String(receipts ? "receipts" : "package");
  json.Key("roots").BeginArray();
  for (const std::string& root : report.roots) json.String(AnsiToUtf8(root));
  json.EndArray();
  if (receipts) {
    json.Key("receipts").BeginArray();
    for (const VerifiedReceipt& receipt : report.receipts) {
      json.BeginObject(true);
      json.Key("path").String(AnsiToUtf8(receipt.path));
      json.Key("packageIdentity").String(receipt.packageIdentity);
      json.Key("installedAt").String(receipt.installedAt);
      json.Key("current").Bool(receipt.current);
      json.EndObject();
    }
    json.EndArray();
  }
  json.Key("checked").Unsigned(report.checked);
  json.Key("installed").Bool(report.Installed());
  json.Key("problems").BeginArray();
  for (const VerifyProblem& problem : report.problems) {
    json.BeginObject(true);
    json.Key("state").String(VerifyStateName(problem.state));
    // Package-level refusals have an empty root, so they carry no root key.
    if (!problem.root.empty()) json.Key("root").String(AnsiToUtf8(problem.root));
    // A file Setup would refuse is named by its place in the package.
    json.Key("path").String(AnsiToUtf8(problem.state == VerifyState::Refused && !receipts
                                           ? paths.Relative(problem.path)
                                           : problem.path));
    if (!problem.reason.empty()) json.Key("reason").String(AnsiToUtf8(problem.reason));
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  return json.Text();
}

int RunVerify(const std::string& folder, bool againstReceipts, bool asJson,
              const std::vector<std::string>& givenRoots) {
  // Without /ROOT, roots come from the update tools discovered with RegAccess::OpenOnly.
  const std::vector<std::string> roots =
      givenRoots.empty()
          ? DiscoverUpdateTools(GetCommonAppDataFolder(), RegAccess::OpenOnly).Roots()
          : PathsOf(GivenRoots(givenRoots));
  // Only the package check needs the folder; against receipts a missing folder is not an error.
  if (!againstReceipts && !PathIsDirectory(folder)) {
    WriteStderr("Tolvane: --verify: no such folder: " + folder + "\n");
    return kExitFolderUnreadable;
  }
  const VerifyReport report =
      againstReceipts ? VerifyAgainstReceipts(roots) : VerifyAgainstPackage(folder, roots);
  // The report is printed before any exit code is chosen, so even a run with no roots prints its
  // summary.
  WriteStdout(asJson ? FormatVerifyJson(report, folder, againstReceipts)
                     : FormatVerifyText(report));
  // No roots takes precedence over every other result.
  if (roots.empty()) return kExitNoUpdateTool;
  // In the package check, nothing planned and nothing refused means the package holds nothing to
  // install.
  if (!againstReceipts && report.checked == 0 && report.problems.empty())
    return kExitNothingToInstall;
  return report.Installed() ? kExitOk : kExitNotInstalled;
}
