// The journal an unattended install keeps in each firmware root, so that a run
// killed half-way can be completed or undone by the next one. Each record is
// written and flushed before the change it announces; the run's id ties the
// journals of its roots together, and a commit record in any of them means
// every copy of the run succeeded.
//
// The file is text, one record a line, fields split by a tab (a character no
// file name holds); a line without its line feed was cut off by a kill and
// counts for nothing:
//   tolvane-journal<TAB>1<TAB><run id>   the first line
//   root                                  the run made the root folder itself
//   folder<TAB><path>                     a folder about to be made
//   temp<TAB><path>                       a folder (the root for "") about to
//                                         get a temporary file
//   create<TAB><path>                     a new file about to be put in place
//   replace<TAB><path><TAB><backup>       a file about to be kept under
//                                         <backup>, a name in its folder (a
//                                         second name, or moved there)
//   commit                                every copy succeeded
// Paths are below the root, with '\' separators.
#pragma once

#include "platform/file_ops.h"

#include <cstdint>
#include <string>
#include <vector>

enum class JournalAction { RootMade, Folder, Scratch, Create, Replace, Commit };

struct JournalRecord {
  JournalAction action = JournalAction::Commit;
  std::string path;    // below the root; "" for RootMade and Commit
  std::string backup;  // Replace: the older file's name beside path
  bool operator==(const JournalRecord& other) const {
    return action == other.action && path == other.path && backup == other.backup;
  }
};

// "~tvjournal.tvj": never matched by the leftover cleanup of "~tv*.tmp".
extern const char kJournalName[];
std::string JournalPath(const std::string& root);

// The name an older file is kept under: "~tv", 16 random hex digits,
// ".bak" (never matched by the leftover cleanup either).
std::string BackupName(std::uint64_t random);
bool IsBackupName(const std::string& name);

// 16 random hex digits.
std::string NewRunId();

// One record as its line, with the line feed.
std::string FormatJournalLine(const JournalRecord& record);
std::string FormatJournalHeader(const std::string& runId);

struct JournalContents {
  enum class State {
    Missing,  // no journal
    Empty,    // not even its first line whole: the run was killed as it began
    Foreign,  // not a journal of ours (or not a plain file): left alone
    Read,
  };
  State state = State::Missing;
  std::string runId;
  std::vector<JournalRecord> records;  // without the commit record
  bool committed = false;
  std::size_t skippedLines = 0;  // whole lines that are no record of ours
};

// Reads the journal of a root, never through a link.
JournalContents ReadJournal(const std::string& root);
// The same from the journal's bytes.
JournalContents ParseJournal(const std::string& bytes);

// The journal of one root as the run writes it: created exclusively (never
// over anything, never through a link), each line flushed as it is written.
class CJournalWriter {
 public:
  // Creates the journal with its first line: 0 or the error.
  int Create(const std::string& root, const std::string& runId);
  // Writes and flushes one record: 0 or the error.
  int Append(const JournalRecord& record);
  int Close() { return m_file.Close(); }

 private:
  int WriteLine(const std::string& line);
  CNewFile m_file;
};
