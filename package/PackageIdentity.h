// A package's identity: one SHA-256 that changes when any description file,
// or any file a description names, changes its name, size or bytes, and
// that does not depend on where the package lies, on the order in which the
// folder lists its files, or on the letter case of their names.
//
// Exactly: the files are the package folder's description files ("*.bif")
// and every file that a description's FW, FWL or PARAM names, taken from the
// package folder as Setup takes it (by its file name) when it is a regular
// file there. Each is listed once under its file name, converted to UTF-8,
// with the ASCII letters a-z upper-cased. The list is sorted by those bytes,
// and the identity is the SHA-256 of the lines
//   <NAME> TAB <size in decimal> TAB <SHA-256 of the content, 64 lower-case hex> LF
// in that order.
#pragma once

#include "install/SetupPlan.h"
#include "kit/Sha256.h"
#include "platform/file_ops.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PackageIdentityEntry {
  std::string name;  // upper-cased UTF-8, as hashed
  std::string path;  // where it was read
  std::int64_t size = 0;
  CSha256::Digest sha256{};
  // What the file system told of it when it was read; none when it changed
  // while it was being read.
  std::optional<FileChangeStamp> stamp;
};

struct PackageIdentity {
  CSha256::Digest digest{};
  std::vector<PackageIdentityEntry> files;  // in hashing order

  std::string Hex() const { return CSha256::ToHex(digest); }
  // The first 16 hex digits: enough to tell packages apart in a file name.
  std::string ShortHex() const { return Hex().substr(0, 16); }
};

// The identity's digest over files (in any order; sorted here by name).
CSha256::Digest PackageIdentityDigest(std::vector<PackageIdentityEntry>& files);

// The name under which a file is hashed: its file name in UTF-8, a-z upper-cased.
std::string PackageIdentityName(const std::string& path);

// The files that make up the package: full paths, each once (by upper-cased
// name), in no particular order. bifFiles are the description files' full
// paths as the scan found them.
std::vector<std::string> PackageIdentityFiles(const std::string& packageDir,
                                              const std::vector<std::string>& bifFiles,
                                              const std::vector<DescriptionFiles>& descriptions);

// Hashing is most of an identity's time, and one file does not depend on
// another: every thread that takes part in hashing a package's files takes
// the next file not yet taken, until none is left.
class CIdentityHashing {
 public:
  explicit CIdentityHashing(std::vector<std::string> files);
  CIdentityHashing(const CIdentityHashing&) = delete;
  CIdentityHashing& operator=(const CIdentityHashing&) = delete;

  // Hashes files until none is left; any number of threads at once.
  void HashFiles();
  // The identity, once every HashFiles call has returned; nullopt when a
  // file cannot be read.
  std::optional<PackageIdentity> Result();

 private:
  std::vector<std::string> m_files;
  std::vector<std::optional<PackageIdentityEntry>> m_entries;
  std::atomic<std::size_t> m_next{0};
  std::atomic<bool> m_unreadable{false};
};

// The identity of those files; nullopt when one of them cannot be read.
std::optional<PackageIdentity> ComputePackageIdentity(const std::vector<std::string>& files);

// Both steps at once.
std::optional<PackageIdentity> ComputePackageIdentity(
    const std::string& packageDir, const std::vector<std::string>& bifFiles,
    const std::vector<DescriptionFiles>& descriptions);
