// A block of memory inside another process. The list-view messages that take
// a pointer dereference it in the control's own process, so their structures
// and text buffers have to live there.
#pragma once

#include <windows.h>

#include <cstddef>

class RemoteMemory {
 public:
  RemoteMemory(HANDLE process, std::size_t size);
  ~RemoteMemory();
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;

  bool Valid() const { return m_base != nullptr; }
  // The address as the other process sees it.
  void* At(std::size_t offset) const { return static_cast<char*>(m_base) + offset; }
  LPARAM ParamAt(std::size_t offset) const { return reinterpret_cast<LPARAM>(At(offset)); }

  bool Write(std::size_t offset, const void* data, std::size_t size) const;
  bool Read(std::size_t offset, void* data, std::size_t size) const;

 private:
  HANDLE m_process;
  std::size_t m_size;
  void* m_base = nullptr;
};
