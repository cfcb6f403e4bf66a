// A named mutex in the global namespace, so that an install run by a fleet
// tool's service (session 0) and one run by a user see the same lock.
#include "platform/named_lock.h"

#include "platform/win32/win32.h"

#include <sddl.h>

namespace {

// The creator's default rights would leave a mutex made by SYSTEM closed to
// a user's run, which could then neither wait for it nor tell it is busy:
// everyone may wait on it and release it when held, administrators and
// SYSTEM may do everything.
constexpr const char* kLockSecurity = "D:(A;;GA;;;SY)(A;;GA;;;BA)(A;;0x00100001;;;WD)";

HANDLE CreateLockMutex(const std::string& name) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  SECURITY_ATTRIBUTES attributes{};
  attributes.nLength = sizeof(attributes);
  if (::ConvertStringSecurityDescriptorToSecurityDescriptorA(kLockSecurity, SDDL_REVISION_1,
                                                             &descriptor, nullptr))
    attributes.lpSecurityDescriptor = descriptor;
  const std::string fullName = "Global\\" + name;
  HANDLE mutex = ::CreateMutexA(&attributes, FALSE, fullName.c_str());
  if (mutex == nullptr && ::GetLastError() == ERROR_ACCESS_DENIED)
    mutex = ::OpenMutexA(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, fullName.c_str());
  const DWORD error = ::GetLastError();
  if (descriptor != nullptr) ::LocalFree(descriptor);
  ::SetLastError(error);
  return mutex;
}

}  // namespace

CNamedLock::Result CNamedLock::Acquire(const std::string& name, unsigned timeoutMs) {
  BeginAcquire();
  const HANDLE mutex = CreateLockMutex(name);
  if (mutex == nullptr) {
    m_error = static_cast<int>(::GetLastError());
    return Result::Failed;
  }
  switch (::WaitForSingleObject(mutex, timeoutMs)) {
    case WAIT_ABANDONED:
      m_bAbandoned = true;
      [[fallthrough]];
    case WAIT_OBJECT_0:
      m_handle = reinterpret_cast<std::intptr_t>(mutex);
      return Result::Acquired;
    case WAIT_TIMEOUT:
      ::CloseHandle(mutex);
      return Result::Busy;
    default:
      m_error = static_cast<int>(::GetLastError());
      ::CloseHandle(mutex);
      return Result::Failed;
  }
}

void CNamedLock::Release() {
  if (m_handle == -1) return;
  const HANDLE mutex = reinterpret_cast<HANDLE>(m_handle);
  ::ReleaseMutex(mutex);
  ::CloseHandle(mutex);
  m_handle = -1;
}
