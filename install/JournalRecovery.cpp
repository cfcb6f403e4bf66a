/*
 * For each distinct root, checks whether a running install still holds its journal open, reads the
 * journal, and sorts it as missing, foreign, empty or readable. Empty journals are removed at
 * once. Readable ones are gathered first, because whether a run committed is judged across all of
 * its roots. Each gathered journal is then completed or undone through CompleteRecords or
 * UndoRecords, then removed. Last, an undone run's root folder is removed when that run had made
 * it.
 */
#include "install/JournalRecovery.h"

#include "platform/file_ops.h"

#include <set>

namespace {

struct FoundJournal {
  std::string root;
  JournalContents contents;
};

void RemoveJournal(const std::string& root, std::vector<ReplayLine>& lines) {
  const std::string path = JournalPath(root);
  if (const int error = RemoveRegularFile(path))
    lines.push_back({"could not remove the journal " + path + ": " + SystemErrorText(error), true});
}

}  // namespace

std::vector<ReplayLine> RecoverInterruptedRuns(const std::vector<std::string>& roots) {
  std::vector<ReplayLine> lines;
  std::vector<FoundJournal> found;
  std::set<std::string> seen;
  for (const std::string& root : roots) {
    // Only roots spelled exactly alike count as one, since the set compares whole strings.
    if (root.empty() || !seen.insert(root).second) continue;
    if (IsHeldOpen(JournalPath(root))) {
      // Its run is still going: it is neither killed nor ours to undo.
      lines.push_back({"left alone: " + JournalPath(root) + " is the journal of an install " +
                           "that is still running",
                       true});
      continue;
    }
    JournalContents contents = ReadJournal(root);
    switch (contents.state) {
      case JournalContents::State::Missing:
        break;
      case JournalContents::State::Foreign:
        lines.push_back({"left alone: " + JournalPath(root) +
                             " is not a journal of this program, or not a plain file",
                         true});
        break;
      case JournalContents::State::Empty:
        // Killed before its first line was whole: it had changed nothing.
        lines.push_back({"recovery: removed the empty journal " + JournalPath(root) +
                         " of a run killed as it began"});
        RemoveJournal(root, lines);
        break;
      case JournalContents::State::Read:
        // Kept for later rather than replayed here: the run's commit may sit in a journal of a
        // root further down the list.
        found.push_back({root, std::move(contents)});
        break;
    }
  }

  // The commit record may have reached only some journals of the run before
  // it was killed: one is enough.
  std::set<std::string> committedRuns;
  for (const FoundJournal& journal : found)
    if (journal.contents.committed) committedRuns.insert(journal.contents.runId);

  for (const FoundJournal& journal : found) {
    // A run with journals in two roots whose commit record reached only the first is in
    // committedRuns, so both roots are completed.
    const bool committed = committedRuns.count(journal.contents.runId) > 0;
    const std::string& root = journal.root;
    lines.push_back({"recovery: " + JournalPath(root) + " is the journal of the run " +
                     journal.contents.runId + ", which did not finish; " +
                     (committed ? "it had installed every file, so it is completed"
                                : "it had not installed every file, so it is undone")});
    if (journal.contents.skippedLines > 0)
      lines.push_back({"recovery: " + std::to_string(journal.contents.skippedLines) +
                           " line(s) of the journal are no record of this program and were "
                           "skipped",
                       true});
    std::vector<ReplayLine> done = committed ? CompleteRecords(root, journal.contents.records)
                                             : UndoRecords(root, journal.contents.records);
    for (ReplayLine& line : done) lines.push_back(std::move(line));
    // The journal goes even when some lines above report problems, so the next run does not replay
    // it again.
    RemoveJournal(root, lines);
    bool madeRoot = false;
    for (const JournalRecord& record : journal.contents.records)
      madeRoot = madeRoot || record.action == JournalAction::RootMade;
    // Only the root folder itself is removed here, and only while empty. A run that is completed
    // keeps its root.
    if (!committed && madeRoot && RemoveEmptyFolder(root) == 0)
      lines.push_back({"removed the new folder " + root});
  }
  return lines;
}
