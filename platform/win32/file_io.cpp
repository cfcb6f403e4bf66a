#include "platform/file_io.h"

#include <windows.h>

namespace {
HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
std::intptr_t Stored(HANDLE handle) {
  return handle == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<std::intptr_t>(handle);
}
}  // namespace

CFileReader::~CFileReader() { Close(); }

bool CFileReader::Open(const std::string& path) {
  Close();
  m_bFailed = false;
  m_handle = Stored(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  return m_handle != -1;
}

std::int64_t CFileReader::Size() const {
  LARGE_INTEGER size{};
  if (m_handle == -1 || !::GetFileSizeEx(Handle(m_handle), &size)) return -1;
  return size.QuadPart;
}

std::size_t CFileReader::Read(void* buffer, std::size_t size) {
  if (m_handle == -1) return 0;
  const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
  DWORD got = 0;
  if (!::ReadFile(Handle(m_handle), buffer, chunk, &got, nullptr)) {
    m_bFailed = true;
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
  m_handle = Stored(::CreateFileA(path.c_str(), append ? FILE_APPEND_DATA : GENERIC_WRITE,
                                  FILE_SHARE_READ, nullptr, append ? OPEN_ALWAYS : CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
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
