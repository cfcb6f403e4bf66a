// Comparing a copy with its source: size first, then content.
#pragma once

#include <cstddef>
#include <string>

enum class CopyCheck {
  Identical,
  SizeDiffers,
  ContentDiffers,
  SourceUnreadable,
  DestinationUnreadable,
};

CopyCheck CompareFiles(const std::string& source, const std::string& destination);

// The same against the source's bytes in memory, for a file by its path or
// for the new file just written (read again from its first byte).
CopyCheck CompareWithBytes(const std::string& destination, const char* bytes, std::size_t size);
CopyCheck CompareWithBytes(class CNewFile& written, const char* bytes, std::size_t size);

// A short English reason for a check that failed.
const char* DescribeCopyCheck(CopyCheck check);
