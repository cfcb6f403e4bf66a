// Reading and writing whole files by path, for verifying copies and writing
// the unattended log. Paths are the program's own ('\' separators).
#pragma once

#include "platform/file_ops.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Why CFileReader::Open did not open a path.
enum class FileOpenError {
  None,
  NotFound,        // nothing of that name, or a folder of the path missing
  Folder,          // a folder
  NotRegularFile,  // a pipe, socket or device: reading it could wait forever
  Denied,          // no permission
  Other,
};

// Whether others may write a file while it is open for reading.
enum class ReadSharing {
  AllowWriters,
  // Nobody may open it for writing meanwhile, and the open fails while
  // someone has it open for writing: what is read is the file as it stands.
  // (The portable backend has no such lock and reads as AllowWriters.)
  DenyWriters,
};

// A file open for reading (closed on destruction). Move-only.
class CFileReader {
 public:
  CFileReader() = default;
  ~CFileReader();
  CFileReader(const CFileReader&) = delete;
  CFileReader& operator=(const CFileReader&) = delete;

  // Opens a regular file only; anything else is not opened, and opening
  // never waits (not even for the writer of a pipe). OpenError() says why a
  // path was not opened.
  bool Open(const std::string& path, ReadSharing sharing = ReadSharing::AllowWriters);
  FileOpenError OpenError() const { return m_openError; }
  // The system's error code (for SystemErrorText) of the last Open or Read
  // that failed for a system error; 0 when none did.
  int SystemError() const { return m_systemError; }
  // The file's size in bytes, or -1 when it cannot be told.
  std::int64_t Size() const;
  // The change stamp of the file that is open, taken through its handle;
  // nullopt when none is open or it cannot be taken.
  std::optional<FileChangeStamp> Stamp() const;
  // Reads up to size bytes; 0 at the end or on an error (see Failed).
  std::size_t Read(void* buffer, std::size_t size);
  // Reads until buffer is full: short only at the file's end or on an error.
  std::size_t ReadFull(void* buffer, std::size_t size);
  bool Failed() const { return m_bFailed; }
  void Close();

 private:
  // Closes what is open and forgets how the last use went (every backend's
  // Open starts with it).
  void BeginOpen();

  std::intptr_t m_handle = -1;
  bool m_bFailed = false;
  FileOpenError m_openError = FileOpenError::None;
  int m_systemError = 0;
};

// A file open for writing (closed on destruction). Move-only.
class CFileWriter {
 public:
  CFileWriter() = default;
  ~CFileWriter();
  CFileWriter(const CFileWriter&) = delete;
  CFileWriter& operator=(const CFileWriter&) = delete;

  // Creates or truncates the file (append: keeps it and writes at its end).
  bool Open(const std::string& path, bool append = false);
  // The platform's error code of the last Open that failed.
  int OpenError() const { return m_openError; }
  bool Write(const std::string& text);
  bool IsOpen() const { return m_handle != -1; }
  void Close();

 private:
  std::intptr_t m_handle = -1;
  int m_openError = 0;
};
