/*
 * Checks that a copy matches its source, either a second file or the source's bytes held in
 * memory. Each check compares sizes first, because that is cheap, and then compares content one
 * chunk at a time. It stops at the first difference or read failure. The result names the kind of
 * mismatch, and DescribeCopyCheck turns it into text. Both comparison loops use per-thread
 * buffers, so threads that check different copies at the same time do not share memory.
 */
#include "install/CopyCheck.h"

#include "platform/file_io.h"
#include "platform/file_ops.h"

#include <cstring>
#include <memory>

namespace {

// Small enough to stay in the processor's cache between the read and the
// comparison, and for a thread that checks one copy to take little fresh
// memory.
constexpr std::size_t kChunkSize = 1 << 16;

// Reads a whole file through read(buffer, size, failed) and compares it with
// bytes, a chunk at a time.
template <typename ReadChunk>
CopyCheck CompareReadWithBytes(ReadChunk read, const char* bytes, std::size_t size) {
  // Each thread gets its own buffer and keeps it across calls, so copies checked side by side
  // never share a chunk.
  thread_local const std::unique_ptr<char[]> chunk = std::make_unique<char[]>(kChunkSize);
  std::size_t offset = 0;
  for (;;) {
    bool failed = false;
    const std::size_t got = read(chunk.get(), kChunkSize, failed);
    if (failed) return CopyCheck::DestinationUnreadable;
    // A read of zero bytes marks the end of the file. For example, with size 100000 and 64 KiB
    // chunks, the reads return 65536, then 34464, then 0, and offset is then 100000, which gives
    // Identical.
    if (got == 0) return offset == size ? CopyCheck::Identical : CopyCheck::SizeDiffers;
    // A read that goes beyond the remaining source bytes means the file is longer than size.
    // Stopping here also keeps memcmp within bytes.
    if (got > size - offset) return CopyCheck::SizeDiffers;
    if (std::memcmp(chunk.get(), bytes + offset, got) != 0) return CopyCheck::ContentDiffers;
    offset += got;
  }
}

}  // namespace

CopyCheck CompareWithBytes(const std::string& destination, const char* bytes, std::size_t size) {
  CFileReader to;
  if (!to.Open(destination)) return CopyCheck::DestinationUnreadable;
  // Comparing sizes first avoids reading a file whose length already differs.
  if (to.Size() != static_cast<std::int64_t>(size)) return CopyCheck::SizeDiffers;
  return CompareReadWithBytes(
      [&to](char* buffer, std::size_t want, bool& failed) {
        const std::size_t got = to.Read(buffer, want);
        failed = to.Failed();
        return got;
      },
      bytes, size);
}

CopyCheck CompareWithBytes(CNewFile& written, const char* bytes, std::size_t size) {
  // The file was just written, so its position is at its end, and it must be read again from its
  // first byte.
  if (written.Rewind() != 0) return CopyCheck::DestinationUnreadable;
  return CompareReadWithBytes(
      [&written](char* buffer, std::size_t want, bool& failed) {
        int error = 0;
        const std::size_t got = written.Read(buffer, want, error);
        failed = error != 0;
        return got;
      },
      bytes, size);
}

CopyCheck CompareFiles(const std::string& source, const std::string& destination) {
  CFileReader from;
  CFileReader to;
  if (!from.Open(source)) return CopyCheck::SourceUnreadable;
  if (!to.Open(destination)) return CopyCheck::DestinationUnreadable;
  const std::int64_t size = from.Size();
  if (size < 0) return CopyCheck::SourceUnreadable;
  if (to.Size() != size) return CopyCheck::SizeDiffers;

  // Kept for the next comparison: a run compares every file it copies.
  thread_local const std::unique_ptr<char[]> left = std::make_unique<char[]>(kChunkSize);
  thread_local const std::unique_ptr<char[]> right = std::make_unique<char[]>(kChunkSize);
  for (;;) {
    const std::size_t gotLeft = from.ReadFull(left.get(), kChunkSize);
    const std::size_t gotRight = to.ReadFull(right.get(), kChunkSize);
    if (from.Failed()) return CopyCheck::SourceUnreadable;
    if (to.Failed()) return CopyCheck::DestinationUnreadable;
    // Sizes matched before the loop, so unequal counts here mean a file changed length while it
    // was being read.
    if (gotLeft != gotRight) return CopyCheck::SizeDiffers;
    if (std::memcmp(left.get(), right.get(), gotLeft) != 0) return CopyCheck::ContentDiffers;
    // ReadFull returns less than a full chunk only at the end. Both counts are equal here, so both
    // files ended together.
    if (gotLeft < kChunkSize) return CopyCheck::Identical;
  }
}

const char* DescribeCopyCheck(CopyCheck check) {
  switch (check) {
    case CopyCheck::Identical:
      // Success has no reason, which matches an empty Reason() for a good outcome.
      return "";
    case CopyCheck::SizeDiffers:
      return "the copy's size differs from the source";
    case CopyCheck::ContentDiffers:
      return "the copy's content differs from the source";
    case CopyCheck::SourceUnreadable:
      return "the source cannot be read";
    case CopyCheck::DestinationUnreadable:
      return "the copy cannot be read";
  }
  // This is reached only for a value outside the listed enumerators.
  return "";
}
