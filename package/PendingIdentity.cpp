/*
 * Hashes a package on a background thread; Wait has the caller hash the files left, joins the
 * thread and caches Result for later calls.
 */
#include "package/PendingIdentity.h"

#include <system_error>

CPendingIdentity::CPendingIdentity(std::vector<std::string> files) : m_hashing(std::move(files)) {
  try {
    m_thread = std::thread([this] {
      m_hashing.HashFiles();
      m_ready.store(true, std::memory_order_release);
    });
  } catch (const std::system_error&) {
    Wait();
  }
}

CPendingIdentity::~CPendingIdentity() {
  if (m_thread.joinable()) m_thread.join();
}

const std::optional<PackageIdentity>& CPendingIdentity::Wait() {
  if (!m_known) {
    // The install has nothing else to do: it takes part in the hashing.
    m_hashing.HashFiles();
    // Result needs every HashFiles call to have returned, hence the join first.
    if (m_thread.joinable()) m_thread.join();
    m_identity = m_hashing.Result();
    m_known = true;
    m_ready.store(true, std::memory_order_release);
  }
  return m_identity;
}
