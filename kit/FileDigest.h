// The size and SHA-256 of a file's bytes, read once.
#pragma once

#include "kit/Sha256.h"
#include "platform/file_ops.h"

#include <cstdint>
#include <optional>
#include <string>

struct FileDigest {
  std::int64_t size = 0;
  CSha256::Digest sha256{};
};

// nullopt when the path is not a regular file or cannot be read to its end.
std::optional<FileDigest> DigestOfFile(const std::string& path);

// The same; stamp: the change stamp of the file read, when it had the same
// one before and after its bytes were read (the digest is then that
// version's), else nullopt. Both looks go through the handle the bytes are
// read with, so they are of the very file read.
std::optional<FileDigest> DigestOfFile(const std::string& path,
                                       std::optional<FileChangeStamp>& stamp);
