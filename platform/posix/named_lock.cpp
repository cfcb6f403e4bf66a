// An advisory lock (flock) on a file in the host's temporary folder: the
// system drops it when its holder ends, however it ends.
#include "platform/named_lock.h"

#include "platform/posix/error_codes.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace {

std::string LockFilePath(const std::string& name) {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/" + name + ".lock";
}

}  // namespace

CNamedLock::Result CNamedLock::Acquire(const std::string& name, unsigned timeoutMs) {
  BeginAcquire();
  // Never through a link: the folder is shared with every user. Read access
  // is all flock needs, and all that another user gets past the umask.
  const int fd =
      ::open(LockFilePath(name).c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) {
    m_error = posix_errors::FromErrno(errno);
    return Result::Failed;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      m_handle = fd;
      return Result::Acquired;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      m_error = posix_errors::FromErrno(errno);
      ::close(fd);
      return Result::Failed;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      return Result::Busy;
    }
    ::usleep(10000);
  }
}

void CNamedLock::Release() {
  if (m_handle == -1) return;
  ::close(static_cast<int>(m_handle));  // closing drops the lock
  m_handle = -1;
}
