// The pieces of a safe copy over POSIX calls, with the platform's error codes.
#include "platform/file_ops.h"

#include "platform/posix/change_stamp.h"
#include "platform/posix/error_codes.h"
#include "platform/posix/posix_path.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

// Win32 codes with no file_error name, used for a closed handle, a write that makes no progress,
// and their texts.
constexpr int kErrorInvalidHandle = 6;
constexpr int kErrorWriteFault = 29;
constexpr int kErrorGenFailure = 31;

// Reads errno at the time of the call, so it must come right after the failing call.
int FromErrno() { return posix_errors::FromErrno(errno); }

}  // namespace

namespace posix_errors {

// Several errno values fold into one code, for example EROFS and EISDIR both give access denied.
// Any value not listed, such as EXDEV from a rename across file systems, gives kDeUnknown, which
// SystemErrorText shows only as "error" and its number.
int FromErrno(int error) {
  switch (error) {
    case ENOENT:
      return file_error::kFileNotFound;
    case ENOTDIR:
      return file_error::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return file_error::kAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return file_error::kDiskFull;
    case EEXIST:
      return file_error::kFileExists;
    case ENAMETOOLONG:
      return file_error::kFilenameTooLong;
    case ELOOP:
      return file_error::kNotSupported;
    default:
      return kDeUnknown;
  }
}

}  // namespace posix_errors

// Any code without a text here gets "error " followed by its decimal value.
std::string SystemErrorText(int code) {
  switch (code) {
    case file_error::kFileNotFound:
      return "The system cannot find the file specified.";
    case file_error::kPathNotFound:
      return "The system cannot find the path specified.";
    case file_error::kAccessDenied:
      return "Access is denied.";
    case kErrorInvalidHandle:
      return "The handle is invalid.";
    case kErrorWriteFault:
      return "The system cannot write to the specified device.";
    case kErrorGenFailure:
      return "A device attached to the system is not functioning.";
    case file_error::kNotSupported:
      return "The request is not supported.";
    case file_error::kFileExists:
      return "The file exists.";
    case file_error::kDiskFull:
      return "There is not enough space on the disk.";
    case file_error::kAlreadyExists:
      return "Cannot create a file when that file already exists.";
    case file_error::kFilenameTooLong:
      return "The filename or extension is too long.";
    case posix_errors::kDeSameFile:
      return "The source and destination file names are the same.";
    default:
      return "error " + std::to_string(code);
  }
}

// stat follows links. A missing path or a folder gives nullopt. writeTime is in nanoseconds: 2 s
// and 5 ns give 2000000005.
std::optional<FileStamp> GetFileStamp(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::stat(ToPosixPath(path).c_str(), &info) != 0 || S_ISDIR(info.st_mode))
    return std::nullopt;
  FileStamp stamp;
  stamp.size = static_cast<std::int64_t>(info.st_size);
  stamp.writeTime = static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1000000000u +
                    static_cast<std::uint64_t>(info.st_mtim.tv_nsec);
  return stamp;
}

namespace posix {

// Only a regular file gets a stamp. ctime moves on metadata changes as well, and the inode tells a
// replaced file apart from the old one even when size and times match.
std::optional<FileChangeStamp> ChangeStampOf(const struct stat& info) {
  if (!S_ISREG(info.st_mode)) return std::nullopt;
  const auto nanoseconds = [](const timespec& time) {
    return static_cast<std::uint64_t>(time.tv_sec) * 1000000000u +
           static_cast<std::uint64_t>(time.tv_nsec);
  };
  FileChangeStamp stamp;
  stamp.size = static_cast<std::int64_t>(info.st_size);
  stamp.writeTime = nanoseconds(info.st_mtim);
  stamp.changeTime = nanoseconds(info.st_ctim);
  stamp.fileIndex = static_cast<std::uint64_t>(info.st_ino);
  return stamp;
}

}  // namespace posix

// lstat looks at a link itself, so a symbolic link has no stamp rather than its target's.
std::optional<FileChangeStamp> GetFileChangeStamp(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::lstat(ToPosixPath(path).c_str(), &info) != 0) return std::nullopt;
  return posix::ChangeStampOf(info);
}

// A path with no stamp never equals the given stamp.
bool HasChangeStamp(const std::string& path, const FileChangeStamp& stamp) {
  return GetFileChangeStamp(path) == stamp;
}

// An existing folder counts as created. stat follows links, so a link to a folder counts too. Any
// other existing entry gives kAlreadyExists. The 0755 mode is narrowed by the umask.
int CreateOneFolder(const std::string& path) {
  const std::string host = ToPosixPath(path);
  if (::mkdir(host.c_str(), 0755) == 0) return 0;
  const int error = errno;
  struct stat info {};
  if (error == EEXIST && ::stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return 0;
  return error == EEXIST ? file_error::kAlreadyExists : posix_errors::FromErrno(error);
}

int ReplaceFileWith(const std::string& temporary, const std::string& destination) {
  const std::string to = ToPosixPath(destination);
  struct stat info {};
  // rename() would put a file in place of an empty folder; the platform refuses.
  if (::lstat(to.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return file_error::kAccessDenied;
  // rename replaces an existing destination file in one step.
  return ::rename(ToPosixPath(temporary).c_str(), to.c_str()) == 0 ? 0 : FromErrno();
}

int RemoveFile(const std::string& path) {
  return ::unlink(ToPosixPath(path).c_str()) == 0 ? 0 : FromErrno();
}

// lstat is used, so a link, a folder or any non-regular entry is refused with access denied
// instead of being unlinked.
int RemoveRegularFile(const std::string& path) {
  const std::string host = ToPosixPath(path);
  struct stat info {};
  if (::lstat(host.c_str(), &info) != 0) return FromErrno();
  if (!S_ISREG(info.st_mode)) return file_error::kAccessDenied;
  return ::unlink(host.c_str()) == 0 ? 0 : FromErrno();
}

// A link is reported as Link whatever it points at; sockets and FIFOs count as File.
EntryKind EntryKindOf(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::lstat(ToPosixPath(path).c_str(), &info) != 0) return EntryKind::Missing;
  if (S_ISLNK(info.st_mode)) return EntryKind::Link;
  return S_ISDIR(info.st_mode) ? EntryKind::Folder : EntryKind::File;
}

// RENAME_NOREPLACE fails instead of replacing. EEXIST is reported as kAlreadyExists, not the
// kFileExists that FromErrno would give.
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, ToPosixPath(from).c_str(), AT_FDCWD, ToPosixPath(to).c_str(),
                  RENAME_NOREPLACE) == 0)
    return 0;
  return errno == EEXIST ? file_error::kAlreadyExists : FromErrno();
}

// A hard link never replaces an existing name; EEXIST is mapped as in RenameNoReplace.
int LinkNoReplace(const std::string& existing, const std::string& link) {
  // linkat without AT_SYMLINK_FOLLOW names a link itself, never its target.
  if (::linkat(AT_FDCWD, ToPosixPath(existing).c_str(), AT_FDCWD, ToPosixPath(link).c_str(), 0) ==
      0)
    return 0;
  return errno == EEXIST ? file_error::kAlreadyExists : FromErrno();
}

// Nothing here tracks which files are open, so the answer is always false.
bool IsHeldOpen(const std::string&) { return false; }

int RemoveEmptyFolder(const std::string& path) {
  return ::rmdir(ToPosixPath(path).c_str()) == 0 ? 0 : FromErrno();
}

std::uint64_t SystemRandom() {
  std::uint64_t bits = 0;
  // getrandom may fill fewer bytes; anything short of all eight falls back.
  if (::getrandom(&bits, sizeof(bits), 0) != static_cast<ssize_t>(sizeof(bits))) {
    // No generator: the names stay unique, only less hard to guess; the
    // exclusive creation still refuses every name that is taken.
    bits = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (static_cast<std::uint64_t>(::getpid()) << 40);
  }
  return bits;
}

CNewFile::~CNewFile() { Close(); }

// The path is kept so that MoveOver can rename the file while it is still open.
int CNewFile::Create(const std::string& path) {
  Close();
  // O_EXCL fails on any entry of the name, a dangling link included, and
  // never follows one.
  const int fd =
      ::open(ToPosixPath(path).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return FromErrno();
  m_handle = fd;
  m_path = path;
  return 0;
}

// The descriptor stays open and now refers to the file at destination; m_path changes only when
// the move succeeds.
int CNewFile::MoveOver(const std::string& destination) {
  if (m_handle == -1) return kErrorInvalidHandle;
  if (const int error = ReplaceFileWith(m_path, destination)) return error;
  m_path = destination;
  return 0;
}

std::optional<FileChangeStamp> CNewFile::Stamp() const {
  struct stat info {};
  if (m_handle == -1 || ::fstat(static_cast<int>(m_handle), &info) != 0) return std::nullopt;
  return posix::ChangeStampOf(info);
}

// A write that takes zero bytes returns kErrorWriteFault, so the loop cannot spin forever.
int CNewFile::Write(const void* data, std::size_t size) {
  if (m_handle == -1) return kErrorInvalidHandle;
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t put = ::write(static_cast<int>(m_handle), bytes, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      return FromErrno();
    }
    if (put == 0) return kErrorWriteFault;
    bytes += put;
    size -= static_cast<std::size_t>(put);
  }
  return 0;
}

// writeTime is split into seconds and nanoseconds: 1500000000 gives 1 s and 500000000 ns.
// UTIME_OMIT leaves the access time as it was.
int CNewFile::SetWriteTime(std::uint64_t writeTime) {
  if (m_handle == -1) return kErrorInvalidHandle;
  struct timespec times[2] = {};
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(writeTime / 1000000000u);
  times[1].tv_nsec = static_cast<long>(writeTime % 1000000000u);
  return ::futimens(static_cast<int>(m_handle), times) == 0 ? 0 : FromErrno();
}

// The file is opened O_RDWR, so rewinding lets the written bytes be read back.
int CNewFile::Rewind() {
  if (m_handle == -1) return kErrorInvalidHandle;
  return ::lseek(static_cast<int>(m_handle), 0, SEEK_SET) == 0 ? 0 : FromErrno();
}

// A return of 0 with error 0 means end of file.
std::size_t CNewFile::Read(void* buffer, std::size_t size, int& error) {
  error = 0;
  if (m_handle == -1) {
    error = kErrorInvalidHandle;
    return 0;
  }
  for (;;) {
    const ssize_t got = ::read(static_cast<int>(m_handle), buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) {
      error = FromErrno();
      return 0;
    }
  }
}

// The handle is cleared before close, so a failed close is reported once and never repeated.
int CNewFile::Close() {
  if (m_handle == -1) return 0;
  const int fd = static_cast<int>(m_handle);
  m_handle = -1;
  return ::close(fd) == 0 ? 0 : FromErrno();
}
