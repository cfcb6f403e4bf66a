// The pieces of a safe copy over the Win32 file functions.
#include "platform/file_ops.h"

#include "platform/win32/change_stamp.h"
#include "platform/win32/win32.h"

#include <bcrypt.h>
#include <winternl.h>

#include <algorithm>
#include <vector>

static_assert(file_error::kFileNotFound == ERROR_FILE_NOT_FOUND);
static_assert(file_error::kPathNotFound == ERROR_PATH_NOT_FOUND);
static_assert(file_error::kAccessDenied == ERROR_ACCESS_DENIED);
static_assert(file_error::kNotSupported == ERROR_NOT_SUPPORTED);
static_assert(file_error::kFileExists == ERROR_FILE_EXISTS);
static_assert(file_error::kDiskFull == ERROR_DISK_FULL);
static_assert(file_error::kAlreadyExists == ERROR_ALREADY_EXISTS);
static_assert(file_error::kFilenameTooLong == ERROR_FILENAME_EXCED_RANGE);

namespace {

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

int LastError() {
  const DWORD error = ::GetLastError();
  return error == ERROR_SUCCESS ? static_cast<int>(ERROR_GEN_FAILURE) : static_cast<int>(error);
}

std::uint64_t FromFileTime(const FILETIME& time) {
  return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

// A handle closed on destruction.
class ScopedHandle {
 public:
  explicit ScopedHandle(HANDLE handle) : m_handle(handle) {}
  ~ScopedHandle() {
    if (m_handle != INVALID_HANDLE_VALUE) ::CloseHandle(m_handle);
  }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  HANDLE get() const { return m_handle; }
  explicit operator bool() const { return m_handle != INVALID_HANDLE_VALUE; }

 private:
  HANDLE m_handle;
};

// The entry named by path itself, a link not followed and a folder too, open
// for its attributes only: no share mode of another opener is in the way.
ScopedHandle OpenEntryItself(const std::string& path) {
  return ScopedHandle(::CreateFileA(
      path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// The path the system reached when it opened the handle, without "\\?\".
std::string FinalPath(HANDLE handle) {
  char buffer[MAX_PATH * 4] = {};
  const DWORD length = ::GetFinalPathNameByHandleA(handle, buffer, sizeof(buffer),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length == 0 || length >= sizeof(buffer)) return {};
  std::string path(buffer, length);
  if (path.compare(0, 8, "\\\\?\\UNC\\") == 0) return "\\" + path.substr(7);
  if (path.compare(0, 4, "\\\\?\\") == 0) return path.substr(4);
  return path;
}

// True when the entry that the handle opened is the one named by path itself,
// not what a link of that name points at. Windows opens the link itself when
// asked to (FILE_FLAG_OPEN_REPARSE_POINT); Wine follows a link to a file
// whatever it is asked and shows it as a plain file, so its end is compared
// with where the name stands.
bool ReachedWhereNamed(HANDLE handle, const std::string& path);

bool OpensWhereItSays(HANDLE handle, const std::string& path) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof(tag)) ||
      (tag.FileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
    return false;
  return ReachedWhereNamed(handle, path);
}

// True when the handle's entry stands where path names it, in its folder as
// the system resolves that folder: not at the end of a link of that name.
bool ReachedWhereNamed(HANDLE handle, const std::string& path) {
  const std::string::size_type slash = path.find_last_of("\\/");
  const std::string folderPath = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const ScopedHandle folder(::CreateFileA(folderPath.c_str(), FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                          nullptr));
  if (!folder) return false;
  std::string expected = FinalPath(folder.get());
  const std::string reached = FinalPath(handle);
  if (expected.empty() || reached.empty()) return false;
  if (expected.back() != '\\') expected += '\\';
  expected += name;
  return ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, expected.c_str(), -1, reached.c_str(),
                          -1) == CSTR_EQUAL;
}

}  // namespace

std::string SystemErrorText(int code) {
  char* text = nullptr;
  const DWORD length = ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
      reinterpret_cast<LPSTR>(&text), 0, nullptr);
  std::string message = length > 0 && text != nullptr ? std::string(text, length) : std::string();
  if (text != nullptr) ::LocalFree(text);
  while (!message.empty() &&
         (message.back() == '\r' || message.back() == '\n' || message.back() == ' '))
    message.pop_back();
  if (message.empty()) message = "error " + std::to_string(code);
  return message;
}

std::optional<FileStamp> GetFileStamp(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
  FileStamp stamp;
  stamp.size =
      static_cast<std::int64_t>((std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow);
  stamp.writeTime = FromFileTime(data.ftLastWriteTime);
  return stamp;
}

namespace win32 {

std::optional<FileChangeStamp> ChangeStampOf(HANDLE file) {
  // Not GetFileInformationByHandle: it asks the volume for its serial number
  // each time, which Wine answers through its mount manager, a dozen calls
  // between processes per file. The file's number comes from the file system.
  FILE_BASIC_INFO basic{};
  FILE_STANDARD_INFO standard{};
  FILE_INTERNAL_INFORMATION internal{};
  IO_STATUS_BLOCK status{};
  if (!::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof(basic)) ||
      !::GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof(standard)) ||
      ::NtQueryInformationFile(file, &status, &internal, sizeof(internal),
                               FileInternalInformation) < 0 ||
      standard.Directory || (basic.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
    return std::nullopt;
  FileChangeStamp stamp;
  stamp.size = standard.EndOfFile.QuadPart;
  stamp.writeTime = static_cast<std::uint64_t>(basic.LastWriteTime.QuadPart);
  stamp.changeTime = static_cast<std::uint64_t>(basic.ChangeTime.QuadPart);
  stamp.fileIndex = static_cast<std::uint64_t>(internal.IndexNumber.QuadPart);
  return stamp;
}

}  // namespace win32

std::optional<FileChangeStamp> GetFileChangeStamp(const std::string& path) {
  const ScopedHandle file = OpenEntryItself(path);
  if (!file) return std::nullopt;
  return win32::ChangeStampOf(file.get());
}

extern "C" NTSTATUS NTAPI NtQueryFullAttributesFile(POBJECT_ATTRIBUTES attributes,
                                                    FILE_NETWORK_OPEN_INFORMATION* info);

bool HasChangeStamp(const std::string& path, const FileChangeStamp& stamp) {
  // The name as CreateFileA would make it: ANSI to wide, then the system's
  // full path.
  const std::wstring wide = win32::AnsiToWide(path);
  UNICODE_STRING ntName{};
  if (wide.empty() || !::RtlDosPathNameToNtPathName_U(wide.c_str(), &ntName, nullptr, nullptr))
    return false;
  OBJECT_ATTRIBUTES attributes{};
  InitializeObjectAttributes(&attributes, &ntName, OBJ_CASE_INSENSITIVE, nullptr, nullptr);
  // The link itself, as FILE_FLAG_OPEN_REPARSE_POINT opens it: a link's
  // attributes carry the reparse point.
  FILE_NETWORK_OPEN_INFORMATION info{};
  const NTSTATUS status = ::NtQueryFullAttributesFile(&attributes, &info);
  ::RtlFreeUnicodeString(&ntName);
  if (status < 0 ||
      (info.FileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
    return false;
  return info.EndOfFile.QuadPart == stamp.size &&
         static_cast<std::uint64_t>(info.LastWriteTime.QuadPart) == stamp.writeTime &&
         static_cast<std::uint64_t>(info.ChangeTime.QuadPart) == stamp.changeTime;
}

int CreateOneFolder(const std::string& path) {
  if (::CreateDirectoryA(path.c_str(), nullptr)) return 0;
  const int error = LastError();
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  if (error == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return 0;
  return error;
}

namespace {

// Sets or clears the read-only attribute of the file named by path itself,
// never of what a link there points at. True when it changed the attribute.
bool SetReadOnly(const std::string& path, bool readOnly) {
  const ScopedHandle file(::CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                        nullptr));
  FILE_BASIC_INFO info{};
  if (!file || !OpensWhereItSays(file.get(), path) ||
      !::GetFileInformationByHandleEx(file.get(), FileBasicInfo, &info, sizeof(info)))
    return false;
  if (((info.FileAttributes & FILE_ATTRIBUTE_READONLY) != 0) == readOnly) return false;
  info.FileAttributes ^= FILE_ATTRIBUTE_READONLY;
  if (info.FileAttributes == 0) info.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  return ::SetFileInformationByHandle(file.get(), FileBasicInfo, &info, sizeof(info)) != FALSE;
}

// Replaces destination through move, which returns FALSE on failure. The
// shell's copy replaces a read-only file; so does this step (a link at the
// destination is replaced itself, whatever it points at).
template <typename Move>
int ReplaceReadOnlyToo(const std::string& destination, Move move) {
  const DWORD attributes = ::GetFileAttributesA(destination.c_str());
  const bool wasReadOnly = attributes != INVALID_FILE_ATTRIBUTES &&
                           (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
                           SetReadOnly(destination, false);
  if (move()) return 0;
  const int error = LastError();
  if (wasReadOnly) SetReadOnly(destination, true);
  return error;
}

}  // namespace

int ReplaceFileWith(const std::string& temporary, const std::string& destination) {
  return ReplaceReadOnlyToo(destination, [&] {
    return ::MoveFileExA(temporary.c_str(), destination.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  });
}

int RemoveFile(const std::string& path) { return ::DeleteFileA(path.c_str()) ? 0 : LastError(); }

int RemoveRegularFile(const std::string& path) {
  // Deleted through a handle of the entry that was checked, so that a link
  // put there meanwhile cannot turn the deletion onto its target.
  const ScopedHandle file(::CreateFileA(path.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                        nullptr));
  if (!file) return LastError();
  if (!OpensWhereItSays(file.get(), path)) return ERROR_ACCESS_DENIED;
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  return ::SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition,
                                      sizeof(disposition))
             ? 0
             : LastError();
}

EntryKind EntryKindOf(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  if (path.empty() || attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::Missing;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return EntryKind::Link;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return EntryKind::File;
  // Wine shows a link of the host's file system to a folder as the folder
  // itself; where it really stands tells it apart.
  const ScopedHandle folder = OpenEntryItself(path);
  if (!folder || !ReachedWhereNamed(folder.get(), path)) return EntryKind::Link;
  return EntryKind::Folder;
}

int RenameNoReplace(const std::string& from, const std::string& to) {
  // Wine shows a link of the host's file system to a file as the file itself,
  // and moves what it points at: such an entry is not renamed.
  const ScopedHandle entry = OpenEntryItself(from);
  if (entry && !ReachedWhereNamed(entry.get(), from)) return ERROR_ACCESS_DENIED;
  return ::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) ? 0 : LastError();
}

int LinkNoReplace(const std::string& existing, const std::string& link) {
  // Attributes belong to the file, not to its names: the read-only one that
  // ReplaceFileWith clears would be gone from the name that keeps the file.
  const DWORD attributes = ::GetFileAttributesA(existing.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
  if ((attributes &
       (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
    return ERROR_ACCESS_DENIED;
  return ::CreateHardLinkA(link.c_str(), existing.c_str(), nullptr) ? 0 : LastError();
}

bool IsHeldOpen(const std::string& path) {
  // A CNewFile shares reading only: asking for deletion collides with it.
  const HANDLE file = ::CreateFileA(path.c_str(), DELETE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_SHARING_VIOLATION;
  ::CloseHandle(file);
  return false;
}

int RemoveEmptyFolder(const std::string& path) {
  return ::RemoveDirectoryA(path.c_str()) ? 0 : LastError();
}

std::uint64_t SystemRandom() {
  std::uint64_t bits = 0;
  if (!BCRYPT_SUCCESS(::BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&bits), sizeof(bits),
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
    // No generator: the names stay unique, only less hard to guess; the
    // exclusive creation still refuses every name that is taken.
    LARGE_INTEGER counter{};
    ::QueryPerformanceCounter(&counter);
    bits = static_cast<std::uint64_t>(counter.QuadPart) ^
           (std::uint64_t{::GetCurrentProcessId()} << 40);
  }
  return bits;
}

CNewFile::~CNewFile() { Close(); }

int CNewFile::Create(const std::string& path) {
  Close();
  // CREATE_NEW fails on any entry of the name; FILE_FLAG_OPEN_REPARSE_POINT
  // keeps a link there from being followed to create its target.
  // DELETE: the file is given its final name through this handle.
  const HANDLE handle =
      ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  // Cutting the new, empty file to its start changes nothing on Windows. On
  // a Linux file system under Wine it marks the file, as opening one to be
  // overwritten does (what the system's own copy does), to be written out to
  // the disk as soon as it is closed; without that, an install of gigabytes
  // leaves them all unwritten in memory, and the system then slows every
  // further write down.
  ::SetEndOfFile(handle);
  m_handle = reinterpret_cast<std::intptr_t>(handle);
  return 0;
}

int CNewFile::Write(const void* data, std::size_t size) {
  if (m_handle == -1) return ERROR_INVALID_HANDLE;
  const char* bytes = static_cast<const char*>(data);
  // 64 KB per call, as the system's own copy writes. Under Wine on Linux a
  // larger call makes the kernel take larger blocks of fresh memory for the
  // file's cache, which a virtual machine may have handed back to its host:
  // a megabyte per call made 2 GB of copies take 1.6 to 2.6 times as long as
  // this, and one call per 10 MB file five to eight times as long. On Windows
  // the pieces cost nothing that shows.
  constexpr std::size_t kPiece = std::size_t{1} << 16;
  while (size > 0) {
    const DWORD chunk = static_cast<DWORD>(size > kPiece ? kPiece : size);
    DWORD put = 0;
    if (!::WriteFile(Handle(m_handle), bytes, chunk, &put, nullptr)) return LastError();
    if (put == 0) return ERROR_WRITE_FAULT;
    bytes += put;
    size -= put;
  }
  return 0;
}

int CNewFile::SetWriteTime(std::uint64_t writeTime) {
  if (m_handle == -1) return ERROR_INVALID_HANDLE;
  FILETIME time{};
  time.dwLowDateTime = static_cast<DWORD>(writeTime & 0xFFFFFFFFu);
  time.dwHighDateTime = static_cast<DWORD>(writeTime >> 32);
  return ::SetFileTime(Handle(m_handle), nullptr, nullptr, &time) ? 0 : LastError();
}

int CNewFile::Rewind() {
  if (m_handle == -1) return ERROR_INVALID_HANDLE;
  const LARGE_INTEGER start{};
  return ::SetFilePointerEx(Handle(m_handle), start, nullptr, FILE_BEGIN) ? 0 : LastError();
}

std::size_t CNewFile::Read(void* buffer, std::size_t size, int& error) {
  error = 0;
  if (m_handle == -1) {
    error = ERROR_INVALID_HANDLE;
    return 0;
  }
  const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
  DWORD got = 0;
  if (!::ReadFile(Handle(m_handle), buffer, chunk, &got, nullptr)) {
    error = LastError();
    return 0;
  }
  return got;
}

int CNewFile::MoveOver(const std::string& destination) {
  if (m_handle == -1) return ERROR_INVALID_HANDLE;
  // The system makes a full path of the name, as it does for MoveFileExA.
  const std::wstring name = win32::AnsiToWide(destination);
  if (name.empty()) return ERROR_INVALID_NAME;
  const std::size_t nameBytes = name.size() * sizeof(wchar_t);
  // The structure's own room for one character holds the closing zero.
  std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = TRUE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(nameBytes);
  std::copy(name.begin(), name.end(), rename->FileName);
  return ReplaceReadOnlyToo(destination, [&] {
    return ::SetFileInformationByHandle(Handle(m_handle), FileRenameInfo, rename,
                                        static_cast<DWORD>(buffer.size()));
  });
}

std::optional<FileChangeStamp> CNewFile::Stamp() const {
  if (m_handle == -1) return std::nullopt;
  return win32::ChangeStampOf(Handle(m_handle));
}

int CNewFile::Close() {
  if (m_handle == -1) return 0;
  const BOOL closed = ::CloseHandle(Handle(m_handle));
  m_handle = -1;
  return closed ? 0 : LastError();
}
