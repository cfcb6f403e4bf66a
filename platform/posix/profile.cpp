/*
 * Serves profile reads from one process-wide ProfileCache guarded by a mutex. Each call locks,
 * turns the platform path into a host path and asks the cache for the parsed file. ReadPass
 * objects open and close a cache pass, during which an entry already checked serves without a new
 * stat. Every function holds the same lock while it uses the parser reference, so no other call
 * can replace that reference first.
 */
#include "platform/profile.h"

#include "platform/posix/posix_path.h"
#include "platform/posix/profile_cache.h"

#include <mutex>

namespace profile {
namespace {

struct SharedCache {
  std::mutex mutex;
  ProfileCache cache;
  // The reader asks about one file many times in a row.
  std::string lastFile;
  std::string lastHostPath;

  const ProfileParser& Get(const std::string& file) {
    // The path is converted only when the file name changes, so repeated reads of one file skip
    // ToPosixPath.
    if (file != lastFile || lastFile.empty()) {
      lastFile = file;
      lastHostPath = ToPosixPath(file);
    }
    return cache.Get(lastHostPath);
  }
};

SharedCache& Shared() {
  static SharedCache shared;
  return shared;
}

}  // namespace

ReadPass::ReadPass() {
  SharedCache& shared = Shared();
  const std::lock_guard<std::mutex> lock(shared.mutex);
  shared.cache.OpenPass();
}

ReadPass::~ReadPass() {
  SharedCache& shared = Shared();
  const std::lock_guard<std::mutex> lock(shared.mutex);
  shared.cache.ClosePass();
}

std::uint32_t GetSectionNames(char* buffer, std::uint32_t size, const std::string& file) {
  SharedCache& shared = Shared();
  const std::lock_guard<std::mutex> lock(shared.mutex);
  return shared.Get(file).GetSectionNames(buffer, size);
}

std::uint32_t GetString(const std::string& section, const std::string& key,
                        const std::string& defaultValue, char* buffer, std::uint32_t size,
                        const std::string& file) {
  SharedCache& shared = Shared();
  const std::lock_guard<std::mutex> lock(shared.mutex);
  return shared.Get(file).GetString(section.c_str(), key.c_str(), defaultValue.c_str(), buffer,
                                    size);
}

std::uint32_t GetInt(const std::string& section, const std::string& key, int defaultValue,
                     const std::string& file) {
  SharedCache& shared = Shared();
  const std::lock_guard<std::mutex> lock(shared.mutex);
  return shared.Get(file).GetInt(section.c_str(), key.c_str(), defaultValue);
}

}  // namespace profile
