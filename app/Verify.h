// --verify: is the package installed, intact? Every file Setup would install
// is checked in every firmware root, against the package's own bytes or,
// with --receipt, against the receipts the installs left (so that a root can
// be checked without the package). Only looks: writes nothing and creates
// no registry key.
#pragma once

#include <string>
#include <vector>

enum class VerifyState {
  Missing,     // nothing there, or something in the way of the file
  Different,   // another size or other bytes
  Unreadable,  // there, but it cannot be read
  Refused,     // Setup would not install it, so the package is never whole
  NoReceipt,   // --receipt: a root without any receipt
  BadReceipt,  // --receipt: a receipt that cannot be read
};
// "missing", "different", "unreadable", "refused", "no receipt", "bad receipt".
const char* VerifyStateName(VerifyState state);

struct VerifyProblem {
  VerifyState state = VerifyState::Missing;
  std::string root;
  std::string path;    // the destination (or the receipt, the source)
  std::string reason;  // what more there is to say ("" when nothing)
};

// --receipt: a receipt that was read, and whether it still tells what its
// files should hold (a later install of another package may have replaced
// some of them).
struct VerifiedReceipt {
  std::string path;
  std::string packageIdentity;
  std::string installedAt;
  bool current = true;  // no file of it is listed by a later receipt
};

struct VerifyReport {
  std::vector<std::string> roots;
  std::vector<VerifiedReceipt> receipts;
  std::size_t checked = 0;  // destinations looked at
  std::vector<VerifyProblem> problems;
  bool Installed() const { return problems.empty() && checked > 0; }
};

// Against the package in folder (its description files already scanned).
VerifyReport VerifyAgainstPackage(const std::string& folder, const std::vector<std::string>& roots);
// Against the receipts in each root: for every destination, the one of the
// latest receipt that lists it.
VerifyReport VerifyAgainstReceipts(const std::vector<std::string>& roots);

// One line per problem and a summary line.
std::string FormatVerifyText(const VerifyReport& report);
// The same as one JSON document.
std::string FormatVerifyJson(const VerifyReport& report, const std::string& packageDir,
                             bool receipts);

// The command: 0 when everything is in place, 8 when not, 2 without an
// update tool, 3 when the package holds nothing to install, 5 when its
// folder cannot be read.
// givenRoots (/ROOT) stand in for the update tools' roots when not empty.
int RunVerify(const std::string& folder, bool againstReceipts, bool asJson,
              const std::vector<std::string>& givenRoots = {});
