#include "platform/posix/profile_cache.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace profile {
namespace {

// How long a change may leave a file's change time as it was: file systems
// that store fractions of a second take it from a clock that moves at least
// every 10 ms; the coarsest ones count in two-second steps. (Every change of
// a file sets its change time to the present, whatever its modification time
// says, so the change time alone tells whether a later change would show.)
constexpr std::int64_t kFineStampSettle = 50'000'000;
constexpr std::int64_t kCoarseStampSettle = 2'000'000'000;

std::int64_t StampSettleTime(const struct stat& info) {
  return info.st_ctim.tv_nsec == 0 ? kCoarseStampSettle : kFineStampSettle;
}

std::int64_t ToNanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

std::int64_t NowNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return ToNanoseconds(now);
}

std::uint64_t ContentHash(const std::string& bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ size;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, sizeof(word));
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 32;
  }
  for (; i < size; ++i) {
    hash = (hash ^ data[i]) * 0xC4CEB9FE1A85EC53ull;
    hash ^= hash >> 29;
  }
  return hash;
}

// A path that does not name a file reads as a missing file when its folder
// exists, and as an unreadable one when a folder of the path is missing.
bool FolderExists(const std::string& hostPath) {
  const std::string::size_type slash = hostPath.find_last_of('/');
  std::string folder = ".";
  if (slash == 0) {
    folder = "/";
  } else if (slash != std::string::npos) {
    folder = hostPath.substr(0, slash);
  }
  struct stat info {};
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Reads the whole file, expected to hold size bytes (it may have changed
// since). False when it grows past the size limit or cannot be read.
bool ReadAll(int fd, std::size_t size, std::string& bytes) {
  bytes.assign(size, '\0');
  std::size_t total = 0;
  while (total < bytes.size()) {
    const ssize_t got = read(fd, &bytes[total], bytes.size() - total);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
  }
  bytes.resize(total);
  if (total < size) return true;
  // The file grew after its size was taken.
  char more[65536];
  for (;;) {
    const ssize_t got = read(fd, more, sizeof(more));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    if (bytes.size() + static_cast<std::size_t>(got) > ProfileCache::kMaxFileSize) return false;
    bytes.append(more, static_cast<std::size_t>(got));
  }
  if (bytes.capacity() > bytes.size() + bytes.size() / 8) bytes.shrink_to_fit();
  return true;
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  ~FileDescriptor() {
    if (m_fd >= 0) close(m_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return m_fd; }

 private:
  int m_fd;
};

}  // namespace

struct ProfileCache::Entry {
  std::string path;
  Stamp stamp;
  std::uint64_t contentHash = 0;
  std::size_t contentSize = 0;
  bool settled = false;  // the stamp alone tells a change
  std::uint64_t checkedInPass = 0;
  std::uint64_t lastUse = 0;
  std::size_t memory = 0;
  ProfileParser parser;
};

bool ProfileCache::Stamp::operator==(const Stamp& other) const {
  return device == other.device && inode == other.inode && size == other.size &&
         modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
         changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
}

ProfileCache::Stamp ProfileCache::StampOf(const struct stat& info) {
  Stamp stamp;
  stamp.device = info.st_dev;
  stamp.inode = info.st_ino;
  stamp.size = info.st_size;
  stamp.modified = info.st_mtim;
  stamp.changed = info.st_ctim;
  return stamp;
}

ProfileCache::ProfileCache(std::size_t memoryBudget, std::size_t maxEntries)
    : m_memoryBudget(memoryBudget),
      m_maxEntries(std::max<std::size_t>(1, maxEntries)),
      m_unreadable(ProfileParser::Unreadable()) {}

ProfileCache::~ProfileCache() = default;

std::size_t ProfileCache::MemoryUsage() const {
  std::size_t total = 0;
  for (const auto& entry : m_entries) total += entry->memory;
  return total;
}

ProfileCache::Entry* ProfileCache::Find(const std::string& hostPath) {
  if (m_lastFound != nullptr && m_lastFound->path == hostPath) return m_lastFound;
  for (const auto& entry : m_entries) {
    if (entry->path == hostPath) {
      m_lastFound = entry.get();
      return m_lastFound;
    }
  }
  return nullptr;
}

void ProfileCache::Drop(const std::string& hostPath) {
  m_lastFound = nullptr;
  m_entries.erase(
      std::remove_if(m_entries.begin(), m_entries.end(),
                     [&](const std::unique_ptr<Entry>& entry) { return entry->path == hostPath; }),
      m_entries.end());
}

void ProfileCache::OpenPass() {
  if (m_openPasses++ == 0) ++m_pass;
}

void ProfileCache::ClosePass() {
  if (m_openPasses > 0) --m_openPasses;
}

const ProfileParser& ProfileCache::Get(const std::string& hostPath) {
  if (hostPath.empty()) return m_unreadable;
  Entry* entry = Find(hostPath);
  if (entry != nullptr && m_openPasses > 0 && entry->checkedInPass == m_pass) {
    entry->lastUse = ++m_useCounter;
    return entry->parser;
  }
  struct stat info {};
  if (stat(hostPath.c_str(), &info) != 0) {
    const bool missing = errno == ENOENT && FolderExists(hostPath);
    Drop(hostPath);
    return missing ? m_missing : m_unreadable;
  }
  if (!S_ISREG(info.st_mode)) {
    Drop(hostPath);
    return m_unreadable;
  }
  if (entry != nullptr && entry->stamp == StampOf(info)) {
    entry->lastUse = ++m_useCounter;
    if (entry->settled) return Checked(*entry);
  }
  return Load(hostPath, entry);
}

const ProfileParser& ProfileCache::Checked(Entry& entry) {
  entry.checkedInPass = m_openPasses > 0 ? m_pass : 0;
  return entry.parser;
}

const ProfileParser& ProfileCache::Load(const std::string& hostPath, Entry* entry) {
  const std::int64_t readStart = NowNanoseconds();
  FileDescriptor file(open(hostPath.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (file.Get() < 0 || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::uint64_t>(info.st_size) > kMaxFileSize) {
    const bool missing = file.Get() < 0 && errno == ENOENT && FolderExists(hostPath);
    Drop(hostPath);
    return missing ? m_missing : m_unreadable;
  }
  std::string bytes;
  if (!ReadAll(file.Get(), static_cast<std::size_t>(info.st_size), bytes)) {
    Drop(hostPath);
    return m_unreadable;
  }

  const bool settled = ToNanoseconds(info.st_ctim) + StampSettleTime(info) < readStart;
  // The parser keeps a file's text unless it was Unicode, whose bytes only
  // a hash then stands for.
  const bool byHash = ProfileParser::HasByteOrderMark(bytes);
  const std::uint64_t hash = byHash ? ContentHash(bytes) : 0;
  if (entry != nullptr && entry->contentSize == bytes.size()) {
    const ProfileParser::TextMatch match = entry->parser.HoldsText(bytes);
    if (match == ProfileParser::TextMatch::Same ||
        (match == ProfileParser::TextMatch::Unknown && byHash && entry->contentHash == hash)) {
      entry->stamp = StampOf(info);
      entry->settled = settled;
      entry->lastUse = ++m_useCounter;
      return Checked(*entry);
    }
  }
  if (entry == nullptr) {
    m_entries.push_back(std::make_unique<Entry>());
    entry = m_entries.back().get();
    entry->path = hostPath;
  }
  entry->stamp = StampOf(info);
  entry->contentHash = hash;
  entry->contentSize = bytes.size();
  entry->settled = settled;
  entry->lastUse = ++m_useCounter;
  entry->parser = ProfileParser::Parse(std::move(bytes));
  entry->memory = sizeof(Entry) + entry->path.capacity() + entry->parser.MemoryUsage();
  Evict(entry);
  return Checked(*entry);
}

void ProfileCache::Evict(const Entry* keep) {
  while (m_entries.size() > 1 &&
         (m_entries.size() > m_maxEntries || MemoryUsage() > m_memoryBudget)) {
    auto oldest = m_entries.end();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
      if (it->get() == keep) continue;
      if (oldest == m_entries.end() || (*it)->lastUse < (*oldest)->lastUse) oldest = it;
    }
    if (oldest->get() == m_lastFound) m_lastFound = nullptr;
    m_entries.erase(oldest);
  }
}

}  // namespace profile
