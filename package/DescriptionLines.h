// Where a description file's sections and keys stand, as line numbers (from
// 1) for the linter's findings. Names match without regard to ASCII letter
// case and without the blanks around them; of a section or key written twice,
// the first counts, as it is the one the profile functions read.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CDescriptionLines {
 public:
  // Reads the file's bytes; call only for a file that CheckDescriptionFile
  // accepts (a regular file of a bounded size). An unreadable file has no lines.
  explicit CDescriptionLines(const std::string& bifFile);

  // The line of the section's header; of a repeated one, its occurrence'th
  // header (from 0).
  std::optional<int> SectionLine(const std::string& section, std::size_t occurrence = 0) const;
  std::optional<int> KeyLine(const std::string& section, const std::string& key) const;

 private:
  struct SectionLines {
    std::vector<int> lines;  // of each header with the section's name
    std::map<std::string, int> keys;
  };
  std::map<std::string, SectionLines> m_sections;
};
