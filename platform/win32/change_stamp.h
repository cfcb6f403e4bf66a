// A file's change stamp read through a handle to it, shared by the file
// operations and the reader.
#pragma once

#include "platform/file_ops.h"
#include "platform/win32/win32.h"

#include <optional>

namespace win32 {

// nullopt for a folder or a link, or when the system does not tell.
std::optional<FileChangeStamp> ChangeStampOf(HANDLE file);

}  // namespace win32
