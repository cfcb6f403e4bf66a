// One file copied over its destination so that the destination is always
// either the old file, untouched, or the new one, verified: the bytes go to a
// new temporary file beside it (created exclusively under a name nobody can
// guess), are compared with the source, and replace the destination only when
// they match and the source did not change meanwhile.
#pragma once

#include "install/CopyWorker.h"
#include "install/HeldSource.h"
#include "platform/file_ops.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// How the bytes reach the temporary file.
enum class CopyMethod {
  Shell,        // the shell's copy, which shows its own error boxes (the wizard)
  ShellSilent,  // the shell's copy without any box
  Direct,       // read and written by the installer itself, without the shell
};

// Why the destination cannot be written, as far as looking tells: a file
// where one of its folders must be, or a folder where the file must go.
// "" when nothing is in the way. Folders in knownFolders are taken to be
// folders without a look; missing (when given) gets the folders of the
// chain that are not there, from the top down.
std::string DestinationBlockage(const std::string& destination);
std::string DestinationBlockage(const std::string& destination,
                                const std::set<std::string>& knownFolders,
                                std::vector<std::string>* missing);

// A copy an earlier install verified and recorded: while its source and its
// destination keep the stamps they had then, the destination still holds the
// source's bytes.
struct RecordedCopy {
  std::string source;
  FileChangeStamp sourceStamp;
  FileChangeStamp destinationStamp;
};

// Whether the replacer looks at the sources of recorded copies itself, or
// the caller has just seen each of them with its recorded stamp (and a
// second look moments later would tell nothing new).
enum class RecordedSources { Unseen, SeenAsRecorded };

// A destination the replacer left holding its source's bytes, with the
// stamps that tie the two: the destination's right after it was verified,
// and the source's as it stood when those bytes were taken from it.
struct VerifiedCopy {
  FileChangeStamp destination;
  FileChangeStamp source;
};

struct ReplaceResult {
  std::string reason;        // "" when the destination holds the verified copy
  bool shellFailed = false;  // the shell's copy itself failed (and told the user, if it may)
  bool unchanged = false;    // the destination was the source's copy already: nothing written
  bool Succeeded() const { return reason.empty(); }
};

// What an install that can be undone does around the changes of each copy.
class CReplaceGuard {
 public:
  virtual ~CReplaceGuard() = default;
  // Before a missing folder is made: "" to go on, else why not.
  virtual std::string BeforeMakeFolder(const std::string& folder) = 0;
  // Before a temporary file is made in folder (which a kill may leave
  // behind): "" to go on, else why not.
  virtual std::string BeforeTemporaryFile(const std::string& folder) = 0;
  // Puts the verified temporary file in the destination's place: 0 or the
  // error, and then the destination is as it was. A temporary file still
  // open is moved through its handle (open names it, at temporary).
  virtual int PutInPlace(const std::string& temporary, const std::string& destination,
                         CNewFile* open) = 0;
};

// Puts a verified temporary file at destination, replacing a file there:
// through its handle while it is open (open), else by its name. 0 or the
// error, and then the destination is as it was.
int MoveIntoPlace(const std::string& temporary, CNewFile* open, const std::string& destination);

class CFileReplacer {
 public:
  explicit CFileReplacer(CopyMethod method);

  // Copies source over destination, making the destination's missing folders.
  // On failure the destination is as it was and no temporary file is left.
  ReplaceResult Replace(const std::string& source, const std::string& destination);
  // The same for several destinations of one source (one per firmware root),
  // the source read once for all: a result per destination, in their order.
  std::vector<ReplaceResult> ReplaceEach(const std::string& source,
                                         const std::vector<std::string>& destinations);

  // A destination that holds the source's bytes already is left as it is
  // (not even its time stamp changes), and counts as installed.
  void SetKeepIdentical(bool keep) { m_keepIdentical = keep; }
  // With that: a destination a recorded copy of this source vouches for is
  // kept without reading either file, while both still have their recorded
  // stamps. Keyed by the destination's path, upper-cased (MakeUpperAnsi).
  void SetRecordedCopies(std::map<std::string, RecordedCopy> byDestination,
                         RecordedSources sources = RecordedSources::Unseen) {
    m_recordedCopies = std::move(byDestination);
    m_recordedSources = sources;
  }

  // The destinations this replacer left holding their source's bytes (kept,
  // or verified and put in place), by upper-cased path (MakeUpperAnsi). A
  // destination that failed later is not among them.
  const std::map<std::string, VerifiedCopy>& VerifiedCopies() const { return m_verifiedCopies; }

  // Every folder made and every file put in place goes through guard (not
  // owned; nullptr: straight on, as the wizard copies).
  void SetGuard(CReplaceGuard* guard) { m_guard = guard; }

  // The leftovers of earlier runs removed so far (each folder is cleaned
  // before the first copy into it); emptied by the call.
  std::vector<std::string> TakeRemovedLeftovers();

  // For tests: where the names' random bits come from, and a step run after
  // the bytes reached the temporary file (to change the source meanwhile).
  void SetRandomSource(std::function<std::uint64_t()> random) { m_random = std::move(random); }
  void SetAfterCopyForTests(std::function<void(const std::string& temporary)> hook) {
    m_afterCopy = std::move(hook);
  }

  // How many names are tried before the copy gives up on a folder whose
  // names are all taken.
  static constexpr int kNameAttempts = 8;

 private:
  struct Pending;

  // Makes the missing folders of a destination's chain, from the top down.
  std::string MakeFolders(const std::vector<std::string>& missing);
  // The destination's folders made and cleaned; a result when that failed.
  std::optional<ReplaceResult> Prepare(const std::string& destination);
  // The recorded copy that vouches for the destination, both files still
  // having its stamps; nullptr when none does.
  const RecordedCopy* KeptAsRecorded(const std::string& source,
                                     const std::string& destination) const;
  // Keeps the destination among the verified copies, with the source's
  // stamp when its bytes were taken and the destination's (stamp: as just
  // seen; nullopt: looked at now); drops it after a failure.
  void NoteOutcome(const std::string& destination, const ReplaceResult& result,
                   const std::optional<FileChangeStamp>& sourceStamp,
                   std::optional<FileChangeStamp> stamp = std::nullopt);
  // True when the destination holds the source's bytes already and may
  // stay; sourceStamp: the source's change stamp then, when it has one.
  bool KeptAsItIs(const std::string& source, const std::string& destination,
                  const FileStamp& before, bool held, std::optional<FileChangeStamp>& sourceStamp);
  // Whether the source still has the size and last-write time it had before
  // (held: its bytes are the held ones); stamp: its change stamp then, when
  // it has one.
  bool SourceUnchangedSince(const std::string& source, const FileStamp& before, bool held,
                            std::optional<FileChangeStamp>& stamp) const;
  // The temporary file beside the destination; a result when none could be made.
  std::optional<ReplaceResult> OpenTemporary(Pending& pending);
  void CopyHeld(std::vector<Pending*>& open, std::uint64_t writeTime);
  void CopyStreamed(std::vector<Pending*>& open, const std::string& source,
                    std::uint64_t writeTime);
  ReplaceResult CopyInto(const std::string& source, const std::string& temporary,
                         std::uint64_t writeTime, class CNewFile& file);
  ReplaceResult WriteHeld(Pending& pending, std::uint64_t writeTime) const;
  ReplaceResult CheckHeld(Pending& pending) const;
  // Puts a verified temporary file in its destination's place: 0 or the error.
  int PutInPlace(Pending& pending) const;

  CopyMethod m_method;
  bool m_keepIdentical = false;
  std::map<std::string, RecordedCopy> m_recordedCopies;
  RecordedSources m_recordedSources = RecordedSources::Unseen;
  std::map<std::string, VerifiedCopy> m_verifiedCopies;
  CReplaceGuard* m_guard = nullptr;
  std::function<std::uint64_t()> m_random;
  std::function<void(const std::string&)> m_afterCopy;
  std::set<std::string> m_readyFolders;  // made, checked and cleaned in this run
  // Every folder of their chains seen to be a folder, or made, in this run:
  // a package's folders share most of their chain, and each look at a folder
  // is a call into the file system.
  std::set<std::string> m_knownFolders;
  std::set<std::string> m_madeFolders;  // made by this run
  std::unique_ptr<char[]> m_buffer;
  CHeldSource m_heldSource;  // the direct copy's source, read once for every root
  std::vector<std::unique_ptr<CCopyWorker>> m_workers;  // one per root after the first
  std::vector<std::string> m_removedLeftovers;
};
