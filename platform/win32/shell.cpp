// The shell's copy, open and special-folder services.
#include "platform/files.h"

#include "platform/win32/win32.h"

#include <atomic>
#include <string>
#include <vector>

static_assert(kCsidlCommonAppData == CSIDL_COMMON_APPDATA);

namespace {

// The shell's list of one path: the path, a zero that ends it and a zero that
// ends the list. Sized to the path, so no length can overrun it.
std::vector<char> ShellPathList(const std::string& path) {
  std::vector<char> list(path.begin(), path.end());
  list.push_back('\0');
  list.push_back('\0');
  return list;
}

// A new name in the destination's folder for the copy to be written under.
std::string TemporaryBeside(const std::string& destination) {
  static std::atomic<unsigned> counter{0};
  const std::string::size_type slash = destination.find_last_of("\\/");
  const std::string folder =
      slash == std::string::npos ? std::string() : destination.substr(0, slash + 1);
  return folder + "~tv" + std::to_string(::GetCurrentProcessId()) + "-" +
         std::to_string(++counter) + ".tmp";
}

ShellCopyResult Refused(DWORD error) {
  ShellCopyResult refused;
  refused.shellResult = static_cast<int>(error);
  return refused;
}

}  // namespace

ShellCopyResult ShellCopy(const std::string& source, const std::string& destination,
                          ShellCopyMode mode) {
  // The shell copies each path of its lists into a buffer of MAX_PATH
  // characters without measuring it first (Wine's does, and writes past it).
  // A longer path is refused here, as the file functions would refuse it.
  // A copy that fails half-way (a full disk, say) must not leave a half-written
  // file under the destination's name, nor destroy the file it would replace:
  // the shell writes to a new name beside it, which replaces the destination
  // only once it is complete.
  const std::string temporary = TemporaryBeside(destination);
  if (source.size() >= MAX_PATH || destination.size() >= MAX_PATH || temporary.size() >= MAX_PATH)
    return Refused(ERROR_FILENAME_EXCED_RANGE);
  const std::vector<char> from = ShellPathList(source);
  const std::vector<char> to = ShellPathList(temporary);
  SHFILEOPSTRUCTA operation{};
  operation.hwnd = nullptr;
  operation.wFunc = FO_COPY;
  operation.pFrom = from.data();
  operation.pTo = to.data();
  operation.fFlags = FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR;
  if (mode == ShellCopyMode::Silent) operation.fFlags |= FOF_SILENT | FOF_NOERRORUI;
  ShellCopyResult result;
  result.shellResult = ::SHFileOperationA(&operation);
  result.aborted = operation.fAnyOperationsAborted != FALSE;
  if (!result.Succeeded()) {
    ::DeleteFileA(temporary.c_str());
    return result;
  }
  // The shell replaces a read-only file; so does this step.
  const DWORD attributes = ::GetFileAttributesA(destination.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    ::SetFileAttributesA(destination.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
  if (::MoveFileExA(temporary.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING) == FALSE) {
    const DWORD error = ::GetLastError();
    ::DeleteFileA(temporary.c_str());
    return Refused(error);
  }
  return result;
}

bool ShellOpen(const std::string& target, ShowCommand show) {
  const HINSTANCE status =
      ::ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, static_cast<int>(show));
  return reinterpret_cast<INT_PTR>(status) > 32;
}

bool ShellOpenQuiet(const std::string& target, ShowCommand show) {
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof(info);
  info.fMask = SEE_MASK_FLAG_NO_UI;
  info.hwnd = nullptr;
  info.lpVerb = "open";
  info.lpFile = target.c_str();
  info.nShow = static_cast<int>(show);
  return ::ShellExecuteExA(&info) != FALSE;
}

void SuppressSystemErrorBoxes() {
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX | SEM_NOGPFAULTERRORBOX);
}

std::string GetSpecialFolderPath(int csidl) {
  char buffer[MAX_PATH] = {};
  if (::SHGetSpecialFolderPathA(nullptr, buffer, csidl, FALSE) == FALSE) return {};
  return buffer;
}
