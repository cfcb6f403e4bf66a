/*
 * Writes and reads the per-root journal as tab-separated text lines. FormatJournalLine turns
 * records into lines, and CJournalWriter appends them after a header that carries the run id.
 * ParseJournal turns the bytes back into records. ReadJournal loads the file only when it is a
 * plain file within a size cap. A bad header makes the whole journal Foreign, while unknown record
 * lines are only counted and skipped; a commit line sets a flag instead of being kept as a record.
 */
#include "install/InstallJournal.h"

#include "platform/file_io.h"

namespace {

constexpr char kHeader[] = "tolvane-journal";
constexpr char kVersion[] = "1";
constexpr std::size_t kHexDigits = 16;
// Far above the journal of any package (a line per file and root), far below
// what would strain memory when a hostile file stands in its place.
constexpr std::int64_t kLargestJournal = 16 * 1024 * 1024;

// Most significant nibble first, padded with zeros to 16 digits: 0x1F gives fourteen zeros
// followed by "1f".
std::string Hex(std::uint64_t bits) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < kHexDigits; ++i)
    text.push_back(kDigits[(bits >> (4 * (kHexDigits - 1 - i))) & 0xF]);
  return text;
}

// Takes either case, although Hex writes only lower case, so upper-case digits still parse.
bool IsHex(const std::string& text) {
  if (text.size() != kHexDigits) return false;
  for (char ch : text) {
    const bool digit =
        (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
    if (!digit) return false;
  }
  return true;
}

std::vector<std::string> SplitFields(const std::string& line) {
  // Starts with one empty field, so an empty line yields one empty field and "a", tab, tab, "b"
  // yields three fields with an empty middle one.
  std::vector<std::string> fields(1);
  for (char ch : line) {
    if (ch == '\t')
      fields.emplace_back();
    else
      fields.back().push_back(ch);
  }
  return fields;
}

// fields always holds at least the one field SplitFields starts with, so fields[0] needs no check.
// Folder and create need a path, while temp accepts an empty one, which names the root itself.
bool ParseRecord(const std::vector<std::string>& fields, JournalRecord& record) {
  const std::string& name = fields[0];
  if (fields.size() == 1 && (name == "root" || name == "commit")) {
    record.action = name == "root" ? JournalAction::RootMade : JournalAction::Commit;
    return true;
  }
  if (fields.size() == 2 && (name == "folder" || name == "create") && !fields[1].empty()) {
    record.action = name == "folder" ? JournalAction::Folder : JournalAction::Create;
    record.path = fields[1];
    return true;
  }
  if (fields.size() == 2 && name == "temp") {
    record.action = JournalAction::Scratch;
    record.path = fields[1];
    return true;
  }
  // The backup must have exactly the shape BackupName produces; a line naming any other file is
  // skipped rather than read as a backup.
  if (fields.size() == 3 && name == "replace" && !fields[1].empty() && IsBackupName(fields[2])) {
    record.action = JournalAction::Replace;
    record.path = fields[1];
    record.backup = fields[2];
    return true;
  }
  return false;
}

}  // namespace

const char kJournalName[] = "~tvjournal.tvj";

std::string JournalPath(const std::string& root) {
  // A root that already ends in a backslash gets no second one, so "C:\fw\" and "C:\fw" give the
  // same path.
  return root + (!root.empty() && root.back() == '\\' ? "" : "\\") + kJournalName;
}

std::string BackupName(std::uint64_t random) { return "~tv" + Hex(random) + ".bak"; }

bool IsBackupName(const std::string& name) {
  // 23 characters: three for the prefix, sixteen digits and four for the extension.
  if (name.size() != 3 + kHexDigits + 4) return false;
  return name.compare(0, 3, "~tv") == 0 && name.compare(3 + kHexDigits, 4, ".bak") == 0 &&
         IsHex(name.substr(3, kHexDigits));
}

std::string NewRunId() { return Hex(SystemRandom()); }

std::string FormatJournalHeader(const std::string& runId) {
  return std::string(kHeader) + "\t" + kVersion + "\t" + runId + "\n";
}

std::string FormatJournalLine(const JournalRecord& record) {
  switch (record.action) {
    case JournalAction::RootMade:
      return "root\n";
    case JournalAction::Folder:
      return "folder\t" + record.path + "\n";
    case JournalAction::Scratch:
      return "temp\t" + record.path + "\n";
    case JournalAction::Create:
      return "create\t" + record.path + "\n";
    case JournalAction::Replace:
      return "replace\t" + record.path + "\t" + record.backup + "\n";
    case JournalAction::Commit:
      return "commit\n";
  }
  return "";
}

JournalContents ParseJournal(const std::string& bytes) {
  JournalContents contents;
  std::string::size_type start = 0;
  bool first = true;
  for (;;) {
    const std::string::size_type end = bytes.find('\n', start);
    // Bytes after the last line feed are dropped, even a partial header, and then the state stays
    // Empty.
    if (end == std::string::npos) break;  // cut off by a kill: it announced nothing done
    std::string line = bytes.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> fields = SplitFields(line);
    if (first) {
      first = false;
      if (fields.size() != 3 || fields[0] != kHeader || fields[1] != kVersion ||
          !IsHex(fields[2])) {
        contents.state = JournalContents::State::Foreign;
        return contents;
      }
      contents.runId = fields[2];
      continue;
    }
    JournalRecord record;
    if (!ParseRecord(fields, record)) {
      ++contents.skippedLines;
    } else if (record.action == JournalAction::Commit) {
      contents.committed = true;
    } else {
      contents.records.push_back(std::move(record));
    }
  }
  contents.state = first ? JournalContents::State::Empty : JournalContents::State::Read;
  return contents;
}

JournalContents ReadJournal(const std::string& root) {
  const std::string path = JournalPath(root);
  JournalContents contents;
  // Only a plain file is read; a folder or link at the journal's name is reported as Foreign and
  // not followed.
  switch (EntryKindOf(path)) {
    case EntryKind::Missing:
      return contents;
    case EntryKind::File:
      break;
    case EntryKind::Folder:
    case EntryKind::Link:
      contents.state = JournalContents::State::Foreign;
      return contents;
  }
  CFileReader reader;
  // The size is checked before reading and again as bytes arrive, so a file that grows while it is
  // read still stops at most one buffer past the cap.
  if (!reader.Open(path) || reader.Size() > kLargestJournal) {
    contents.state = JournalContents::State::Foreign;
    return contents;
  }
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    const std::size_t got = reader.Read(buffer, sizeof(buffer));
    if (got == 0) break;
    bytes.append(buffer, got);
    if (static_cast<std::int64_t>(bytes.size()) > kLargestJournal) break;
  }
  if (reader.Failed() || static_cast<std::int64_t>(bytes.size()) > kLargestJournal) {
    contents.state = JournalContents::State::Foreign;
    return contents;
  }
  return ParseJournal(bytes);
}

int CJournalWriter::Create(const std::string& root, const std::string& runId) {
  // The header goes out before any record, so a journal whose header is not whole parses as Empty.
  if (const int error = m_file.Create(JournalPath(root))) return error;
  return WriteLine(FormatJournalHeader(runId));
}

int CJournalWriter::Append(const JournalRecord& record) {
  return WriteLine(FormatJournalLine(record));
}

// Each line reaches the system before the change it announces, which is what
// a killed run needs: the system keeps what a process wrote. Forcing every
// line onto the disk as well would not make a power cut safe (the copies
// themselves are not forced there) and costs a disk round trip per record.
int CJournalWriter::WriteLine(const std::string& line) {
  return m_file.Write(line.data(), line.size());
}
