// A file's change stamp made of what stat() tells, shared by the file
// operations and the reader.
#pragma once

#include "platform/file_ops.h"

#include <sys/stat.h>

#include <optional>

namespace posix {

// nullopt for anything but a regular file.
std::optional<FileChangeStamp> ChangeStampOf(const struct stat& info);

}  // namespace posix
