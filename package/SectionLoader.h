// Reading all descriptions of a package: the dialog's section-name reader
// and loader, as free functions over the dialog's fields.
#pragma once

#include "package/BifSectionList.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// Appends the file's section names to sectionNames, in the platform's order,
// at most 256; returns how many it appended (0 for a missing file).
int ReadSectionNames(const std::string& bifFile, std::vector<std::string>& sectionNames);

// The file's section names as the platform lists them into the loader's
// 65535-byte list, whole (not cut at '#', as ReadSectionNames cuts them); cut
// is set when the list reached the end of its buffer, so that its last name
// may be cut short.
struct SectionNameList {
  std::vector<std::string> names;
  bool cut = false;
};
SectionNameList ListSectionNames(const std::string& bifFile);

// Which keys of each section are read: all of them, or only those Setup
// installs (CBifSection::ReadSetupKeys).
enum class SectionKeys { All, SetupOnly };

// Description files refused before any reading: each path with the reason.
using DescriptionRefusals = std::vector<std::pair<std::string, std::string>>;

// The sections of a description file that ReadSectionNames does not take, in
// file order: those after its 256th name, and those whose names do not fit
// whole into its 65535-byte list. Their keys are never read and their files
// never installed. Found with the platform's own section-name function and a
// list large enough for every name, so call it only for a file that
// CheckDescriptionFile accepts.
struct UnreadSections {
  std::vector<std::string> names;  // as the platform lists them
  std::size_t total = 0;           // every section the file lists
  bool beyondNameCount = false;    // the loader stopped at its 256th name
};
UnreadSections FindUnreadSections(const std::string& bifFile);

// The unread sections of each description file read, by its path as given.
using UnreadByFile = std::map<std::string, UnreadSections>;

// Empties sectionNames and sections (deleting every object), then reads every
// section of the first fileCount files of bifFiles into one heap object each,
// in file and section order. A file that CheckDescriptionFile refuses is not
// read at all and adds no section (and is added to refused, when given).
// unread, when given, gets each file's unread sections, found from the very
// list the names were taken from (as FindUnreadSections would find them,
// without asking the platform again). Returns the number of sections loaded.
int LoadBifSections(const std::vector<std::string>& bifFiles, int fileCount,
                    std::vector<std::string>& sectionNames, CBifSectionList& sections,
                    SectionKeys keys = SectionKeys::All, DescriptionRefusals* refused = nullptr,
                    UnreadByFile* unread = nullptr);

// FindUnreadSections(bifFile).names.size().
int CountUnreadSections(const std::string& bifFile);
