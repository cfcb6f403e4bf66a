#include "install/FileReplacer.h"

#include "install/CopyCheck.h"
#include "install/TemporaryFiles.h"
#include "kit/mbstring.h"
#include "platform/codepage.h"
#include "platform/file_io.h"
#include "platform/file_ops.h"
#include "platform/files.h"

#include <vector>

namespace {

constexpr std::size_t kCopyChunk = 1 << 20;
// Description files (a few hundred bytes) are copied one root after another;
// firmware images of a megabyte and more gained from a thread per root.
constexpr std::size_t kCopySideBySideFrom = std::size_t{1} << 20;

bool IsSeparator(char ch) { return ch == '\\'; }

ReplaceResult KeptUnchanged() {
  ReplaceResult kept;
  kept.unchanged = true;
  return kept;
}

// Whether a change stamp shows the size and last-write time of before.
bool SameVersion(const FileChangeStamp& stamp, const FileStamp& before) {
  return stamp.size == before.size && stamp.writeTime == before.writeTime;
}

// Whether the file still has the size and last-write time it had before
// (its bytes are those read since); stamp: its change stamp then, when it
// has one (a link has none).
bool UnchangedSince(const std::string& path, const FileStamp& before,
                    std::optional<FileChangeStamp>& stamp) {
  stamp = GetFileChangeStamp(path);
  if (!stamp) return GetFileStamp(path) == before;
  if (SameVersion(*stamp, before)) return true;
  stamp.reset();
  return false;
}

// The folder part of a path (without its last separator), or "".
std::string FolderOf(const std::string& path) {
  std::string::size_type last = std::string::npos;
  for (std::string::size_type i = 0; i < path.size(); ++i) {
    if (IsSeparator(path[i]))
      last = i;
    else if (IsAnsiLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size())
      ++i;
  }
  return last == std::string::npos ? std::string() : path.substr(0, last);
}

// The folders from the top down to folder itself that may have to be made:
// not a drive ("C:"), not the server and share of a network path, and not
// the empty name between two separators.
std::vector<std::string> FolderChain(const std::string& folder) {
  std::vector<std::string> chain;
  // The separators up to the one after a network path's share are not ends
  // of folders to make.
  std::size_t skip = 0;
  if (folder.size() >= 2 && IsSeparator(folder[0]) && IsSeparator(folder[1])) skip = 4;
  std::size_t seen = 0;
  for (std::string::size_type i = 0; i <= folder.size(); ++i) {
    if (i < folder.size() && !IsSeparator(folder[i])) {
      if (IsAnsiLeadByte(static_cast<unsigned char>(folder[i])) && i + 1 < folder.size()) ++i;
      continue;
    }
    ++seen;
    if (seen <= skip || i == 0) continue;
    const std::string prefix = folder.substr(0, i);
    if (IsSeparator(prefix.back()) || prefix.back() == ':') continue;
    chain.push_back(prefix);
  }
  return chain;
}

std::string Because(const std::string& what, int error) {
  return what + ": " + SystemErrorText(error);
}

// Why the source could not be read, with the system's own words where it
// gave any.
std::string SourceUnreadable(const CFileReader& source) {
  if (source.OpenError() == FileOpenError::Folder)
    return "the source cannot be read: it is a folder";
  if (source.OpenError() == FileOpenError::NotRegularFile)
    return "the source cannot be read: it is no regular file";
  if (source.SystemError() != 0) return Because("the source cannot be read", source.SystemError());
  return "the source cannot be read";
}

// The same, for a source that could not even be looked at.
std::string SourceUnreadable(const std::string& path) {
  CFileReader probe;
  probe.Open(path);
  return SourceUnreadable(probe);
}

}  // namespace

std::string DestinationBlockage(const std::string& destination) {
  return DestinationBlockage(destination, {}, nullptr);
}

std::string DestinationBlockage(const std::string& destination,
                                const std::set<std::string>& knownFolders,
                                std::vector<std::string>* missing) {
  bool lacking = false;  // a folder of the chain is not there, nor any below it
  for (const std::string& folder : FolderChain(FolderOf(destination))) {
    if (knownFolders.count(folder) > 0) continue;
    if (!lacking && !PathExists(folder)) lacking = true;
    if (lacking) {
      if (missing != nullptr) missing->push_back(folder);
      continue;
    }
    if (!PathIsDirectory(folder)) return folder + " is a file, where a folder is needed";
  }
  // In a folder that is not there, nothing stands where the file must go.
  if (!lacking && PathIsDirectory(destination)) return "a folder stands where the file must go";
  return "";
}

CFileReplacer::CFileReplacer(CopyMethod method) : m_method(method), m_random(SystemRandom) {}

std::vector<std::string> CFileReplacer::TakeRemovedLeftovers() {
  std::vector<std::string> removed;
  removed.swap(m_removedLeftovers);
  return removed;
}

std::string CFileReplacer::MakeFolders(const std::vector<std::string>& missing) {
  for (const std::string& step : missing) {
    if (m_guard != nullptr) {
      if (std::string refused = m_guard->BeforeMakeFolder(step); !refused.empty()) return refused;
    }
    if (const int error = CreateOneFolder(step)) {
      if (PathExists(step) && !PathIsDirectory(step))
        return step + " is a file, where a folder is needed";
      return Because("cannot make the folder " + step, error);
    }
    m_madeFolders.insert(step);
  }
  return "";
}

ReplaceResult CFileReplacer::CopyInto(const std::string& source, const std::string& temporary,
                                      std::uint64_t writeTime, CNewFile& file) {
  if (m_method != CopyMethod::Direct) {
    // The shell writes over the file that holds the name for it.
    file.Close();
    const ShellCopyResult result = ShellCopy(
        source, temporary,
        m_method == CopyMethod::Shell ? ShellCopyMode::Interactive : ShellCopyMode::Silent);
    if (result.Succeeded()) return {};
    if (result.shellResult == 0) return {"the shell's copy was cancelled", true};
    return {Because("the shell's copy failed", result.shellResult), true};
  }

  CFileReader from;
  if (!from.Open(source)) return {SourceUnreadable(from)};
  if (!m_buffer) m_buffer = std::make_unique<char[]>(kCopyChunk);
  for (;;) {
    const std::size_t got = from.Read(m_buffer.get(), kCopyChunk);
    if (from.Failed()) return {SourceUnreadable(from)};
    if (got == 0) break;
    if (const int error = file.Write(m_buffer.get(), got))
      return {Because("cannot write " + temporary, error)};
  }
  if (const int error = file.SetWriteTime(writeTime))
    return {Because("cannot write " + temporary, error)};
  if (const int error = file.Close()) return {Because("cannot write " + temporary, error)};
  return {};
}

// One destination on its way: from its temporary file, which is ours to
// remove on every way out, to its place.
struct CFileReplacer::Pending {
  std::string destination;
  std::string temporary;
  CNewFile file;
  ReplaceResult result;

  ReplaceResult Fail(ReplaceResult failure) {
    file.Close();
    RemoveRegularFile(temporary);
    return failure;
  }
};

ReplaceResult CFileReplacer::WriteHeld(Pending& pending, std::uint64_t writeTime) const {
  if (const int error = pending.file.Write(m_heldSource.Data(), m_heldSource.Size()))
    return {Because("cannot write " + pending.temporary, error)};
  if (const int error = pending.file.SetWriteTime(writeTime))
    return {Because("cannot write " + pending.temporary, error)};
  return {};
}

// The held bytes are checked against what reached the file, read through its
// own handle, which stays open: the file is put in place through it.
ReplaceResult CFileReplacer::CheckHeld(Pending& pending) const {
  const CopyCheck check = CompareWithBytes(pending.file, m_heldSource.Data(), m_heldSource.Size());
  if (check != CopyCheck::Identical)
    return {std::string("the copy does not match the source: ") + DescribeCopyCheck(check)};
  return {};
}

int MoveIntoPlace(const std::string& temporary, CNewFile* open, const std::string& destination) {
  return open != nullptr ? open->MoveOver(destination) : ReplaceFileWith(temporary, destination);
}

int CFileReplacer::PutInPlace(Pending& pending) const {
  CNewFile* open = pending.file.IsOpen() ? &pending.file : nullptr;
  if (m_guard != nullptr) return m_guard->PutInPlace(pending.temporary, pending.destination, open);
  return MoveIntoPlace(pending.temporary, open, pending.destination);
}

std::optional<ReplaceResult> CFileReplacer::Prepare(const std::string& destination) {
  const std::string folder = FolderOf(destination);
  if (m_readyFolders.count(folder) == 0) {
    // The folders found missing are made without a second look; those found
    // there are folders.
    std::vector<std::string> missing;
    if (std::string blocked = DestinationBlockage(destination, m_knownFolders, &missing);
        !blocked.empty())
      return ReplaceResult{blocked};
    if (std::string failed = MakeFolders(missing); !failed.empty()) return ReplaceResult{failed};
    for (std::string& step : FolderChain(folder)) m_knownFolders.insert(std::move(step));
    // A folder is looked at, made and cleaned of leftovers once per run.
    m_readyFolders.insert(folder);
    // A folder this run made holds nothing of an earlier one.
    if (m_madeFolders.count(folder) == 0) {
      for (std::string& path : RemoveLeftovers(folder))
        m_removedLeftovers.push_back(std::move(path));
    }
  } else if (PathIsDirectory(destination)) {
    return ReplaceResult{DestinationBlockage(destination)};
  }
  return std::nullopt;
}

const RecordedCopy* CFileReplacer::KeptAsRecorded(const std::string& source,
                                                  const std::string& destination) const {
  if (!m_keepIdentical || m_recordedCopies.empty()) return nullptr;
  const auto found = m_recordedCopies.find(MakeUpperAnsi(destination));
  if (found == m_recordedCopies.end()) return nullptr;
  const RecordedCopy& recorded = found->second;
  if (MakeUpperAnsi(source) != MakeUpperAnsi(recorded.source)) return nullptr;
  if (m_recordedSources == RecordedSources::Unseen && !HasChangeStamp(source, recorded.sourceStamp))
    return nullptr;
  return HasChangeStamp(destination, recorded.destinationStamp) ? &recorded : nullptr;
}

void CFileReplacer::NoteOutcome(const std::string& destination, const ReplaceResult& result,
                                const std::optional<FileChangeStamp>& sourceStamp,
                                std::optional<FileChangeStamp> stamp) {
  std::string key = MakeUpperAnsi(destination);
  const bool verified = result.Succeeded() && sourceStamp;
  if (verified && !stamp) stamp = GetFileChangeStamp(destination);
  if (verified && stamp)
    m_verifiedCopies[std::move(key)] = {*stamp, *sourceStamp};
  else
    m_verifiedCopies.erase(key);
}

bool CFileReplacer::KeptAsItIs(const std::string& source, const std::string& destination,
                               const FileStamp& before, bool held,
                               std::optional<FileChangeStamp>& sourceStamp) {
  if (!m_keepIdentical) return false;
  // A folder this run made holds no file but those it put there.
  if (m_madeFolders.count(FolderOf(destination)) > 0 &&
      m_verifiedCopies.count(MakeUpperAnsi(destination)) == 0)
    return false;
  const std::optional<FileStamp> existing = GetFileStamp(destination);
  return existing && existing->size == before.size &&
         (held ? CompareWithBytes(destination, m_heldSource.Data(), m_heldSource.Size())
               : CompareFiles(source, destination)) == CopyCheck::Identical &&
         SourceUnchangedSince(source, before, held, sourceStamp);
}

bool CFileReplacer::SourceUnchangedSince(const std::string& source, const FileStamp& before,
                                         bool held, std::optional<FileChangeStamp>& stamp) const {
  if (held) {
    // Through the handle the held bytes were read with, which has kept the
    // file closed to writers since: no second open by name.
    stamp = m_heldSource.StampWhileOpen();
    if (stamp && SameVersion(*stamp, before)) return true;
  }
  // By name, where a link's own stamp is not what its target's handle tells.
  return UnchangedSince(source, before, stamp);
}

std::optional<ReplaceResult> CFileReplacer::OpenTemporary(Pending& pending) {
  const std::string folder = FolderOf(pending.destination);
  if (m_guard != nullptr) {
    if (std::string refused = m_guard->BeforeTemporaryFile(folder); !refused.empty())
      return ReplaceResult{refused};
  }
  for (int attempt = 0;; ++attempt) {
    if (attempt == kNameAttempts)
      return ReplaceResult{"cannot make a temporary file in " + folder +
                           ": every name tried is taken"};
    pending.temporary =
        (folder.empty() ? std::string() : folder + "\\") + TemporaryName(m_random());
    const int error = pending.file.Create(pending.temporary);
    if (error == 0) return std::nullopt;
    if (error != file_error::kFileExists && error != file_error::kAlreadyExists)
      return ReplaceResult{Because("cannot make a temporary file in " + folder, error)};
  }
}

void CFileReplacer::CopyHeld(std::vector<Pending*>& open, std::uint64_t writeTime) {
  const auto copyOne = [this, writeTime](Pending* pending) {
    pending->result = WriteHeld(*pending, writeTime);
    if (!pending->result.Succeeded()) return;
    if (m_afterCopy) m_afterCopy(pending->temporary);
    pending->result = CheckHeld(*pending);
  };
  // Each root's copy has a file of its own and only reads the held bytes, so
  // the copies of a large file are made side by side, one thread per root:
  // writing and reading back is most of an install's time, and it keeps one
  // processor busy per copy. The threads are kept for the next file.
  std::size_t first = 0;  // the first copy no worker took
  if (m_heldSource.Size() >= kCopySideBySideFrom && open.size() > 1) {
    for (first = 1; first < open.size(); ++first) {
      if (m_workers.size() < first) m_workers.push_back(std::make_unique<CCopyWorker>());
      Pending* pending = open[first];
      if (!m_workers[first - 1]->Start([&copyOne, pending] { copyOne(pending); })) break;
    }
    copyOne(open.front());
  }
  // The copies no worker took are made here, one after another.
  for (std::size_t i = first; i < open.size(); ++i) copyOne(open[i]);
  for (std::size_t worker = 0; worker + 1 < first; ++worker) m_workers[worker]->Wait();
}

void CFileReplacer::CopyStreamed(std::vector<Pending*>& open, const std::string& source,
                                 std::uint64_t writeTime) {
  for (Pending* pending : open) {
    pending->result = CopyInto(source, pending->temporary, writeTime, pending->file);
    if (!pending->result.Succeeded()) continue;
    if (m_afterCopy) m_afterCopy(pending->temporary);
    const CopyCheck check = CompareFiles(source, pending->temporary);
    if (check != CopyCheck::Identical) {
      pending->result = {std::string("the copy does not match the source: ") +
                         DescribeCopyCheck(check)};
    }
  }
}

ReplaceResult CFileReplacer::Replace(const std::string& source, const std::string& destination) {
  return ReplaceEach(source, {destination}).front();
}

std::vector<ReplaceResult> CFileReplacer::ReplaceEach(
    const std::string& source, const std::vector<std::string>& destinations) {
  std::vector<ReplaceResult> results(destinations.size());
  if (destinations.empty()) return results;
  std::vector<std::optional<Pending>> pendings(destinations.size());
  std::vector<bool> done(destinations.size(), false);
  const auto finish = [&](std::size_t i, ReplaceResult result,
                          const std::optional<FileChangeStamp>& sourceStamp = std::nullopt,
                          std::optional<FileChangeStamp> stamp = std::nullopt) {
    NoteOutcome(destinations[i], result, sourceStamp, stamp);
    results[i] = std::move(result);
    done[i] = true;
  };
  bool anyLeft = false;
  for (std::size_t i = 0; i < destinations.size(); ++i) {
    // A destination kept as recorded is a file in its folders already, and
    // nothing is written beside it: its folder is not prepared for a copy.
    if (const RecordedCopy* recorded = KeptAsRecorded(source, destinations[i])) {
      finish(i, KeptUnchanged(), recorded->sourceStamp, recorded->destinationStamp);
    } else if (std::optional<ReplaceResult> failed = Prepare(destinations[i])) {
      finish(i, *failed);
    } else {
      anyLeft = true;
    }
  }
  if (!anyLeft) return results;
  const std::optional<FileStamp> before = GetFileStamp(source);
  const bool held = before && m_method == CopyMethod::Direct && m_heldSource.Hold(source, *before);
  std::vector<Pending*> open;
  for (std::size_t i = 0; i < destinations.size(); ++i) {
    if (done[i]) continue;
    if (!before) {
      finish(i, {SourceUnreadable(source)});
      continue;
    }
    if (std::optional<FileChangeStamp> sourceNow;
        KeptAsItIs(source, destinations[i], *before, held, sourceNow)) {
      finish(i, KeptUnchanged(), sourceNow);
      continue;
    }
    Pending& pending = pendings[i].emplace();
    pending.destination = destinations[i];
    if (std::optional<ReplaceResult> failed = OpenTemporary(pending)) {
      finish(i, *failed);
      continue;
    }
    open.push_back(&pending);
  }
  if (open.empty()) {
    m_heldSource.LetGo();
    return results;
  }

  if (held)
    CopyHeld(open, before->writeTime);
  else
    CopyStreamed(open, source, before->writeTime);
  std::optional<FileChangeStamp> after;
  const bool unchanged = SourceUnchangedSince(source, *before, held, after);
  // Others may write the source again; its bytes stay held for a next call.
  m_heldSource.LetGo();
  for (std::size_t i = 0; i < destinations.size(); ++i) {
    if (!pendings[i] || done[i]) continue;
    Pending& pending = *pendings[i];
    if (!pending.result.Succeeded()) {
      finish(i, pending.Fail(pending.result));
    } else if (!unchanged) {
      finish(i, pending.Fail({"the source changed while it was copied"}));
    } else if (const int error = PutInPlace(pending)) {
      finish(i, pending.Fail({Because("cannot replace " + pending.destination, error)}));
    } else {
      // A file moved through its handle is stamped through it, at its place.
      const std::optional<FileChangeStamp> stamp = pending.file.Stamp();
      if (const int closeError = pending.file.Close())
        finish(i, {Because("cannot write " + pending.destination, closeError)});
      else
        finish(i, {}, after, stamp);
    }
  }
  return results;
}
