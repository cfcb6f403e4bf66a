// The receipts an install leaves once every file of the package is in place:
// one per firmware root, listing what Setup put into that root.
#pragma once

#include "app/Receipt.h"
#include "install/SetupPlan.h"
#include "install/SetupRun.h"
#include "package/PackageIdentity.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A file the package's steps leave in a root: its destination, and the
// package file that ends there (of the last step that names it).
struct InstalledFile {
  std::string destination;
  std::string source;                   // the step's source path
  const PackageIdentityEntry* content;  // the source's entry in the identity
};

// For each root, in root order, the files the package's steps leave in it:
// each destination once, in the order first named. nullopt when a step is
// refused or its source is not part of the identity (the package cannot be
// installed whole).
std::optional<std::vector<std::vector<InstalledFile>>> InstalledFiles(
    const PackageIdentity& identity, const std::string& packageDir,
    const std::vector<DescriptionFiles>& descriptions, const std::vector<std::string>& roots);

// The destinations an install left verified, by upper-cased path
// (CFileReplacer::VerifiedCopies).
using VerifiedCopies = std::map<std::string, VerifiedCopy>;

// The receipts for the package's steps into roots, one per root, in root
// order; the files' sizes and digests are the package's own (every copy was
// verified against its source). Their stamps are those in verified, else as
// the destinations have them now. nullopt, with why, when the package cannot
// be installed whole into the roots, or when a copy in verified was taken
// from a package file as it was before or after the identity hashed it.
std::optional<std::vector<Receipt>> MakeInstallReceipts(
    const PackageIdentity& identity, const std::string& packageDir,
    const std::vector<DescriptionFiles>& descriptions, const std::vector<std::string>& roots,
    std::int64_t installedAtMs, const VerifiedCopies& verified, std::string& why);

// What writing one root's receipt came to.
struct ReceiptOutcome {
  std::string path;   // the receipt's path ("" when none could be made)
  std::string error;  // "" when written (or already there, unchanged)
  bool unchanged = false;
};

// Whether a run put the whole package in place: every file it met ended
// installed, and every section of every description file was read.
bool InstalledWhole(const std::vector<FileVerdict>& verdicts,
                    const std::vector<std::string>& bifFiles);

// Computes the package's identity and writes a receipt into each root,
// replacing the receipt of the same package and keeping the others.
// known: the identity hashed during the run (nullptr: hashed now); verified:
// the copies the run left verified.
std::vector<ReceiptOutcome> RecordInstall(const std::string& packageDir,
                                          const std::vector<std::string>& bifFiles,
                                          const std::vector<DescriptionFiles>& descriptions,
                                          const std::vector<std::string>& roots,
                                          const PackageIdentity* known = nullptr,
                                          const VerifiedCopies& verified = {});
