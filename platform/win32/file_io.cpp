#include "platform/file_io.h"

#include "platform/win32/change_stamp.h"

namespace {
HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
std::intptr_t Stored(HANDLE handle) {
  return handle == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<std::intptr_t>(handle);
}

// ERROR_NO_SUCH_DEVICE, which the SDK headers here lack: what opening a
// socket gives.
constexpr DWORD kErrorNoSuchDevice = 433;

FileOpenError OpenErrorOf(DWORD error, const std::string& path) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_CANT_RESOLVE_FILENAME:  // a loop of symbolic links
      return FileOpenError::NotFound;
    case ERROR_ACCESS_DENIED: {
      // A folder cannot be opened as a file either.
      const DWORD attributes = ::GetFileAttributesA(path.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return FileOpenError::Folder;
      return FileOpenError::Denied;
    }
    case ERROR_BAD_DEVICE:
    case kErrorNoSuchDevice:
      return FileOpenError::NotRegularFile;
    default:
      return FileOpenError::Other;
  }
}

}  // namespace

bool CFileReader::Open(const std::string& path, ReadSharing sharing) {
  BeginOpen();
  const DWORD share =
      sharing == ReadSharing::DenyWriters ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
  const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    m_systemError = static_cast<int>(error);
    m_openError = OpenErrorOf(error, path);
    return false;
  }
  // A pipe or a device (CON, NUL, COM1, ... or what a link points to) opens
  // like a file, but reading it can wait for ever or never end.
  if (::GetFileType(file) != FILE_TYPE_DISK) {
    ::CloseHandle(file);
    m_openError = FileOpenError::NotRegularFile;
    return false;
  }
  m_handle = Stored(file);
  return true;
}

std::int64_t CFileReader::Size() const {
  LARGE_INTEGER size{};
  if (m_handle == -1 || !::GetFileSizeEx(Handle(m_handle), &size)) return -1;
  return size.QuadPart;
}

std::optional<FileChangeStamp> CFileReader::Stamp() const {
  if (m_handle == -1) return std::nullopt;
  return win32::ChangeStampOf(Handle(m_handle));
}

std::size_t CFileReader::Read(void* buffer, std::size_t size) {
  if (m_handle == -1) return 0;
  const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
  DWORD got = 0;
  if (!::ReadFile(Handle(m_handle), buffer, chunk, &got, nullptr)) {
    m_bFailed = true;
    m_systemError = static_cast<int>(::GetLastError());
    return 0;
  }
  return got;
}

void CFileReader::Close() {
  if (m_handle != -1) ::CloseHandle(Handle(m_handle));
  m_handle = -1;
}

CFileWriter::~CFileWriter() { Close(); }

bool CFileWriter::Open(const std::string& path, bool append) {
  Close();
  // Shared for writing, so that a crash can still append its line to a log
  // (SetCrashLog).
  m_handle = Stored(::CreateFileA(
      path.c_str(), append ? FILE_APPEND_DATA : GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
      nullptr, append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  m_openError = m_handle == -1 ? static_cast<int>(::GetLastError()) : 0;
  return m_handle != -1;
}

bool CFileWriter::Write(const std::string& text) {
  if (m_handle == -1) return false;
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const DWORD chunk = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
    DWORD put = 0;
    if (!::WriteFile(Handle(m_handle), data, chunk, &put, nullptr) || put == 0) return false;
    data += put;
    left -= put;
  }
  return true;
}

void CFileWriter::Close() {
  if (m_handle != -1) ::CloseHandle(Handle(m_handle));
  m_handle = -1;
}
