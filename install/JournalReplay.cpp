/*
 * Carries out a root's journal records, backward to undo and forward to complete. Each record's
 * path passes PathBelowRoot before anything is touched. Within one call, a shared set makes
 * RemoveLeftoversIn scan each folder at most once. PutBack restores a replaced file from its
 * backup, either by dropping a second name of the same file or by moving the backup over the
 * destination.
 */
#include "install/JournalReplay.h"

#include "install/InstallRules.h"
#include "install/TemporaryFiles.h"
#include "platform/codepage.h"
#include "platform/file_ops.h"

#include <set>

namespace {

// Skips the second byte of a double-byte character so that a trail byte equal to a backslash is
// not taken for a separator. "a\b\c.hex" gives "a\b", and a path with no separator gives "".
std::string FolderOf(const std::string& path) {
  std::string::size_type last = std::string::npos;
  for (std::string::size_type i = 0; i < path.size(); ++i) {
    if (path[i] == '\\')
      last = i;
    else if (IsAnsiLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size())
      ++i;
  }
  return last == std::string::npos ? std::string() : path.substr(0, last);
}

std::string Because(const std::string& what, int error) {
  return what + ": " + SystemErrorText(error);
}

ReplayLine Problem(std::string text) { return {std::move(text), true}; }

void RemoveLeftoversIn(const std::string& folder, std::set<std::string>& cleaned,
                       std::vector<ReplayLine>& lines) {
  // The folder is noted before its kind is checked, so a missing folder is not looked at again
  // either. Two Create records in one folder lead to one scan.
  if (!cleaned.insert(folder).second || EntryKindOf(folder) != EntryKind::Folder) return;
  for (const std::string& path : RemoveLeftovers(folder))
    lines.push_back({"removed the leftover " + path + " of a killed copy"});
}

ReplayLine Unsafe(const std::string& root, const JournalRecord& record) {
  return Problem("left alone: the journal of " + root + " names " + record.path +
                 ", which is not a plain path inside that root");
}

// Declared ahead because its body follows PathBelowRoot, which it calls.
void RemoveScratch(const std::string& root, const JournalRecord& record,
                   std::set<std::string>& cleaned, std::vector<ReplayLine>& lines);

// True when both paths name one plain file, as a backup made as a second
// name does until the new file takes the destination's name.
bool NameOneFile(const std::string& path, const std::string& other) {
  const std::optional<FileChangeStamp> one = GetFileChangeStamp(path);
  const std::optional<FileChangeStamp> two = GetFileChangeStamp(other);
  // Both stamps must exist, and an index of 0 never matches, so an unknown identity is treated as
  // two different files.
  return one && two && one->fileIndex != 0 && one->fileIndex == two->fileIndex;
}

void PutBack(const std::string& path, const std::string& backup, std::vector<ReplayLine>& lines) {
  if (EntryKindOf(backup) == EntryKind::Missing) return;  // it never left, or is back already
  if (EntryKindOf(backup) == EntryKind::Folder) {
    lines.push_back(Problem("left alone: " + backup + " is a folder"));
    return;
  }
  // The older file never lost its name; the second one goes. (Renaming one
  // name of a file onto another of its names does nothing.)
  if (NameOneFile(path, backup)) {
    if (const int error = RemoveRegularFile(backup))
      lines.push_back(
          Problem(Because("could not remove " + backup + ", a second name of " + path, error)));
    else
      lines.push_back(
          {"kept " + path + " (it never lost the file it had); removed its second name " + backup});
    return;
  }
  if (const int error = ReplaceFileWith(backup, path))
    lines.push_back(Problem(Because("could not put back " + path + " from " + backup, error)));
  else
    lines.push_back({"put back " + path + " (the file it had replaced)"});
}

}  // namespace

std::optional<std::string> PathBelowRoot(const std::string& root, const std::string& relPath) {
  // Any forward slash is refused outright, along with an empty root or an empty relative path.
  if (root.empty() || relPath.empty() || relPath.find('/') != std::string::npos ||
      CheckPathBelowRoot(relPath) != InstallRefusal::None)
    return std::nullopt;
  const std::vector<std::string> parts = PathComponents(relPath);
  for (const std::string& part : parts) {
    // No empty name (a leading or doubled separator) and no name of dots
    // and blanks alone, which the system would shorten to another.
    if (part.find_first_not_of(". ") == std::string::npos) return std::nullopt;
  }
  std::string path = root;
  // A root that already ends in a separator gets no second one, so "C:\" with "x" gives "C:\x".
  if (path.back() != '\\') path += '\\';
  path += relPath;
  if (CheckDestination(path) != InstallRefusal::None) return std::nullopt;
  // Every folder from the root down to the entry itself must be a plain
  // folder: a link or junction among them could lead outside the root.
  std::string folder = root;
  // Checks only the folders above the entry. For parts "a", "b", "c.hex" it checks root\a and then
  // root\a\b.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    folder += (folder.back() == '\\' ? "" : "\\") + parts[i];
    const EntryKind kind = EntryKindOf(folder);
    // Below a missing folder nothing can exist yet, so there is nothing further to check.
    if (kind == EntryKind::Missing) break;
    if (kind != EntryKind::Folder) return std::nullopt;
  }
  return path;
}

namespace {

// The temporary files a killed copy left in the folder the record names.
void RemoveScratch(const std::string& root, const JournalRecord& record,
                   std::set<std::string>& cleaned, std::vector<ReplayLine>& lines) {
  // An empty path names the root itself, which PathBelowRoot would refuse because it rejects an
  // empty relative path.
  if (record.path.empty()) {
    RemoveLeftoversIn(root, cleaned, lines);
    return;
  }
  const std::optional<std::string> folder = PathBelowRoot(root, record.path);
  if (!folder) {
    lines.push_back(Unsafe(root, record));
    return;
  }
  RemoveLeftoversIn(*folder, cleaned, lines);
}

}  // namespace

std::vector<ReplayLine> UndoRecords(const std::string& root,
                                    const std::vector<JournalRecord>& records) {
  std::vector<ReplayLine> lines;
  std::set<std::string> cleaned;
  // Newest first: a folder made and then a file created in it loses the file before
  // RemoveEmptyFolder tries the folder.
  for (auto record = records.rbegin(); record != records.rend(); ++record) {
    // Removing a root that was made is left to the caller.
    if (record->action == JournalAction::RootMade || record->action == JournalAction::Commit)
      continue;
    if (record->action == JournalAction::Scratch) {
      RemoveScratch(root, *record, cleaned, lines);
      continue;
    }
    const std::optional<std::string> path = PathBelowRoot(root, record->path);
    if (!path) {
      lines.push_back(Unsafe(root, *record));
      continue;
    }
    const EntryKind kind = EntryKindOf(*path);
    switch (record->action) {
      case JournalAction::Folder:
        // A folder that is gone, or that is now something other than a folder, is passed over
        // without a line.
        if (kind != EntryKind::Folder) break;
        // The leftovers go first, since RemoveEmptyFolder removes only an empty folder.
        RemoveLeftoversIn(*path, cleaned, lines);
        if (const int error = RemoveEmptyFolder(*path))
          lines.push_back(Problem(Because("could not remove the new folder " + *path, error)));
        else
          lines.push_back({"removed the new folder " + *path});
        break;
      case JournalAction::Create:
        // Leftovers are cleared even when the file is missing, since a copy killed before its move
        // leaves only its temporary file.
        RemoveLeftoversIn(FolderOf(*path), cleaned, lines);
        if (kind == EntryKind::Missing) break;
        if (kind != EntryKind::File) {
          lines.push_back(Problem("left alone: " + *path + " is not a plain file"));
        } else if (const int error = RemoveRegularFile(*path)) {
          lines.push_back(Problem(Because("could not remove the new file " + *path, error)));
        } else {
          lines.push_back({"removed the new file " + *path});
        }
        break;
      case JournalAction::Replace:
        RemoveLeftoversIn(FolderOf(*path), cleaned, lines);
        if (kind == EntryKind::Folder) {
          lines.push_back(Problem("left alone: " + *path + " is a folder"));
          break;
        }
        // The backup lies beside the destination, in its folder, under the name the record holds.
        PutBack(*path, FolderOf(*path) + "\\" + record->backup, lines);
        break;
      case JournalAction::Scratch:
      case JournalAction::RootMade:
      case JournalAction::Commit:
        break;
    }
  }
  return lines;
}

std::vector<ReplayLine> CompleteRecords(const std::string& root,
                                        const std::vector<JournalRecord>& records) {
  std::vector<ReplayLine> lines;
  std::set<std::string> cleaned;
  for (const JournalRecord& record : records) {
    // With no continue after it, a Scratch record then falls out at the next check.
    if (record.action == JournalAction::Scratch) RemoveScratch(root, record, cleaned, lines);
    if (record.action != JournalAction::Replace && record.action != JournalAction::Create) continue;
    const std::optional<std::string> path = PathBelowRoot(root, record.path);
    if (!path) {
      lines.push_back(Unsafe(root, record));
      continue;
    }
    RemoveLeftoversIn(FolderOf(*path), cleaned, lines);
    // A created file stays, so only its folder's leftovers needed clearing.
    if (record.action != JournalAction::Replace) continue;
    const std::string backup = FolderOf(*path) + "\\" + record.backup;
    const EntryKind kind = EntryKindOf(backup);
    // A missing backup means there is nothing left to remove, for instance after an earlier
    // partial commit.
    if (kind == EntryKind::Missing) continue;
    if (EntryKindOf(*path) == EntryKind::Missing) {
      // The new file is gone: the older one is better than none.
      lines.push_back(Problem("the new " + *path + " is missing"));
      PutBack(*path, backup, lines);
    } else if (kind != EntryKind::File) {
      lines.push_back(Problem("left alone: " + backup + " is not a plain file"));
    } else if (const int error = RemoveRegularFile(backup)) {
      lines.push_back(Problem(Because("could not remove the older file " + backup, error)));
    } else {
      lines.push_back({"removed the older file " + backup + " kept for " + *path});
    }
  }
  return lines;
}
