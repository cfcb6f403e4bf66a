// Carrying out a root's journal after its run: undoing it (every file it
// replaced back in place, every file and folder it made removed) or
// completing it (the older files it kept aside removed). The same steps serve
// the run that rolls itself back, the run that commits, and the next run that
// finds the journal of a killed one.
//
// A journal is read back as hostile input: a record is carried out only for a
// path inside the root the journal lies in, reached through plain folders
// (never through a link or junction), with a backup name of our own pattern;
// files are removed only when plain files, folders only when empty.
#pragma once

#include "install/InstallJournal.h"

#include <optional>
#include <string>
#include <vector>

// One thing done, or that could not be done, for the log.
struct ReplayLine {
  std::string text;
  bool problem = false;  // something is not as it should be now
};

// The full path of a journal's path below root, when it is safe to touch.
std::optional<std::string> PathBelowRoot(const std::string& root, const std::string& relPath);

// Puts the root back as it was before the records, in reverse order; removes
// the temporary files of killed copies in the folders the records name.
std::vector<ReplayLine> UndoRecords(const std::string& root,
                                    const std::vector<JournalRecord>& records);

// Removes the older files the records kept aside (a file that went missing
// since gets its older version back instead) and the temporary files of
// killed copies in their folders.
std::vector<ReplayLine> CompleteRecords(const std::string& root,
                                        const std::vector<JournalRecord>& records);
