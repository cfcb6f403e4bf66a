// What the file classes do the same on every backend.
#include "platform/file_io.h"

CFileReader::~CFileReader() { Close(); }

void CFileReader::BeginOpen() {
  Close();
  m_bFailed = false;
  m_openError = FileOpenError::None;
  m_systemError = 0;
}
