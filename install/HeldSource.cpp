#include "install/HeldSource.h"

#include "platform/file_io.h"

bool CHeldSource::Hold(const std::string& path, const FileStamp& stamp) {
  if (!m_path.empty() && m_path == path && m_stamp == stamp) return true;
  m_path.clear();
  if (stamp.size < 0 || stamp.size > kLimit) return false;
  CFileReader reader;
  if (!reader.Open(path, ReadSharing::DenyWriters)) return false;
  const auto size = static_cast<std::size_t>(stamp.size);
  if (!m_bytes || size > m_capacity) {
    m_capacity = size > 0 ? size : 1;
    m_bytes = std::make_unique<char[]>(m_capacity);
  }
  std::size_t filled = 0;
  for (;;) {
    // One byte more than the stamp says, to see a file that grew.
    char probe = 0;
    char* into = filled < size ? m_bytes.get() + filled : &probe;
    const std::size_t got = reader.Read(into, filled < size ? size - filled : 1);
    if (got == 0) break;
    filled += got;
    if (filled > size) return false;
  }
  if (reader.Failed() || filled != size || GetFileStamp(path) != stamp) return false;
  m_path = path;
  m_stamp = stamp;
  m_size = size;
  return true;
}
