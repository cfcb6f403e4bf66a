// A source file read whole into memory, once for all the roots it is copied
// into. It is read while nobody may write it, so the bytes are the file as it
// stood at one moment, never half of an old and half of a new version; each
// copy is then written from them and checked against them. The file stays
// open, still closed to writers, until the copies are done, so that it can be
// looked at again without being opened again by name. Files larger than the
// limit, or held open for writing elsewhere, are not held: the caller streams
// them from the file instead.
#pragma once

#include "platform/file_io.h"
#include "platform/file_ops.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CHeldSource {
 public:
  // Large enough for any firmware image seen so far, small enough that two
  // runs at once do not strain a PC's memory.
  static constexpr std::int64_t kLimit = std::int64_t{64} << 20;

  // Makes the bytes of path, whose stamp the caller has just taken, the held
  // ones: true when they are (already, or read now with the size and time
  // unchanged throughout), false when path is to be streamed instead.
  bool Hold(const std::string& path, const FileStamp& stamp);

  const char* Data() const { return m_bytes.get(); }
  std::size_t Size() const { return m_size; }

  // The change stamp of the file the bytes were read from, taken through
  // the handle they were read with; nullopt once it is let go (or when the
  // bytes were held already, from an earlier call).
  std::optional<FileChangeStamp> StampWhileOpen() const { return m_reader.Stamp(); }
  // Closes the file; the bytes stay held.
  void LetGo() { m_reader.Close(); }

 private:
  CFileReader m_reader;  // the file as Hold opened it, until LetGo
  std::string m_path;    // whose bytes are held; "" for none
  FileStamp m_stamp;
  std::unique_ptr<char[]> m_bytes;
  std::size_t m_capacity = 0;
  std::size_t m_size = 0;
};
