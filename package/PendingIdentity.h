// A package's identity hashed on a thread of its own while the install goes
// on: hashing a large package takes about as long as copying much of it, and
// nothing the install does needs the identity before its receipts.
#pragma once

#include "package/PackageIdentity.h"

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class CPendingIdentity {
 public:
  // Starts hashing files (as ComputePackageIdentity takes them); when no
  // thread can be started, hashes them here and now.
  explicit CPendingIdentity(std::vector<std::string> files);
  ~CPendingIdentity();
  CPendingIdentity(const CPendingIdentity&) = delete;
  CPendingIdentity& operator=(const CPendingIdentity&) = delete;

  // True once the identity is known, without waiting.
  bool Ready() const { return m_ready.load(std::memory_order_acquire); }
  // The identity (nullopt when a file of the package cannot be read), after
  // waiting for it if need be.
  const std::optional<PackageIdentity>& Wait();

 private:
  std::vector<std::string> m_files;
  std::optional<PackageIdentity> m_identity;
  std::atomic<bool> m_ready{false};
  std::thread m_thread;
};
