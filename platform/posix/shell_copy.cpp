// The shell's copy of one file, on the host: missing folders are made and an
// existing file is replaced without asking, as the shell's copy does; the data
// goes straight to the destination. A failure is told to the user as the shell
// tells it, in an error box (recorded with the message boxes), unless the copy
// is silent.
#include "platform/files.h"

#include "platform/file_ops.h"
#include "platform/posix/error_codes.h"
#include "platform/posix/headless_state.h"
#include "platform/posix/posix_path.h"
#include "platform/window.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

using posix_errors::FromErrno;

// The shell's error box for a failed copy.
const char* const kErrorCaption = "Error Copying File or Folder";

std::string FileName(const std::string& hostPath) {
  const std::string::size_type slash = hostPath.find_last_of('/');
  return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

std::string Folder(const std::string& hostPath) {
  const std::string::size_type slash = hostPath.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}

// Writes all of the data; false with errno set when it could not.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Copies the source's bytes into the open destination; 0 or an error code.
int CopyData(int from, int to) {
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return FromErrno(errno);
    }
    if (got == 0) return 0;
    if (!WriteAll(to, buffer.data(), static_cast<std::size_t>(got))) return FromErrno(errno);
  }
}

class Fd {
 public:
  explicit Fd(int fd) : m_fd(fd) {}
  ~Fd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return m_fd; }
  // Closes now; false when the close reported an error (data not written).
  bool Close() {
    const int fd = m_fd;
    m_fd = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int m_fd;
};

int CopyFile(const std::string& source, std::string destination) {
  struct stat from {};
  if (source.empty()) return file_error::kFileNotFound;
  if (::stat(source.c_str(), &from) != 0) return FromErrno(errno);
  if (!S_ISREG(from.st_mode)) return file_error::kNotSupported;  // one file at a time
  if (destination.empty()) return file_error::kPathNotFound;

  // A destination that is a folder receives the file under its own name.
  struct stat to {};
  if (::stat(destination.c_str(), &to) == 0 && S_ISDIR(to.st_mode))
    destination += "/" + FileName(source);
  if (::stat(destination.c_str(), &to) == 0 && to.st_dev == from.st_dev && to.st_ino == from.st_ino)
    return posix_errors::kDeSameFile;

  std::error_code error;
  std::filesystem::create_directories(Folder(destination), error);
  if (error) return FromErrno(error.value());

  Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return FromErrno(errno);
  Fd out(::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (out.get() < 0) return FromErrno(errno);

  int result = CopyData(in.get(), out.get());
  if (result == 0) {
    ::fchmod(out.get(), from.st_mode & 07777);
    const struct timespec times[2] = {from.st_atim, from.st_mtim};
    ::futimens(out.get(), times);
    if (!out.Close()) result = FromErrno(errno);
  }
  return result;
}

}  // namespace

ShellCopyResult ShellCopy(const std::string& source, const std::string& destination,
                          ShellCopyMode mode) {
  ShellCopyResult result;
  result.shellResult = CopyFile(ToPosixPath(source), ToPosixPath(destination));
  headless_state::GetLogs().shellCopies.push_back({source, destination, result.shellResult});
  headless_state::Note("ShellCopy " + source + " -> " + destination + " = " +
                       std::to_string(result.shellResult));
  if (result.shellResult != 0 && mode == ShellCopyMode::Interactive) {
    headless::MessageBoxRecord box;
    box.text =
        "Cannot copy " + FileName(ToPosixPath(source)) + ": " + SystemErrorText(result.shellResult);
    box.caption = kErrorCaption;
    box.type = kMbIconError;
    headless_state::GetLogs().messageBoxes.push_back(box);
    headless_state::Note("MessageBox 0 " + box.text);
  }
  return result;
}
