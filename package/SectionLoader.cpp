#include "package/SectionLoader.h"

#include "kit/mbstring.h"
#include "platform/profile.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

constexpr std::uint32_t kSectionNamesBufferSize = 65535;
constexpr int kMaxSectionNames = 256;

}  // namespace

int ReadSectionNames(const std::string& bifFile, std::vector<std::string>& sectionNames) {
  const auto buffer = std::make_unique<char[]>(kSectionNamesBufferSize);
  std::uint32_t length = profile::GetSectionNames(buffer.get(), kSectionNamesBufferSize, bifFile);
  if (length > kSectionNamesBufferSize) length = kSectionNamesBufferSize;

  // Names are separated by zero bytes; as '#' they can be cut with a plain
  // search, and an empty name between two others disappears.
  std::string names(buffer.get(), length);
  for (char& ch : names)
    if (ch == '\0') ch = '#';
  ReplaceAll(names, "##", "#");

  int added = 0;
  while (!names.empty() && added < kMaxSectionNames) {
    const std::string::size_type separator = MbFindFirst(names, '#');
    if (separator == std::string::npos) {
      // A list cut by the buffer ends without a separator.
      sectionNames.push_back(names);
      names.clear();
    } else {
      sectionNames.push_back(names.substr(0, separator));
      names.erase(0, separator + 1);
    }
    ++added;
  }
  return added;
}

int LoadBifSections(const std::vector<std::string>& bifFiles, int fileCount,
                    std::vector<std::string>& sectionNames, CBifSectionList& sections,
                    SectionKeys keys) {
  sectionNames.clear();
  DeleteAllSections(sections);
  if (fileCount <= 0) return 0;

  // Each description file is read as one version, however it changes while
  // its sections load.
  const profile::ReadPass pass;
  // Never read past the array, whatever count the caller passes.
  const std::size_t files = std::min(static_cast<std::size_t>(fileCount), bifFiles.size());
  std::size_t start = 0;
  for (std::size_t file = 0; file < files; ++file) {
    const std::string& path = bifFiles[file];
    const int added = ReadSectionNames(path, sectionNames);
    for (std::size_t j = start; j < sectionNames.size(); ++j) {
      CBifSection read;
      if (keys == SectionKeys::All)
        read.ReadSection(path, sectionNames[j]);
      else
        read.ReadSetupKeys(path, sectionNames[j]);
      auto copy = std::make_unique<CBifSection>(read);
      sections.AddTail(copy.get());
      copy.release();
    }
    start += static_cast<std::size_t>(added);
  }
  return static_cast<int>(sectionNames.size());
}
