// A receipt: what an install that put every file in place left in a firmware
// root, so that the root can later be checked without the package. One JSON
// file per package and root, "tolvane-receipt-<first 16 hex digits of the
// package identity>.json" in the root itself:
//   {"schemaVersion": 1, "packageIdentity": "<64 hex>", "programVersion": "...",
//    "installedAt": "YYYY-MM-DDTHH:MM:SS.mmmZ", "root": "...",
//    "packageFiles": [{"name": "A.BIF", "size": N, "sha256": "<64 hex>",
//                      "stamp": "..."}, ...],
//    "files": [{"destination": "...", "size": N, "sha256": "<64 hex>",
//               "stamp": "..."}, ...]}
// Texts are UTF-8; destinations are full paths. packageFiles are the files
// the identity was hashed from, under their hashed names. A "stamp" is what
// the file system told of the file (FileChangeStamp) when it was hashed, or
// right after the install verified it; it is left out when not known, and
// receipts written before it existed have neither it nor packageFiles.
#pragma once

#include "platform/file_ops.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr int kReceiptSchemaVersion = 1;

struct ReceiptFile {
  std::string destination;  // ANSI, as the program names paths
  std::int64_t size = 0;
  std::string sha256;  // 64 lower-case hex digits
  std::optional<FileChangeStamp> stamp;

  bool operator==(const ReceiptFile& other) const;
};

struct ReceiptPackageFile {
  std::string name;  // as the identity hashes it (PackageIdentityName)
  std::int64_t size = 0;
  std::string sha256;  // 64 lower-case hex digits
  std::optional<FileChangeStamp> stamp;

  bool operator==(const ReceiptPackageFile& other) const;
};

struct Receipt {
  std::string packageIdentity;  // 64 lower-case hex digits
  std::string programVersion;
  std::string installedAt;  // UTC, ISO 8601 with milliseconds and "Z"
  std::string root;         // ANSI
  std::vector<ReceiptPackageFile> packageFiles;
  std::vector<ReceiptFile> files;

  // Everything but the time: what makes two receipts say the same.
  bool SameContent(const Receipt& other) const;
};

// "tolvane-receipt-<16 hex>.json".
std::string ReceiptFileName(const std::string& packageIdentity);
// The receipts' wildcard pattern in a root.
std::string ReceiptPattern(const std::string& root);

// "YYYY-MM-DDTHH:MM:SS.mmmZ" of a time in milliseconds since 1970 (UTC).
// Texts of this one form sort as their times do.
std::string UtcTimestamp(std::int64_t millisecondsSinceEpoch);
// The time now, for UtcTimestamp.
std::int64_t MillisecondsSinceEpoch();

// A stamp as a receipt holds it: its four numbers in hex, split by '-'.
std::string FormatChangeStamp(const FileChangeStamp& stamp);
std::optional<FileChangeStamp> ParseChangeStamp(const std::string& text);

std::string FormatReceipt(const Receipt& receipt);
// nullopt, with why in error, when text is not a receipt of this schema.
std::optional<Receipt> ParseReceipt(const std::string& text, std::string& error);

// Writes the receipt into its root whole or not at all (a temporary file
// beside it, then one rename over the receipt of the same package). "" on
// success, else why it was not written. An unchanged receipt (the same
// content) is left as it is; *unchanged then tells so.
std::string WriteReceipt(const Receipt& receipt, bool* unchanged = nullptr);

struct ReadReceipt {
  std::string path;
  std::optional<Receipt> receipt;  // nullopt when it cannot be read
  std::string error;
};
// Every receipt file in root, in no particular order.
std::vector<ReadReceipt> ReadReceipts(const std::string& root);
