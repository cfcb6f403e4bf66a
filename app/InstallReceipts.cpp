/*
 * Records a finished install as one receipt per firmware root. RecordInstall uses the package
 * identity it is given or computes one. MakeInstallReceipts builds the receipts from
 * InstalledFiles, which matches every setup step's source to an entry of the identity, and each
 * receipt is then written under its root. A refused step, a source the identity lacks, or a
 * package file changed during its copy gives no receipt, with the reason in why. InstalledWhole
 * tells whether every file was installed and every description reads without problems.
 */
#include "app/InstallReceipts.h"

#include "app/ProgramVersion.h"
#include "kit/mbstring.h"
#include "package/DescriptionCheck.h"
#include "package/SectionLoader.h"

#include <map>

namespace {

// Why no receipt is made when the package cannot be hashed, or cannot be
// installed whole into the roots.
constexpr char kPackageNotWhole[] = "the package's files cannot be read whole to record them";

}  // namespace

std::optional<std::vector<std::vector<InstalledFile>>> InstalledFiles(
    const PackageIdentity& identity, const std::string& packageDir,
    const std::vector<DescriptionFiles>& descriptions, const std::vector<std::string>& roots) {
  // Identity entries by file name, so each step's source is found by the name PackageIdentityName
  // gives it.
  std::map<std::string, const PackageIdentityEntry*> byName;
  for (const PackageIdentityEntry& file : identity.files) byName[file.name] = &file;

  std::vector<std::vector<InstalledFile>> installed(roots.size());
  // A destination that several sections name is listed once.
  std::vector<std::map<std::string, std::size_t>> listed(roots.size());
  for (const SetupStep& step : ListSetupSteps(packageDir, descriptions, roots)) {
    const auto found = byName.find(PackageIdentityName(step.plan.source));
    // One refused step or one source outside the identity leaves the whole list missing rather
    // than partly filled.
    if (step.plan.refusal != InstallRefusal::None || found == byName.end()) return std::nullopt;
    // destinations[i] is the copy for roots[i]; a step with fewer destinations than roots adds to
    // the first roots only.
    for (std::size_t i = 0; i < step.plan.destinations.size() && i < roots.size(); ++i) {
      InstalledFile file{step.plan.destinations[i], step.plan.source, found->second};
      const auto [at, added] =
          listed[i].emplace(MakeUpperAnsi(file.destination), installed[i].size());
      if (added)
        installed[i].push_back(std::move(file));
      else
        installed[i][at->second] = std::move(file);
    }
  }
  return installed;
}

std::optional<std::vector<Receipt>> MakeInstallReceipts(
    const PackageIdentity& identity, const std::string& packageDir,
    const std::vector<DescriptionFiles>& descriptions, const std::vector<std::string>& roots,
    std::int64_t installedAtMs, const VerifiedCopies& verified, std::string& why) {
  const std::optional<std::vector<std::vector<InstalledFile>>> installed =
      InstalledFiles(identity, packageDir, descriptions, roots);
  if (!installed) {
    why = kPackageNotWhole;
    return std::nullopt;
  }
  std::vector<Receipt> receipts;
  for (std::size_t i = 0; i < roots.size(); ++i) {
    Receipt receipt;
    receipt.packageIdentity = identity.Hex();
    receipt.programVersion = kProductVersion;
    receipt.installedAt = UtcTimestamp(installedAtMs);
    receipt.root = roots[i];
    // Every root's receipt lists the whole package, the same list for each root.
    for (const PackageIdentityEntry& file : identity.files)
      receipt.packageFiles.push_back(
          {file.name, file.size, CSha256::ToHex(file.sha256), file.stamp});
    for (const InstalledFile& file : (*installed)[i]) {
      // verified uses the same key as listed above, the upper-cased destination.
      const auto copy = verified.find(MakeUpperAnsi(file.destination));
      // A package file changed between its copy and its hashing: the copy
      // holds other bytes than those the receipt would name.
      if (copy != verified.end() && file.content->stamp != copy->second.source) {
        why = FileNameOf(file.source) +
              " of the package changed while it was installed; install the package again";
        return std::nullopt;
      }
      receipt.files.push_back(
          {file.destination, file.content->size, CSha256::ToHex(file.content->sha256),
           copy != verified.end() ? std::optional<FileChangeStamp>(copy->second.destination)
                                  : GetFileChangeStamp(file.destination)});
    }
    receipts.push_back(std::move(receipt));
  }
  return receipts;
}

bool InstalledWhole(const std::vector<FileVerdict>& verdicts,
                    const std::vector<std::string>& bifFiles) {
  // No verdicts means nothing was installed, which does not count as whole.
  if (verdicts.empty()) return false;
  for (const FileVerdict& verdict : verdicts) {
    if (verdict.result != CopyResult::Installed) return false;
  }
  for (const std::string& bifFile : bifFiles) {
    // A description with a problem, or with any section left unread, also rules out a whole
    // install.
    if (CheckDescriptionFile(bifFile) || CountUnreadSections(bifFile) > 0) return false;
  }
  return true;
}

std::vector<ReceiptOutcome> RecordInstall(const std::string& packageDir,
                                          const std::vector<std::string>& bifFiles,
                                          const std::vector<DescriptionFiles>& descriptions,
                                          const std::vector<std::string>& roots,
                                          const PackageIdentity* known,
                                          const VerifiedCopies& verified) {
  std::vector<ReceiptOutcome> outcomes;
  // A file changed since the run hashed it is no matter here: each copy is
  // tied to the bytes the identity hashed, or no receipt is made.
  const std::optional<PackageIdentity> identity =
      known != nullptr ? std::optional<PackageIdentity>(*known)
                       : ComputePackageIdentity(packageDir, bifFiles, descriptions);
  // Filled ahead so that a package whose identity cannot be computed reports kPackageNotWhole.
  std::string why = kPackageNotWhole;
  const std::optional<std::vector<Receipt>> receipts =
      identity ? MakeInstallReceipts(*identity, packageDir, descriptions, roots,
                                     MillisecondsSinceEpoch(), verified, why)
               : std::nullopt;
  if (!receipts) {
    // A single outcome with an empty path and the reason stands for no receipt at all.
    outcomes.push_back({"", why, false});
    return outcomes;
  }
  for (const Receipt& receipt : *receipts) {
    ReceiptOutcome outcome;
    // The file name is made from the identity's hex, so it follows the package's identity.
    outcome.path = receipt.root + "\\" + ReceiptFileName(receipt.packageIdentity);
    // WriteReceipt returns the error and sets unchanged itself.
    outcome.error = WriteReceipt(receipt, &outcome.unchanged);
    outcomes.push_back(std::move(outcome));
  }
  return outcomes;
}
