// The shell's copy, open and special-folder services.
#include "platform/files.h"

#include "platform/win32/win32.h"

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
  if (source.size() >= MAX_PATH || destination.size() >= MAX_PATH)
    return Refused(ERROR_FILENAME_EXCED_RANGE);
  const std::vector<char> from = ShellPathList(source);
  const std::vector<char> to = ShellPathList(destination);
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
