// The file operations a safe copy is built from. Each failure comes back as
// the platform's error code (a Win32 error; the portable backend maps its own
// errors onto the same codes), so that a reason can quote the system's text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Win32 error codes that callers tell apart.
namespace file_error {
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kNotSupported = 50;
constexpr int kFileExists = 80;
constexpr int kDiskFull = 112;
constexpr int kAlreadyExists = 183;
constexpr int kFilenameTooLong = 206;
}  // namespace file_error

// The system's own text for an error code ("Access is denied."), without a
// line break; "error N" when the system has none.
std::string SystemErrorText(int code);

// What tells one version of a file from another without reading it.
struct FileStamp {
  std::int64_t size = 0;
  std::uint64_t writeTime = 0;  // the platform's last-write time, in its own units
  bool operator==(const FileStamp& other) const {
    return size == other.size && writeTime == other.writeTime;
  }
  bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// The stamp of a file; nullopt when the path is missing, a folder, or cannot
// be examined.
std::optional<FileStamp> GetFileStamp(const std::string& path);

// What the file system tells of a file without reading its bytes: its size,
// its last-write and change times and its number on its volume. Writing to
// the file, or putting another file in its place, changes at least one of
// them; only a deliberate resetting of both times, or damage below the file
// system, leaves them all as they were. Cheap to ask for: no call goes to the
// volume itself.
struct FileChangeStamp {
  std::int64_t size = 0;
  std::uint64_t writeTime = 0;   // the platform's last-write time, in its own units
  std::uint64_t changeTime = 0;  // when the file or its attributes last changed
  std::uint64_t fileIndex = 0;   // the file's number on its volume
  bool operator==(const FileChangeStamp& other) const {
    return size == other.size && writeTime == other.writeTime && changeTime == other.changeTime &&
           fileIndex == other.fileIndex;
  }
  bool operator!=(const FileChangeStamp& other) const { return !(*this == other); }
};

// The change stamp of the plain file at path itself; nullopt when the path is
// missing, a folder or a link, or cannot be examined.
std::optional<FileChangeStamp> GetFileChangeStamp(const std::string& path);

// Whether the plain file at path itself still has stamp (as GetFileChangeStamp
// gave it), told by a look at its name alone: its size and both times (and,
// where that look tells it, its number). Much cheaper than GetFileChangeStamp,
// which opens the file for its number, and as telling: a file written, or
// put in the place of another, has a change time of its own. False when the
// path is missing, a folder or a link, or cannot be examined.
bool HasChangeStamp(const std::string& path, const FileChangeStamp& stamp);

// Makes one folder (its parent must exist): 0 when it was made or a folder of
// that name is already there, else the error.
int CreateOneFolder(const std::string& path);

// Renames temporary over destination, replacing a file there (a read-only one
// too, as the shell's copy does) in one step: 0, or the error, and then the
// destination is as it was.
int ReplaceFileWith(const std::string& temporary, const std::string& destination);

// Deletes a file: 0 or the error.
int RemoveFile(const std::string& path);

// Deletes path only when it is a plain file: never a folder, and never what
// a link or junction points at. 0 or the error.
int RemoveRegularFile(const std::string& path);

// What stands at a path, looked at without following a link there.
enum class EntryKind { Missing, File, Folder, Link };
EntryKind EntryKindOf(const std::string& path);

// Renames from to to, but never over anything already named to: 0 or the
// error (file_error::kAlreadyExists / kFileExists when to is taken). A link
// is renamed itself, never what it points at.
int RenameNoReplace(const std::string& from, const std::string& to);

// Gives the plain file at existing a second name, link, on its volume, never
// over anything already named link: 0 or the error (file_error::kAlreadyExists
// / kFileExists when link is taken). Fails where the file system has no second
// names, and for a file whose attributes replacing it would change under both
// names (a read-only one on Windows, which ReplaceFileWith clears).
int LinkNoReplace(const std::string& existing, const std::string& link);

// Removes a folder only when it is empty (a link there is removed itself,
// never what it points at): 0 or the error.
int RemoveEmptyFolder(const std::string& path);

// True when another handle holds the file open without letting it be
// deleted, as a running install holds its journal (a CNewFile). The portable
// backend has no such sharing rules and always answers false.
bool IsHeldOpen(const std::string& path);

// Bits from the system's random generator, for names nobody can guess.
std::uint64_t SystemRandom();

// A file this process has just created under a name that nothing had: the
// creation fails when any entry of that name exists (file, folder, symbolic
// link, junction), and it never follows one. Read and written through the
// handle it was created with. Closed on destruction.
class CNewFile {
 public:
  CNewFile() = default;
  ~CNewFile();
  CNewFile(const CNewFile&) = delete;
  CNewFile& operator=(const CNewFile&) = delete;

  // 0, or the error (file_error::kFileExists when the name is taken).
  int Create(const std::string& path);
  bool IsOpen() const { return m_handle != -1; }
  // Writes all of data: 0 or the error.
  int Write(const void* data, std::size_t size);
  // Gives the file this last-write time (of a FileStamp): 0 or the error.
  int SetWriteTime(std::uint64_t writeTime);
  // Back to the first byte, for reading what was written: 0 or the error.
  int Rewind();
  // Reads up to size bytes; 0 at the end. error is set when reading fails.
  std::size_t Read(void* buffer, std::size_t size, int& error);
  // Gives the file, still open, the name destination in one step, replacing
  // a file there as ReplaceFileWith does: 0, or the error, and then the
  // destination is as it was.
  int MoveOver(const std::string& destination);
  // The file's change stamp, taken through its handle; nullopt when it
  // cannot be taken.
  std::optional<FileChangeStamp> Stamp() const;
  // Closes the file: 0, or the error (data that did not reach it).
  int Close();

 private:
  std::intptr_t m_handle = -1;
  std::string m_path;  // where the file stands now (the portable backend moves it by name)
};
