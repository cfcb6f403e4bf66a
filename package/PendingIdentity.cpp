#include "package/PendingIdentity.h"

#include <system_error>

namespace {
// One thread hashes: the install's copies keep the other processors busy.
constexpr std::size_t kHashingThreads = 1;
}  // namespace

CPendingIdentity::CPendingIdentity(std::vector<std::string> files) : m_files(std::move(files)) {
  const auto hash = [this] {
    m_identity = ComputePackageIdentity(m_files, kHashingThreads);
    m_ready.store(true, std::memory_order_release);
  };
  try {
    m_thread = std::thread(hash);
  } catch (const std::system_error&) {
    hash();
  }
}

CPendingIdentity::~CPendingIdentity() {
  if (m_thread.joinable()) m_thread.join();
}

const std::optional<PackageIdentity>& CPendingIdentity::Wait() {
  if (m_thread.joinable()) m_thread.join();
  return m_identity;
}
