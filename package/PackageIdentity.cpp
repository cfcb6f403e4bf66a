#include "package/PackageIdentity.h"

#include "kit/FileDigest.h"
#include "kit/mbstring.h"
#include "platform/codepage.h"
#include "platform/files.h"

#include <algorithm>
#include <set>

namespace {

std::string FileNameOf(const std::string& path) {
  const std::string::size_type slash = MbFindLast(path, '\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ASCII letters only, so that the identity does not depend on the code page
// of the machine that computes it.
std::string IdentityName(const std::string& path) {
  std::string name = AnsiToUtf8(FileNameOf(path));
  for (char& ch : name) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return name;
}

bool IsPlainFile(const std::string& path) { return PathExists(path) && !PathIsDirectory(path); }

}  // namespace

std::vector<std::string> PackageIdentityFiles(const std::string& packageDir,
                                              const std::vector<std::string>& bifFiles,
                                              const std::vector<DescriptionFiles>& descriptions) {
  std::vector<std::string> files;
  std::set<std::string> names;
  auto add = [&](const std::string& path) {
    if (IsPlainFile(path) && names.insert(IdentityName(path)).second) files.push_back(path);
  };
  for (const std::string& bifFile : bifFiles) add(bifFile);
  for (const SetupStep& step : ListSetupSteps(packageDir, descriptions, {})) add(step.plan.source);
  return files;
}

std::optional<PackageIdentity> ComputePackageIdentity(const std::vector<std::string>& files) {
  PackageIdentity identity;
  for (const std::string& path : files) {
    const std::optional<FileDigest> digest = DigestOfFile(path);
    if (!digest) return std::nullopt;
    identity.files.push_back({IdentityName(path), path, digest->size, digest->sha256});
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
