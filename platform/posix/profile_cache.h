// Parsed profile files by path, so that the many small reads of a description
// file parse it once. Each read checks the file (stat): an entry serves only
// while the file's identity, size and times are those it was parsed with;
// while a pass is open, an entry checked in that pass serves without a look.
// Because a change may keep the time stamps of a change just before (within
// the file system's time step: a few milliseconds, or two seconds where it
// stores whole seconds), a file changed that recently is compared by content
// as well before its entry is used. Old entries make way when the cache
// holds more than its memory budget or entry count (the entry in use always
// stays).
#pragma once

#include "platform/posix/profile_parser.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace profile {

class ProfileCache {
 public:
  static constexpr std::size_t kDefaultMemoryBudget = std::size_t{64} << 20;
  static constexpr std::size_t kDefaultMaxEntries = 32;
  // Larger files read as unreadable (the index uses 32-bit offsets).
  static constexpr std::uint64_t kMaxFileSize = std::uint64_t{1} << 30;

  explicit ProfileCache(std::size_t memoryBudget = kDefaultMemoryBudget,
                        std::size_t maxEntries = kDefaultMaxEntries);
  ~ProfileCache();
  ProfileCache(const ProfileCache&) = delete;
  ProfileCache& operator=(const ProfileCache&) = delete;

  // The file at hostPath, parsed. The reference stays valid until the next
  // call of Get.
  const ProfileParser& Get(const std::string& hostPath);

  // Passes nest: the first to open starts one, the last to close ends it.
  void OpenPass();
  void ClosePass();

  std::size_t EntryCount() const { return m_entries.size(); }
  std::size_t MemoryUsage() const;

 private:
  struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const Stamp& other) const;
  };
  struct Entry;

  static Stamp StampOf(const struct stat& info);
  Entry* Find(const std::string& hostPath);
  const ProfileParser& Load(const std::string& hostPath, Entry* stale);
  // The entry's parser, noted as checked in the open pass.
  const ProfileParser& Checked(Entry& entry);
  void Drop(const std::string& hostPath);
  void Evict(const Entry* keep);

  std::vector<std::unique_ptr<Entry>> m_entries;
  std::size_t m_memoryBudget;
  std::size_t m_maxEntries;
  std::uint64_t m_useCounter = 0;
  int m_openPasses = 0;
  std::uint64_t m_pass = 0;  // the number of the pass open now, or of the last one
  Entry* m_lastFound = nullptr;
  ProfileParser m_missing;
  ProfileParser m_unreadable;
};

}  // namespace profile
