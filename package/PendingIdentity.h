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
  // The identity (nullopt when a file of the package cannot be read). A
  // caller that has to wait for it hashes the files left meanwhile.
  const std::optional<PackageIdentity>& Wait();

 private:
  CIdentityHashing m_hashing;
  std::atomic<bool> m_ready{false};
  std::optional<PackageIdentity> m_identity;  // once Wait has returned
  bool m_known = false;
  std::thread m_thread;
};
