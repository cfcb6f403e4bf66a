/*
 * Reads and writes host files through POSIX file descriptors kept in each class's intptr handle,
 * where -1 means closed. CFileReader opens read-only and non-blocking, keeps the descriptor only
 * if it names a regular file, and then turns blocking back on so that later reads wait normally.
 * Open failures are sorted into FileOpenError kinds, alongside the Win32 code from
 * posix_errors::FromErrno. CFileWriter creates, truncates or appends, and writes whole strings.
 * Every read and write is retried when a signal interrupts it.
 */
#include "platform/file_io.h"

#include "platform/posix/change_stamp.h"
#include "platform/posix/error_codes.h"
#include "platform/posix/posix_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The handle holds the descriptor widened to intptr; it is narrowed back here for each POSIX call.
int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

// A loop of links (ELOOP) and a path through a non-folder (ENOTDIR) both count as not found; any
// errno not listed becomes Other.
FileOpenError OpenErrorOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
      return FileOpenError::NotFound;
    case EACCES:
    case EPERM:
      return FileOpenError::Denied;
    case ENXIO:  // a socket, or a device with nothing behind it
      return FileOpenError::NotRegularFile;
    default:
      return FileOpenError::Other;
  }
}

}  // namespace

bool CFileReader::Open(const std::string& path, ReadSharing /*sharing*/) {
  BeginOpen();
  // Without O_NONBLOCK, opening a pipe waits for a writer.
  const int fd = ::open(ToPosixPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // errno is copied once so that both mappings see the same value.
    const int error = errno;
    m_openError = OpenErrorOf(error);
    m_systemError = posix_errors::FromErrno(error);
    return false;
  }
  struct stat info {};
  // A folder opens read-only under POSIX, so this type check is what turns it away; FIFOs and
  // devices get NotRegularFile.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    m_openError = S_ISDIR(info.st_mode) ? FileOpenError::Folder : FileOpenError::NotRegularFile;
    ::close(fd);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The reader keeps only a descriptor that passed every check.
  m_handle = fd;
  return true;
}

// fstat on the open descriptor follows the opened file even after its path is renamed; -1 when
// closed or when fstat fails.
std::int64_t CFileReader::Size() const {
  struct stat info {};
  if (m_handle == -1 || ::fstat(Fd(m_handle), &info) != 0) return -1;
  return static_cast<std::int64_t>(info.st_size);
}

std::optional<FileChangeStamp> CFileReader::Stamp() const {
  struct stat info {};
  if (m_handle == -1 || ::fstat(Fd(m_handle), &info) != 0) return std::nullopt;
  return posix::ChangeStampOf(info);
}

// Returns 0 both at end of file and on error; m_bFailed tells the two apart.
std::size_t CFileReader::Read(void* buffer, std::size_t size) {
  if (m_handle == -1) return 0;
  for (;;) {
    const ssize_t got = ::read(Fd(m_handle), buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) {
      m_bFailed = true;
      m_systemError = posix_errors::FromErrno(errno);
      return 0;
    }
  }
}

void CFileReader::Close() {
  if (m_handle != -1) ::close(Fd(m_handle));
  m_handle = -1;
}

CFileWriter::~CFileWriter() { Close(); }

// The 0644 mode applies only when the file is created, and the umask still narrows it.
bool CFileWriter::Open(const std::string& path, bool append) {
  Close();
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  const int fd = ::open(ToPosixPath(path).c_str(), flags, 0644);
  if (fd < 0) {
    m_openError = posix_errors::FromErrno(errno);
    return false;
  }
  m_openError = 0;
  m_handle = fd;
  return true;
}

// write may take fewer bytes than offered, so the loop continues from where it stopped; empty text
// returns true without a call.
bool CFileWriter::Write(const std::string& text) {
  if (m_handle == -1) return false;
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t put = ::write(Fd(m_handle), data, left);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += put;
    left -= static_cast<std::size_t>(put);
  }
  return true;
}

void CFileWriter::Close() {
  if (m_handle != -1) ::close(Fd(m_handle));
  m_handle = -1;
}
