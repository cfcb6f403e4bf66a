/*
 * Hashes a file in one pass and counts its size as it reads. One overload also reports the file's
 * change stamp, but only when that stamp did not move during the read.
 */
#include "kit/FileDigest.h"

#include "platform/file_io.h"

#include <vector>

namespace {

std::optional<FileDigest> DigestOfOpenFile(CFileReader& reader) {
  // Large enough that the system's per-call cost does not show, small enough
  // for the stack of any thread.
  std::vector<unsigned char> buffer(256 * 1024);
  CSha256 hasher;
  FileDigest digest;
  for (;;) {
    const std::size_t got = reader.Read(buffer.data(), buffer.size());
    if (got == 0) break;
    hasher.Add(buffer.data(), got);
    digest.size += static_cast<std::int64_t>(got);
  }
  // A zero-byte read ends the loop both at end of file and on error. Failed tells the two apart,
  // and an error gives no digest.
  if (reader.Failed()) return std::nullopt;
  digest.sha256 = hasher.Finish();
  return digest;
}

}  // namespace

std::optional<FileDigest> DigestOfFile(const std::string& path) {
  CFileReader reader;
  if (!reader.Open(path)) return std::nullopt;
  return DigestOfOpenFile(reader);
}

std::optional<FileDigest> DigestOfFile(const std::string& path,
                                       std::optional<FileChangeStamp>& stamp) {
  // Reset first, so every early return leaves the stamp empty.
  stamp.reset();
  CFileReader reader;
  if (!reader.Open(path)) return std::nullopt;
  const std::optional<FileChangeStamp> before = reader.Stamp();
  std::optional<FileDigest> digest = DigestOfOpenFile(reader);
  if (digest && before && before == reader.Stamp()) stamp = before;
  return digest;
}
