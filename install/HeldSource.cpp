/*
 * Reads a source file whole into a buffer that is reused and only ever grows, and keeps it only
 * when the read matched the caller's stamp throughout.
 */
#include "install/HeldSource.h"

bool CHeldSource::Hold(const std::string& path, const FileStamp& stamp) {
  // The same path and stamp again keep the held bytes without reopening the file.
  if (!m_path.empty() && m_path == path && m_stamp == stamp) return true;
  m_path.clear();
  m_reader.Close();
  if (stamp.size < 0 || stamp.size > kLimit) return false;
  if (!m_reader.Open(path, ReadSharing::DenyWriters)) return false;
  const auto size = static_cast<std::size_t>(stamp.size);
  if (!m_bytes || size > m_capacity) {
    m_capacity = size > 0 ? size : 1;
    m_bytes = std::make_unique<char[]>(m_capacity);
  }
  const std::size_t filled = m_reader.ReadFull(m_bytes.get(), size);
  // One byte more than the stamp says would be a file that grew.
  char probe = 0;
  if (filled != size || m_reader.Read(&probe, 1) != 0 || m_reader.Failed() ||
      GetFileStamp(path) != stamp) {
    m_reader.Close();
    return false;
  }
  m_path = path;
  m_stamp = stamp;
  m_size = size;
  return true;
}
