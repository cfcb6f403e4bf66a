// The size and SHA-256 of a file's bytes, read once.
#pragma once

#include "kit/Sha256.h"

#include <cstdint>
#include <optional>
#include <string>

struct FileDigest {
  std::int64_t size = 0;
  CSha256::Digest sha256{};
};

// nullopt when the path is not a regular file or cannot be read to its end.
std::optional<FileDigest> DigestOfFile(const std::string& path);
