/*
 * Decides, from receipts and file-system stamps alone, which package identity and which installed
 * copies need no rehashing. FindRecordedInstall first builds CPackageFilesNow from the package's
 * identity files. In each root it then picks the first receipt whose package-file stamps all still
 * match, and requires every root's pick to share one identity. It rehashes that identity from the
 * first receipt's recorded digests. Finally it keeps each receipt file entry that agrees in size
 * and hash with what the package would install there. Stamp lookups are cached per file, so
 * checking many receipts does not ask the file system twice about the same stamp.
 */
#include "app/RecordedInstall.h"

#include "app/InstallReceipts.h"
#include "app/Receipt.h"
#include "kit/mbstring.h"

namespace {

// The package's files by identity name, each looked at once for a stamp a
// receipt records (every root's receipt records the same ones).
class CPackageFilesNow {
 public:
  // Keys are identity names; if two paths share a name, the later path wins and Count counts the
  // name once.
  explicit CPackageFilesNow(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) m_files[PackageIdentityName(path)].path = path;
  }
  std::size_t Count() const { return m_files.size(); }
  const std::string* PathOf(const std::string& name) const {
    const auto found = m_files.find(name);
    return found == m_files.end() ? nullptr : &found->second.path;
  }
  // True when the file of that name still has stamp.
  bool Has(const std::string& name, const FileChangeStamp& stamp) {
    const auto found = m_files.find(name);
    if (found == m_files.end()) return false;
    File& file = found->second;
    // The file system is asked again only for a stamp different from the last one asked about;
    // each file caches one answer.
    if (!file.looked || file.lookedFor != stamp) {
      file.lookedFor = stamp;
      file.has = HasChangeStamp(file.path, stamp);
      file.looked = true;
    }
    return file.has;
  }

 private:
  struct File {
    std::string path;
    bool looked = false;
    FileChangeStamp lookedFor;
    bool has = false;
  };
  std::map<std::string, File> m_files;
};

// True when the receipt lists exactly these package files, each with the
// stamp it has now.
bool RecordsPackageAsItIs(const Receipt& receipt, CPackageFilesNow& files) {
  // A receipt listing more or fewer files than the package has now cannot match.
  if (receipt.packageFiles.size() != files.Count()) return false;
  for (const ReceiptPackageFile& recorded : receipt.packageFiles) {
    // A recorded stamp is required, and its size must equal the recorded size, so an inconsistent
    // entry is refused before the file system is asked.
    if (!recorded.stamp || recorded.size != recorded.stamp->size ||
        !files.Has(recorded.name, *recorded.stamp))
      return false;
  }
  return true;
}

// The identity the receipt records, hashed anew from its package files: a
// receipt whose parts do not add up vouches for nothing.
std::optional<PackageIdentity> IdentityOf(const Receipt& receipt, const CPackageFilesNow& files) {
  PackageIdentity identity;
  for (const ReceiptPackageFile& recorded : receipt.packageFiles) {
    PackageIdentityEntry entry;
    entry.name = recorded.name;
    // PathOf cannot return null here: this receipt passed RecordsPackageAsItIs, which found every
    // recorded name among the package's files.
    entry.path = *files.PathOf(recorded.name);
    entry.size = recorded.size;
    entry.stamp = recorded.stamp;
    // A digest that is not valid hex rejects the whole identity.
    if (!CSha256::FromHex(recorded.sha256, entry.sha256)) return std::nullopt;
    identity.files.push_back(std::move(entry));
  }
  identity.digest = PackageIdentityDigest(identity.files);
  // The rehashed digest must match the stored hex text exactly, or the receipt is not used.
  if (identity.Hex() != receipt.packageIdentity) return std::nullopt;
  return identity;
}

}  // namespace

std::optional<RecordedInstall> FindRecordedInstall(
    const std::string& packageDir, const std::vector<std::string>& bifFiles,
    const std::vector<DescriptionFiles>& descriptions, const std::vector<std::string>& roots,
    std::string& why) {
  CPackageFilesNow files(PackageIdentityFiles(packageDir, bifFiles, descriptions));

  // Each root's receipt of this package, found by its files' stamps.
  std::vector<Receipt> receipts;
  for (const std::string& root : roots) {
    std::optional<Receipt> match;
    for (ReadReceipt& read : ReadReceipts(root)) {
      if (!read.receipt || !RecordsPackageAsItIs(*read.receipt, files)) continue;
      // Roots after the first accept only a receipt with the first root's identity, so all roots
      // vouch for one package.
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
  // Reached only when roots is empty, since any root without a match has already returned.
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

  // Indexed like roots and receipts: entry i is what the package would install into roots[i].
  const std::optional<std::vector<std::vector<InstalledFile>>> installed =
      InstalledFiles(recorded.identity, packageDir, descriptions, roots);
  if (!installed) {
    why = "the package cannot be installed whole into these roots";
    return std::nullopt;
  }
  for (std::size_t i = 0; i < receipts.size(); ++i) {
    std::map<std::string, const ReceiptFile*> listed;
    // Destinations are matched without regard to case by upper-casing them; if a receipt lists one
    // twice, its later entry wins.
    for (const ReceiptFile& file : receipts[i].files)
      listed[MakeUpperAnsi(file.destination)] = &file;
    for (const InstalledFile& file : (*installed)[i]) {
      std::string key = MakeUpperAnsi(file.destination);
      const auto found = listed.find(key);
      if (found == listed.end()) continue;
      const ReceiptFile& receipted = *found->second;
      const PackageIdentityEntry& content = *file.content;
      // A receipt entry without a stamp, or with a size or digest that differs from the file the
      // package would place there, is skipped rather than treated as a failure.
      if (!receipted.stamp || receipted.size != content.size ||
          receipted.sha256 != CSha256::ToHex(content.sha256))
        continue;
      recorded.copies[std::move(key)] = {file.source, *content.stamp, *receipted.stamp};
    }
  }
  return recorded;
}
