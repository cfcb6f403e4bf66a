/*
 * Allocates a read-write block inside another process and copies bytes to and from it; a failed
 * allocation leaves m_base null, and then Write and Read return false and the destructor frees
 * nothing.
 */
#include "tests/e2e/RemoteMemory.h"

RemoteMemory::RemoteMemory(HANDLE process, std::size_t size) : m_process(process), m_size(size) {
  m_base = VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

RemoteMemory::~RemoteMemory() {
  // The process may be gone already; its memory went with it then.
  if (m_base != nullptr) VirtualFreeEx(m_process, m_base, 0, MEM_RELEASE);
}

bool RemoteMemory::Write(std::size_t offset, const void* data, std::size_t size) const {
  // Refuses ranges past the block: with a 64-byte block, offset 60 and size 8 give 68 > 64 and
  // return false; a partial copy also counts as failure.
  if (m_base == nullptr || offset + size > m_size) return false;
  SIZE_T written = 0;
  return WriteProcessMemory(m_process, At(offset), data, size, &written) != FALSE &&
         written == size;
}

bool RemoteMemory::Read(std::size_t offset, void* data, std::size_t size) const {
  if (m_base == nullptr || offset + size > m_size) return false;
  SIZE_T read = 0;
  return ReadProcessMemory(m_process, At(offset), data, size, &read) != FALSE && read == size;
}
