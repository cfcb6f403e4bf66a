/*
 * Gathers the files that identify a package (its description files and the sources of its setup
 * steps), hashes them on several threads and folds each file's name, size and SHA-256 into one
 * digest. Threads share a CIdentityHashing: each takes the next index from m_next and writes only
 * that slot of m_entries. One unreadable file leaves the package with no identity.
 */
#include "package/PackageIdentity.h"

#include "kit/FileDigest.h"
#include "kit/mbstring.h"
#include "platform/codepage.h"
#include "platform/files.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <system_error>
#include <thread>

namespace {

bool IsPlainFile(const std::string& path) { return PathExists(path) && !PathIsDirectory(path); }

// As many as the processor runs at once, within reason: beyond that the
// disk, not the hashing, sets the pace.
std::size_t HashingThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  // An unknown count (0) gives 1 thread; 8 cores give 4.
  return std::clamp<std::size_t>(cores, 1, 4);
}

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
    // Missing paths and folders are skipped; of paths with the same identity name, only the first
    // is kept.
    if (IsPlainFile(path) && names.insert(PackageIdentityName(path)).second) files.push_back(path);
  };
  for (const std::string& bifFile : bifFiles) add(bifFile);
  for (const SetupStep& step : ListSetupSteps(packageDir, descriptions, {})) add(step.plan.source);
  return files;
}

CIdentityHashing::CIdentityHashing(std::vector<std::string> files)
    : m_files(std::move(files)), m_entries(m_files.size()) {}

void CIdentityHashing::HashFiles() {
  // Each thread stops once any thread has marked a file unreadable.
  for (std::size_t i = m_next++; i < m_files.size() && !m_unreadable; i = m_next++) {
    const std::string& path = m_files[i];
    std::optional<FileChangeStamp> stamp;
    const std::optional<FileDigest> digest = DigestOfFile(path, stamp);
    if (!digest) {
      m_unreadable = true;
      return;
    }
    m_entries[i] =
        PackageIdentityEntry{PackageIdentityName(path), path, digest->size, digest->sha256, stamp};
  }
}

std::optional<PackageIdentity> CIdentityHashing::Result() {
  if (m_unreadable) return std::nullopt;
  PackageIdentity identity;
  // Without a failure, every index was taken and hashed before the loops ended, so every slot
  // holds an entry.
  for (std::optional<PackageIdentityEntry>& entry : m_entries)
    identity.files.push_back(std::move(*entry));
  identity.digest = PackageIdentityDigest(identity.files);
  return identity;
}

CSha256::Digest PackageIdentityDigest(std::vector<PackageIdentityEntry>& files) {
  // Sorting by name makes the digest independent of the file order and of which thread hashed
  // what.
  std::sort(
      files.begin(), files.end(),
      [](const PackageIdentityEntry& a, const PackageIdentityEntry& b) { return a.name < b.name; });
  CSha256 hasher;
  for (const PackageIdentityEntry& file : files) {
    // One line per file, e.g. "SETUP.BIF\t1234\t" followed by the hex digest and "\n".
    hasher.Add(file.name + "\t" + std::to_string(file.size) + "\t" + CSha256::ToHex(file.sha256) +
               "\n");
  }
  return hasher.Finish();
}

std::optional<PackageIdentity> ComputePackageIdentity(const std::vector<std::string>& files) {
  CIdentityHashing hashing(files);
  const std::size_t helpers =
      files.size() > 1 ? std::min<std::size_t>(HashingThreads(), files.size()) - 1 : 0;
  std::vector<std::thread> started;
  try {
    while (started.size() < helpers) started.emplace_back([&hashing] { hashing.HashFiles(); });
  } catch (const std::system_error&) {
    // Fewer threads (or this one alone) hash the rest.
  }
  hashing.HashFiles();
  // The helpers use hashing by reference, so all must finish before Result reads its entries.
  for (std::thread& thread : started) thread.join();
  return hashing.Result();
}

std::optional<PackageIdentity> ComputePackageIdentity(
    const std::string& packageDir, const std::vector<std::string>& bifFiles,
    const std::vector<DescriptionFiles>& descriptions) {
  return ComputePackageIdentity(PackageIdentityFiles(packageDir, bifFiles, descriptions));
}
