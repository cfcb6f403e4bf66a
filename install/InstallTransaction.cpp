#include "install/InstallTransaction.h"

#include "install/JournalReplay.h"
#include "kit/mbstring.h"
#include "platform/codepage.h"
#include "platform/file_ops.h"

namespace {

// How many backup names are tried before a replacement gives up.
constexpr int kBackupNameAttempts = 8;

std::string WithoutTrailingSeparator(std::string path) {
  while (path.size() > 1 && path.back() == '\\') path.pop_back();
  return path;
}

bool IsNameTaken(int error) {
  return error == file_error::kAlreadyExists || error == file_error::kFileExists;
}

// Makes folder and the missing folders above it, noting each in made; ""
// or why not.
std::string MakeFolderChain(const std::string& folder, std::vector<std::string>& made) {
  for (std::string::size_type i = 0; i <= folder.size(); ++i) {
    if (i < folder.size() && folder[i] != '\\') {
      if (IsAnsiLeadByte(static_cast<unsigned char>(folder[i])) && i + 1 < folder.size()) ++i;
      continue;
    }
    const std::string step = folder.substr(0, i);
    // Not a drive, not the empty name in front of a network path.
    if (step.empty() || step.back() == ':' || step.back() == '\\') continue;
    if (EntryKindOf(step) != EntryKind::Missing) continue;
    if (const int error = CreateOneFolder(step))
      return "cannot make the folder " + step + ": " + SystemErrorText(error);
    made.push_back(step);
  }
  return "";
}

// What this run kept aside, removed now that every root holds the new set.
// The run wrote these records itself, moments ago, for copies that all
// succeeded: they need none of the checks that a journal found by a later
// run gets (and a scan of each folder for leftovers costs more than the
// copies). A backup is still removed only when it is a plain file.
void RemoveOwnBackups(const std::string& root, const std::vector<JournalRecord>& records,
                      std::vector<ReplayLine>& lines) {
  for (const JournalRecord& record : records) {
    if (record.action != JournalAction::Replace || record.backup.empty()) continue;
    const std::string path = root + (root.back() == '\\' ? "" : "\\") + record.path;
    const std::string::size_type slash = MbFindLast(path, '\\');
    const std::string backup = path.substr(0, slash + 1) + record.backup;
    if (const int error = RemoveRegularFile(backup)) {
      if (EntryKindOf(backup) != EntryKind::Missing)
        lines.push_back({"could not remove the older file " + backup + " kept for " + path + ": " +
                             SystemErrorText(error),
                         true});
    } else {
      lines.push_back({"removed the older file " + backup + " kept for " + path});
    }
  }
}

}  // namespace

CInstallTransaction::CInstallTransaction(const std::vector<std::string>& roots)
    : m_runId(NewRunId()), m_random(SystemRandom) {
  for (const std::string& root : roots) {
    const std::string plain = WithoutTrailingSeparator(root);
    bool known = false;
    for (const RootJournal& journal : m_journals)
      known = known || EqualsAsciiNoCase(journal.root, plain);
    if (!known && !plain.empty()) m_journals.push_back({plain, nullptr, {}, {}, {}});
  }
}

CInstallTransaction::~CInstallTransaction() {
  // A run that ends without deciding leaves its journals for the next run,
  // as a killed one would.
  for (RootJournal& journal : m_journals)
    if (journal.writer) journal.writer->Close();
}

std::string CInstallTransaction::Begin() {
  // A root that is there gets its journal with its first change, so that a
  // run that changes nothing writes nothing; a missing root is made now,
  // for its journal to lie in.
  for (RootJournal& journal : m_journals) {
    if (EntryKindOf(journal.root) != EntryKind::Missing) continue;
    if (std::string failed = MakeFolderChain(journal.root, journal.madeFolders); !failed.empty())
      return failed;
    // The root's folder is ours to remove again when the run is undone.
    if (const int error = Record(journal, {JournalAction::RootMade, "", ""}))
      return "cannot start the journal " + JournalPath(journal.root) + ": " +
             SystemErrorText(error);
  }
  return "";
}

CInstallTransaction::RootJournal* CInstallTransaction::RootOf(const std::string& path,
                                                              std::string& below) {
  RootJournal* found = nullptr;
  for (RootJournal& journal : m_journals) {
    const std::string& root = journal.root;
    const std::size_t prefix = root.back() == '\\' ? root.size() : root.size() + 1;
    if (path.size() <= prefix || !EqualsAsciiNoCase(path.substr(0, root.size()), root) ||
        path[prefix - 1] != '\\')
      continue;
    if (found == nullptr || root.size() > found->root.size()) {
      found = &journal;
      below = path.substr(prefix);
      while (!below.empty() && below[0] == '\\') below.erase(0, 1);
    }
  }
  return found;
}

int CInstallTransaction::Record(RootJournal& journal, JournalRecord record) {
  if (!journal.writer) {
    auto writer = std::make_unique<CJournalWriter>();
    if (const int error = writer->Create(journal.root, m_runId)) return error;
    journal.writer = std::move(writer);
  }
  if (const int error = journal.writer->Append(record)) return error;
  journal.records.push_back(std::move(record));
  return 0;
}

std::string CInstallTransaction::BeforeMakeFolder(const std::string& folder) {
  std::string below;
  RootJournal* journal = RootOf(folder, below);
  if (journal == nullptr || below.empty()) return folder + " lies outside every firmware root";
  if (const int error = Record(*journal, {JournalAction::Folder, below, ""}))
    return "cannot write the journal " + JournalPath(journal->root) + ": " + SystemErrorText(error);
  return "";
}

std::string CInstallTransaction::BeforeTemporaryFile(const std::string& folder) {
  // The folder's path below its root: the root itself is "".
  std::string below;
  RootJournal* journal = RootOf(folder + "\\?", below);
  if (journal == nullptr) return folder + " lies outside every firmware root";
  below.pop_back();
  if (!below.empty() && below.back() == '\\') below.pop_back();
  if (journal->scratchFolders.count(below) > 0) return "";
  if (const int error = Record(*journal, {JournalAction::Scratch, below, ""}))
    return "cannot write the journal " + JournalPath(journal->root) + ": " + SystemErrorText(error);
  journal->scratchFolders.insert(below);
  return "";
}

int CInstallTransaction::PutInPlace(const std::string& temporary, const std::string& destination,
                                    CNewFile* open) {
  std::string below;
  RootJournal* journal = RootOf(destination, below);
  if (journal == nullptr || below.empty()) return file_error::kAccessDenied;
  const EntryKind existing = EntryKindOf(destination);
  // A folder is never moved aside for a file.
  if (existing == EntryKind::Folder) return file_error::kAccessDenied;
  if (existing == EntryKind::Missing) {
    if (const int error = Record(*journal, {JournalAction::Create, below, ""})) return error;
    return MoveIntoPlace(temporary, open, destination);
  }

  // The file there gets a second name that nothing has, kept until the run
  // ends, and keeps its own until the new file takes it in one step. Where
  // the file system has no second names it is moved aside instead, and for a
  // moment the destination is empty (a killed run's journal puts it back).
  const std::string::size_type slash = destination.rfind('\\');
  const std::string folder = destination.substr(0, slash);
  std::string backup;
  bool linked = false;
  int error = file_error::kAlreadyExists;
  for (int attempt = 0; attempt < kBackupNameAttempts && error != 0; ++attempt) {
    const std::string name = BackupName(m_random());
    backup = folder + "\\" + name;
    if (EntryKindOf(backup) != EntryKind::Missing) continue;
    if (const int failed = Record(*journal, {JournalAction::Replace, below, name})) return failed;
    error = existing == EntryKind::File ? LinkNoReplace(destination, backup)
                                        : file_error::kNotSupported;
    linked = error == 0;
    if (error != 0 && !IsNameTaken(error)) error = RenameNoReplace(destination, backup);
    if (error != 0 && !IsNameTaken(error)) return error;
  }
  if (error != 0) return error;
  if (const int failed = MoveIntoPlace(temporary, open, destination)) {
    // What cannot be undone here, Rollback does.
    if (linked)
      RemoveRegularFile(backup);
    else
      RenameNoReplace(backup, destination);
    return failed;
  }
  return 0;
}

std::size_t CInstallTransaction::RecordCount() const {
  std::size_t count = 0;
  for (const RootJournal& journal : m_journals) count += journal.records.size();
  return count;
}

void CInstallTransaction::Close(RootJournal& journal, std::vector<ReplayLine>& lines) {
  if (journal.writer) {
    journal.writer->Close();
    journal.writer.reset();
  }
  const std::string path = JournalPath(journal.root);
  if (EntryKindOf(path) == EntryKind::Missing) return;
  if (const int error = RemoveRegularFile(path))
    lines.push_back({"could not remove the journal " + path + ": " + SystemErrorText(error), true});
}

bool CInstallTransaction::Commit(std::vector<ReplayLine>& lines) {
  bool anyJournal = false;
  bool anyCommitted = false;
  for (RootJournal& journal : m_journals) {
    if (!journal.writer) continue;  // nothing changed in that root
    anyJournal = true;
    if (journal.writer->Append({JournalAction::Commit, "", ""}) == 0) anyCommitted = true;
  }
  if (anyJournal && !anyCommitted) return false;
  for (RootJournal& journal : m_journals) {
    if (!journal.root.empty()) RemoveOwnBackups(journal.root, journal.records, lines);
    Close(journal, lines);
  }
  return true;
}

std::vector<ReplayLine> CInstallTransaction::Rollback() {
  std::vector<ReplayLine> lines;
  for (RootJournal& journal : m_journals) {
    if (journal.writer) {
      for (ReplayLine& line : UndoRecords(journal.root, journal.records))
        lines.push_back(std::move(line));
      Close(journal, lines);
    }
    // The root's own folder and those above it that Begin made.
    for (auto folder = journal.madeFolders.rbegin(); folder != journal.madeFolders.rend();
         ++folder) {
      if (RemoveEmptyFolder(*folder) == 0) lines.push_back({"removed the new folder " + *folder});
    }
  }
  return lines;
}
