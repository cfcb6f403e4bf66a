#include "package/PackageIdentity.h"

#include "kit/FileDigest.h"
#include "kit/mbstring.h"
#include "platform/codepage.h"
#include "platform/files.h"

#include <algorithm>
#include <set>

namespace {

bool IsPlainFile(const std::string& path) { return PathExists(path) && !PathIsDirectory(path); }

}  // namespace

// ASCII letters only, so that the identity does not depend on the code page
// of the machine that computes it.
std::string PackageIdentityName(const std::string& path) {
  return AsciiUpper(AnsiToUtf8(FileNameOf(path)));
}

std::vector<std::string> PackageIdentityFiles(const std::string& packageDir,
                                              const std::vector<std::string>& bifFiles,
                                              const std::vector<DescriptionFiles>& descriptions) {
  std::vector<std::string> files;
  std::set<std::string> names;
  auto add = [&](const std::string& path) {
    if (IsPlainFile(path) && names.insert(PackageIdentityName(path)).second) files.push_back(path);
  };
  for (const std::string& bifFile : bifFiles) add(bifFile);
  for (const SetupStep& step : ListSetupSteps(packageDir, descriptions, {})) add(step.plan.source);
  return files;
}

std::optional<PackageIdentity> ComputePackageIdentity(const std::vector<std::string>& files) {
  PackageIdentity identity;
  for (const std::string& path : files) {
    std::optional<FileStamp> stamp = GetFileStamp(path);
    const std::optional<FileDigest> digest = DigestOfFile(path);
    if (!digest) return std::nullopt;
    if (stamp != GetFileStamp(path)) stamp.reset();
    identity.files.push_back(
        {PackageIdentityName(path), path, digest->size, digest->sha256, stamp});
  }
  std::sort(
      identity.files.begin(), identity.files.end(),
      [](const PackageIdentityEntry& a, const PackageIdentityEntry& b) { return a.name < b.name; });
  CSha256 hasher;
  for (const PackageIdentityEntry& file : identity.files) {
    hasher.Add(file.name + "\t" + std::to_string(file.size) + "\t" + CSha256::ToHex(file.sha256) +
               "\n");
  }
  identity.digest = hasher.Finish();
  return identity;
}

std::optional<PackageIdentity> ComputePackageIdentity(
    const std::string& packageDir, const std::vector<std::string>& bifFiles,
    const std::vector<DescriptionFiles>& descriptions) {
  return ComputePackageIdentity(PackageIdentityFiles(packageDir, bifFiles, descriptions));
}

bool PackageIdentity::StillCurrent() const {
  for (const PackageIdentityEntry& file : files) {
    if (!file.stamp || GetFileStamp(file.path) != file.stamp) return false;
  }
  return true;
}
