// What the file classes do the same on every backend.
#include "platform/file_io.h"

CFileReader::~CFileReader() { Close(); }

void CFileReader::BeginOpen() {
  Close();
  m_bFailed = false;
  m_openError = FileOpenError::None;
  m_systemError = 0;
}

std::size_t CFileReader::ReadFull(void* buffer, std::size_t size) {
  char* bytes = static_cast<char*>(buffer);
  std::size_t filled = 0;
  while (filled < size) {
    const std::size_t got = Read(bytes + filled, size - filled);
    if (got == 0) break;
    filled += got;
  }
  return filled;
}
