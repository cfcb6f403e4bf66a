// Reading all descriptions of a package: the dialog's section-name reader
// and loader, as free functions over the dialog's fields.
#pragma once

#include "package/BifSectionList.h"

#include <string>
#include <vector>

// Appends the file's section names to sectionNames, in the platform's order,
// at most 256; returns how many it appended (0 for a missing file).
int ReadSectionNames(const std::string& bifFile, std::vector<std::string>& sectionNames);

// Which keys of each section are read: all of them, or only those Setup
// installs (CBifSection::ReadSetupKeys).
enum class SectionKeys { All, SetupOnly };

// Empties sectionNames and sections (deleting every object), then reads every
// section of the first fileCount files of bifFiles into one heap object each,
// in file and section order. Returns the number of sections loaded.
int LoadBifSections(const std::vector<std::string>& bifFiles, int fileCount,
                    std::vector<std::string>& sectionNames, CBifSectionList& sections,
                    SectionKeys keys = SectionKeys::All);
