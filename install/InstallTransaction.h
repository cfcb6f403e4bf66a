// An install into several firmware roots as one whole: until it commits,
// every file it replaces is kept beside itself under a second name (moved
// aside where the file system has none; never copied), and every file and
// folder it makes is noted, in a journal inside each root written before
// each change. Rollback puts every root back as it
// was; Commit drops the older files and the journals.
#pragma once

#include "install/FileReplacer.h"
#include "install/InstallJournal.h"
#include "install/JournalReplay.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CInstallTransaction : public CReplaceGuard {
 public:
  explicit CInstallTransaction(const std::vector<std::string>& roots);
  ~CInstallTransaction() override;
  CInstallTransaction(const CInstallTransaction&) = delete;
  CInstallTransaction& operator=(const CInstallTransaction&) = delete;

  // Makes a root folder that is missing, and starts its journal (the other
  // roots get theirs with their first change): "" or why the install cannot
  // begin (then Rollback undoes what Begin did).
  std::string Begin();

  std::string BeforeMakeFolder(const std::string& folder) override;
  std::string BeforeTemporaryFile(const std::string& folder) override;
  int PutInPlace(const std::string& temporary, const std::string& destination,
                 CNewFile* open) override;

  // Writes the commit record into every journal, then removes the older
  // files and the journals. False when no journal took the commit record:
  // nothing is committed, and the caller rolls back.
  bool Commit(std::vector<ReplayLine>& lines);
  // Puts every root back as it was and removes the journals.
  std::vector<ReplayLine> Rollback();

  const std::string& RunId() const { return m_runId; }
  // How many records (commit excluded) the journals hold so far.
  std::size_t RecordCount() const;

  // For tests: where the backup names' random bits come from.
  void SetRandomSource(std::function<std::uint64_t()> random) { m_random = std::move(random); }

 private:
  struct RootJournal {
    std::string root;
    std::unique_ptr<CJournalWriter> writer;  // null once closed
    std::vector<JournalRecord> records;
    std::set<std::string> scratchFolders;  // named by a temp record already
    std::vector<std::string> madeFolders;  // the root and those above it, made by Begin
  };

  // The journal of the root that path lies in (the deepest one), and the
  // path below it; nullptr when it lies in none.
  RootJournal* RootOf(const std::string& path, std::string& below);
  int Record(RootJournal& journal, JournalRecord record);
  void Close(RootJournal& journal, std::vector<ReplayLine>& lines);

  std::string m_runId;
  std::vector<RootJournal> m_journals;
  std::function<std::uint64_t()> m_random;
};
