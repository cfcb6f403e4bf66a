// A lock that one process of the machine holds at a time, by name: every
// user's and every session's processes see the same one. It is released when
// its holder releases it or ends in any way (a killed holder does not leave
// it held).
#pragma once

#include <cstdint>
#include <string>

class CNamedLock {
 public:
  enum class Result {
    Acquired,  // this object holds the lock until Release or its destruction
    Busy,      // another process held it for the whole wait
    Failed,    // the lock could not be made or waited for (Error says why)
  };

  CNamedLock() = default;
  ~CNamedLock();
  CNamedLock(const CNamedLock&) = delete;
  CNamedLock& operator=(const CNamedLock&) = delete;

  // Takes the lock called name, waiting up to timeoutMs for its holder.
  Result Acquire(const std::string& name, unsigned timeoutMs);
  // True when the lock was taken from a holder that ended without releasing
  // it (Win32 only: the portable backend cannot tell).
  bool WasAbandoned() const { return m_bAbandoned; }
  // The platform's error code of a Failed acquisition.
  int Error() const { return m_error; }
  bool IsHeld() const { return m_handle != -1; }
  void Release();

 private:
  // Lets go of a lock held and forgets how the last try went (every
  // backend's Acquire starts with it).
  void BeginAcquire();

  std::intptr_t m_handle = -1;
  bool m_bAbandoned = false;
  int m_error = 0;
};
