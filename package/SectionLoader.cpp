#include "package/SectionLoader.h"

#include "package/DescriptionCheck.h"
#include "platform/codepage.h"
#include "platform/profile.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

constexpr std::uint32_t kSectionNamesBufferSize = 65535;
constexpr int kMaxSectionNames = 256;
// Where FindUnreadSections stops growing its list (names take less room than
// their file, and a file a check accepts has at most kMaxDescriptionBytes).
constexpr std::uint64_t kMaxFullListSize = kMaxDescriptionBytes * 2 + kSectionNamesBufferSize;

// The names ReadSectionNames takes from a list, and how far into the list
// they reach.
struct TakenNames {
  std::vector<std::string> names;
  std::size_t end = 0;  // the list's bytes before this offset were taken
};

// The names are separated by zero bytes; read as '#' they are cut with a
// plain search, and an empty name between two others disappears: every zero
// byte becomes '#', every "##" becomes "#" in one pass from the left, and
// the text is cut at each '#', at most kMaxSectionNames times. Each
// character remembers its offset in the list, so that the caller learns
// which of the list's names were taken whole.
TakenNames TakeSectionNames(const char* list, std::size_t length) {
  std::string names;
  std::vector<std::size_t> offsets;
  names.reserve(length);
  offsets.reserve(length);
  auto isSeparator = [&](std::size_t i) { return list[i] == '\0' || list[i] == '#'; };
  for (std::size_t i = 0; i < length; ++i) {
    offsets.push_back(i);
    if (isSeparator(i) && i + 1 < length && isSeparator(i + 1)) {
      names.push_back('#');
      ++i;  // "##" is one '#', and its second character is not looked at again
      continue;
    }
    names.push_back(list[i] == '\0' ? '#' : list[i]);
  }

  TakenNames taken;
  std::size_t start = 0;
  while (start < names.size() && taken.names.size() < static_cast<std::size_t>(kMaxSectionNames)) {
    // The next '#' that is not the second byte of a double-byte character.
    std::size_t separator = start;
    while (separator < names.size() && names[separator] != '#') {
      const bool lead = IsAnsiLeadByte(static_cast<unsigned char>(names[separator]));
      separator += lead && separator + 1 < names.size() ? 2u : 1u;
    }
    // A list cut by the buffer ends without a separator.
    taken.names.push_back(names.substr(start, separator - start));
    start = separator < names.size() ? separator + 1 : names.size();
  }
  taken.end = start < names.size() ? offsets[start] : length;
  return taken;
}

// The list as ReadSectionNames gets it.
std::string NameListOf(const std::string& bifFile, std::uint32_t size) {
  const auto buffer = std::make_unique<char[]>(size);
  std::uint32_t length = profile::GetSectionNames(buffer.get(), size, bifFile);
  if (length > size) length = size;
  return std::string(buffer.get(), length);
}

// The names of a list the platform gives: each ends with a zero byte (the
// last perhaps cut off by the buffer's end); empty names are skipped.
std::vector<std::string> SplitNameList(const std::string& list) {
  std::vector<std::string> names;
  std::size_t nameStart = 0;
  for (std::size_t i = 0; i <= list.size(); ++i) {
    if (i < list.size() && list[i] != '\0') continue;
    if (i > nameStart) names.push_back(list.substr(nameStart, i - nameStart));
    nameStart = i + 1;
  }
  return names;
}

// Appends the names taken to sectionNames; returns how many.
int AppendNames(TakenNames& taken, std::vector<std::string>& sectionNames) {
  for (std::string& name : taken.names) sectionNames.push_back(std::move(name));
  return static_cast<int>(taken.names.size());
}

// The sections of bifFile that the names taken from its list (the loader's,
// which the platform filled as far as it could) leave out.
UnreadSections UnreadSectionsOf(const std::string& bifFile, const std::string& list,
                                const TakenNames& taken) {
  UnreadSections unread;
  unread.beyondNameCount =
      taken.names.size() == static_cast<std::size_t>(kMaxSectionNames) && taken.end < list.size();

  // Every name, in a list that the platform does not have to cut: one that
  // ends two bytes or more before the buffer's end. The loader's own list
  // is one when the file's names take less room than its buffer, as nearly
  // every file's do; only a longer list is asked for again.
  std::string full = list;
  if (full.size() + 2 >= kSectionNamesBufferSize) {
    for (std::uint64_t size = std::uint64_t{kSectionNamesBufferSize} * 4;; size *= 2) {
      if (size > kMaxFullListSize) size = kMaxFullListSize;
      full = NameListOf(bifFile, static_cast<std::uint32_t>(size));
      if (full.size() + 2 < size || size == kMaxFullListSize) break;
    }
  }
  // A name was taken when ReadSectionNames went past the zero byte that ends it.
  std::size_t nameStart = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    if (full[i] != '\0') continue;
    if (i > nameStart) {
      ++unread.total;
      if (i >= taken.end) unread.names.push_back(full.substr(nameStart, i - nameStart));
    }
    nameStart = i + 1;
  }
  return unread;
}

}  // namespace

SectionNameList ListSectionNames(const std::string& bifFile) {
  const std::string list = NameListOf(bifFile, kSectionNamesBufferSize);
  SectionNameList listed;
  listed.cut = list.size() + 2 >= kSectionNamesBufferSize;
  listed.names = SplitNameList(list);
  return listed;
}

int ReadSectionNames(const std::string& bifFile, std::vector<std::string>& sectionNames) {
  const std::string list = NameListOf(bifFile, kSectionNamesBufferSize);
  TakenNames taken = TakeSectionNames(list.data(), list.size());
  return AppendNames(taken, sectionNames);
}

int LoadBifSections(const std::vector<std::string>& bifFiles, int fileCount,
                    std::vector<std::string>& sectionNames, CBifSectionList& sections,
                    SectionKeys keys, DescriptionRefusals* refused, UnreadByFile* unread) {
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
    // A file the platform's profile functions cannot read safely adds nothing.
    if (std::optional<DescriptionRefusal> refusal = CheckDescriptionFile(path)) {
      if (refused != nullptr) refused->emplace_back(path, std::move(refusal->reason));
      continue;
    }
    // The names are taken from one list, and the sections they leave out
    // are found in the same list: both tell of one reading of the file.
    const std::string list = NameListOf(path, kSectionNamesBufferSize);
    TakenNames taken = TakeSectionNames(list.data(), list.size());
    if (unread != nullptr) (*unread)[path] = UnreadSectionsOf(path, list, taken);
    const int added = AppendNames(taken, sectionNames);
    for (std::size_t j = start; j < sectionNames.size(); ++j) {
      CBifSection read;
      if (keys == SectionKeys::All)
        read.ReadSection(path, sectionNames[j]);
      else
        read.ReadSetupKeys(path, sectionNames[j]);
      sections.AddTail(std::make_unique<CBifSection>(read));
    }
    start += static_cast<std::size_t>(added);
  }
  return static_cast<int>(sectionNames.size());
}

UnreadSections FindUnreadSections(const std::string& bifFile) {
  const std::string list = NameListOf(bifFile, kSectionNamesBufferSize);
  return UnreadSectionsOf(bifFile, list, TakeSectionNames(list.data(), list.size()));
}

int CountUnreadSections(const std::string& bifFile) {
  return static_cast<int>(FindUnreadSections(bifFile).names.size());
}
