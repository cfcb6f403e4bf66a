#include "app/RecordedInstall.h"

#include "app/InstallReceipts.h"
#include "app/Receipt.h"
#include "kit/mbstring.h"

namespace {

struct PackageFileNow {
  std::string path;
  FileChangeStamp stamp;
};

// True when the receipt lists exactly these package files, each with the
// stamp it has now.
bool RecordsPackageAsItIs(const Receipt& receipt,
                          const std::map<std::string, PackageFileNow>& files) {
  if (receipt.packageFiles.size() != files.size()) return false;
  for (const ReceiptPackageFile& recorded : receipt.packageFiles) {
    const auto found = files.find(recorded.name);
    if (found == files.end() || !recorded.stamp || *recorded.stamp != found->second.stamp ||
        recorded.size != found->second.stamp.size)
      return false;
  }
  return true;
}

// The identity the receipt records, hashed anew from its package files: a
// receipt whose parts do not add up vouches for nothing.
std::optional<PackageIdentity> IdentityOf(const Receipt& receipt,
                                          const std::map<std::string, PackageFileNow>& files) {
  PackageIdentity identity;
  for (const ReceiptPackageFile& recorded : receipt.packageFiles) {
    PackageIdentityEntry entry;
    entry.name = recorded.name;
    entry.path = files.at(recorded.name).path;
    entry.size = recorded.size;
    entry.stamp = recorded.stamp;
    if (!CSha256::FromHex(recorded.sha256, entry.sha256)) return std::nullopt;
    identity.files.push_back(std::move(entry));
  }
  identity.digest = PackageIdentityDigest(identity.files);
  if (identity.Hex() != receipt.packageIdentity) return std::nullopt;
  return identity;
}

}  // namespace

std::optional<RecordedInstall> FindRecordedInstall(
    const std::string& packageDir, const std::vector<std::string>& bifFiles,
    const std::vector<DescriptionFiles>& descriptions, const std::vector<std::string>& roots,
    std::string& why) {
  std::map<std::string, PackageFileNow> files;
  for (const std::string& path : PackageIdentityFiles(packageDir, bifFiles, descriptions)) {
    const std::optional<FileChangeStamp> stamp = GetFileChangeStamp(path);
    if (!stamp) {
      why = "the package's file " + path + " cannot be examined";
      return std::nullopt;
    }
    files[PackageIdentityName(path)] = {path, *stamp};
  }

  // Each root's receipt of this package, found by its files' stamps.
  std::vector<Receipt> receipts;
  for (const std::string& root : roots) {
    std::optional<Receipt> match;
    for (ReadReceipt& read : ReadReceipts(root)) {
      if (!read.receipt || !RecordsPackageAsItIs(*read.receipt, files)) continue;
      if (!receipts.empty() && read.receipt->packageIdentity != receipts[0].packageIdentity)
        continue;
      match = std::move(read.receipt);
      break;
    }
    if (!match) {
      why = "no receipt in " + root + " records this package with its files as they are now";
      return std::nullopt;
    }
    receipts.push_back(std::move(*match));
  }
  if (receipts.empty()) {
    why = "there is no firmware root";
    return std::nullopt;
  }
  RecordedInstall recorded;
  if (std::optional<PackageIdentity> identity = IdentityOf(receipts[0], files)) {
    recorded.identity = std::move(*identity);
  } else {
    why = "the receipt in " + roots[0] + " does not add up to its package identity";
    return std::nullopt;
  }

  const std::optional<std::vector<std::vector<InstalledFile>>> installed =
      InstalledFiles(recorded.identity, packageDir, descriptions, roots);
  if (!installed) {
    why = "the package cannot be installed whole into these roots";
    return std::nullopt;
  }
  for (std::size_t i = 0; i < receipts.size(); ++i) {
    std::map<std::string, const ReceiptFile*> listed;
    for (const ReceiptFile& file : receipts[i].files)
      listed[MakeUpperAnsi(file.destination)] = &file;
    for (const InstalledFile& file : (*installed)[i]) {
      std::string key = MakeUpperAnsi(file.destination);
      const auto found = listed.find(key);
      if (found == listed.end()) continue;
      const ReceiptFile& receipted = *found->second;
      const PackageIdentityEntry& content = *file.content;
      if (!receipted.stamp || receipted.size != content.size ||
          receipted.sha256 != CSha256::ToHex(content.sha256))
        continue;
      recorded.copies[std::move(key)] = {file.source, *content.stamp, *receipted.stamp};
    }
  }
  return recorded;
}
