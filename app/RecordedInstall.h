// What the receipts tell of a package without reading its bytes: when every
// root holds a receipt of a package whose files all still have the stamps
// they had when it was hashed, that receipt's identity is the package's; and
// each destination that still has the stamp it had right after it was
// verified still holds its source's bytes. Only the file system's stamps are
// looked at, so a change that leaves every stamp as it was (the times set
// back on purpose, or damage below the file system) goes unseen; --verify
// reads the bytes.
#pragma once

#include "install/FileReplacer.h"
#include "install/SetupPlan.h"
#include "package/PackageIdentity.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct RecordedInstall {
  PackageIdentity identity;  // as the receipts recorded it
  // The copies the receipts vouch for, by upper-cased destination
  // (for CFileReplacer::SetRecordedCopies).
  std::map<std::string, RecordedCopy> copies;
};

// The install the roots' receipts record of the package; nullopt, with why
// in why, when a root has no receipt of it, or a file of it changed since.
std::optional<RecordedInstall> FindRecordedInstall(
    const std::string& packageDir, const std::vector<std::string>& bifFiles,
    const std::vector<DescriptionFiles>& descriptions, const std::vector<std::string>& roots,
    std::string& why);
