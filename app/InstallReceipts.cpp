#include "app/InstallReceipts.h"

#include "app/ProgramVersion.h"
#include "kit/mbstring.h"
#include "package/DescriptionCheck.h"
#include "package/SectionLoader.h"

#include <map>

std::optional<std::vector<Receipt>> MakeInstallReceipts(
    const PackageIdentity& identity, const std::string& packageDir,
    const std::vector<DescriptionFiles>& descriptions, const std::vector<std::string>& roots,
    std::int64_t installedAtMs, const VerifiedStamps& verified) {
  std::map<std::string, const PackageIdentityEntry*> byName;
  for (const PackageIdentityEntry& file : identity.files) byName[file.name] = &file;

  std::vector<Receipt> receipts;
  for (const std::string& root : roots) {
    Receipt receipt;
    receipt.packageIdentity = identity.Hex();
    receipt.programVersion = kProductVersion;
    receipt.installedAt = UtcTimestamp(installedAtMs);
    receipt.root = root;
    for (const PackageIdentityEntry& file : identity.files)
      receipt.packageFiles.push_back(
          {file.name, file.size, CSha256::ToHex(file.sha256), file.stamp});
    receipts.push_back(std::move(receipt));
  }
  // A destination that several sections name is listed once.
  std::vector<std::map<std::string, std::size_t>> listed(roots.size());
  for (const SetupStep& step : ListSetupSteps(packageDir, descriptions, roots)) {
    const auto found = byName.find(PackageIdentityName(step.plan.source));
    if (step.plan.refusal != InstallRefusal::None || found == byName.end()) return std::nullopt;
    const PackageIdentityEntry& source = *found->second;
    for (std::size_t i = 0; i < step.plan.destinations.size() && i < roots.size(); ++i) {
      const std::string& destination = step.plan.destinations[i];
      std::string key = MakeUpperAnsi(destination);
      const auto stamp = verified.find(key);
      ReceiptFile file{destination, source.size, CSha256::ToHex(source.sha256),
                       stamp != verified.end() ? std::optional<FileChangeStamp>(stamp->second)
                                               : GetFileChangeStamp(destination)};
      const auto [at, added] = listed[i].emplace(std::move(key), receipts[i].files.size());
      if (added)
        receipts[i].files.push_back(std::move(file));
      else
        receipts[i].files[at->second] = std::move(file);
    }
  }
  return receipts;
}

bool InstalledWhole(const std::vector<FileVerdict>& verdicts,
                    const std::vector<std::string>& bifFiles) {
  if (verdicts.empty()) return false;
  for (const FileVerdict& verdict : verdicts) {
    if (verdict.result != CopyResult::Installed) return false;
  }
  for (const std::string& bifFile : bifFiles) {
    if (CheckDescriptionFile(bifFile) || CountUnreadSections(bifFile) > 0) return false;
  }
  return true;
}

std::vector<ReceiptOutcome> RecordInstall(const std::string& packageDir,
                                          const std::vector<std::string>& bifFiles,
                                          const std::vector<DescriptionFiles>& descriptions,
                                          const std::vector<std::string>& roots,
                                          const PackageIdentity* known,
                                          const VerifiedStamps& verified) {
  std::vector<ReceiptOutcome> outcomes;
  const std::optional<PackageIdentity> identity =
      known != nullptr && known->StillCurrent()
          ? std::optional<PackageIdentity>(*known)
          : ComputePackageIdentity(packageDir, bifFiles, descriptions);
  const std::optional<std::vector<Receipt>> receipts =
      identity ? MakeInstallReceipts(*identity, packageDir, descriptions, roots,
                                     MillisecondsSinceEpoch(), verified)
               : std::nullopt;
  if (!receipts) {
    outcomes.push_back({"", "the package's files cannot be read whole to record them", false});
    return outcomes;
  }
  for (const Receipt& receipt : *receipts) {
    ReceiptOutcome outcome;
    outcome.path = receipt.root + "\\" + ReceiptFileName(receipt.packageIdentity);
    outcome.error = WriteReceipt(receipt, &outcome.unchanged);
    outcomes.push_back(std::move(outcome));
  }
  return outcomes;
}
