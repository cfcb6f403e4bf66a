// Comparing a copy with its source: size first, then content.
#pragma once

#include <string>

enum class CopyCheck {
  Identical,
  SizeDiffers,
  ContentDiffers,
  SourceUnreadable,
  DestinationUnreadable,
};

CopyCheck CompareFiles(const std::string& source, const std::string& destination);

// A short English reason for a check that failed.
const char* DescribeCopyCheck(CopyCheck check);
