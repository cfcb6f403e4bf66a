// Standard output and error on the host: the process already has them.
#include "platform/console.h"

#include <unistd.h>

#include <cerrno>

namespace {

void WriteAll(int fd, const std::string& text) {
  const char* data = text.data();
  std::size_t size = text.size();
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;  // nowhere left to report it
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

}  // namespace

bool AttachParentConsole() { return true; }

void WriteStdout(const std::string& text) { WriteAll(STDOUT_FILENO, text); }

void WriteStderr(const std::string& text) { WriteAll(STDERR_FILENO, text); }
