/*
 * Reads the description file's bytes once, splits them at '\n' and numbers lines from 1, then
 * records, for each upper-cased section name, the line of every header with that name and, for its
 * first header only, the first line of each key. Blank lines, lines starting with ';' and keys
 * before any header are skipped. Lookups upper-case the names they are given to match the stored
 * ones.
 */
#include "package/DescriptionLines.h"

#include "kit/mbstring.h"
#include "package/ProfileValues.h"
#include "platform/file_io.h"

namespace {

// '\r' counts as a blank so that the CR of a CR LF line break is trimmed away.
bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; }

std::string Trimmed(const std::string& text, std::string::size_type begin,
                    std::string::size_type end) {
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::string ReadBytes(const std::string& path) {
  std::string bytes;
  CFileReader file;
  // A file that cannot be opened yields no bytes, so it has no sections and every lookup finds
  // nothing.
  if (!file.Open(path)) return bytes;
  std::vector<char> piece(std::size_t{1} << 16);
  for (;;) {
    const std::size_t got = file.Read(piece.data(), piece.size());
    if (got == 0) break;
    bytes.append(piece.data(), got);
  }
  return bytes;
}

}  // namespace

CDescriptionLines::CDescriptionLines(const std::string& bifFile) {
  const std::string bytes = ReadBytes(bifFile);
  SectionLines* current = nullptr;
  int line = 0;
  std::string::size_type start = 0;
  while (start < bytes.size()) {
    std::string::size_type end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    ++line;
    const std::string text = Trimmed(bytes, start, end);
    start = end + 1;
    if (text.empty() || text[0] == ';') continue;
    if (text[0] == '[') {
      // The name runs to the line's last ']', or to the line's end if there is none: "[ Setup ] x"
      // gives "SETUP".
      const std::string::size_type close = text.rfind(']');
      const std::string name =
          AsciiUpper(Trimmed(text, 1, close == std::string::npos ? text.size() : close));
      // emplace leaves an existing entry alone; inserted.second is false for a repeated name.
      const auto inserted = m_sections.emplace(name, SectionLines{});
      inserted.first->second.lines.push_back(line);
      // The keys of a repeated section are not read: they get no line.
      current = inserted.second ? &inserted.first->second : nullptr;
      continue;
    }
    const std::string::size_type equals = text.find('=');
    if (current != nullptr && equals != std::string::npos)
      current->keys.emplace(AsciiUpper(Trimmed(text, 0, equals)), line);
  }
}

std::optional<int> CDescriptionLines::SectionLine(const std::string& section,
                                                  std::size_t occurrence) const {
  const auto found = m_sections.find(AsciiUpper(section));
  // An occurrence past the number of headers gives no line.
  if (found == m_sections.end() || occurrence >= found->second.lines.size()) return std::nullopt;
  return found->second.lines[occurrence];
}

std::optional<int> CDescriptionLines::KeyLine(const std::string& section,
                                              const std::string& key) const {
  const auto found = m_sections.find(AsciiUpper(section));
  if (found == m_sections.end()) return std::nullopt;
  const auto keyLine = found->second.keys.find(AsciiUpper(key));
  if (keyLine == found->second.keys.end()) return std::nullopt;
  return keyLine->second;
}
