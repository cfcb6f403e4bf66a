// CFileFind over FindFirstFileA/FindNextFileA. The search reads one match
// ahead: FindNextFile makes the match read last the current one and reads
// the next, so its result says whether another match follows.
#include "platform/files.h"

#include "platform/wildcard.h"
#include "platform/win32/win32.h"

#include <vector>

struct CFileFind::State {
  HANDLE find = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAA current{};
  WIN32_FIND_DATAA ahead{};
  bool hasCurrent = false;
  bool hasAhead = false;
  std::string folder;       // absolute, without the closing backslash
  std::string namePattern;  // the pattern's last component
};

namespace {

// The position of the last backslash, never the trail byte of a double-byte
// character; npos when there is none.
std::size_t LastBackslash(const std::string& path) {
  std::size_t last = std::string::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto ch = static_cast<unsigned char>(path[i]);
    if (ch == '\\') last = i;
    if (::IsDBCSLeadByte(ch) != FALSE) ++i;
  }
  return last;
}

std::string FullPath(const std::string& path) {
  const DWORD needed = ::GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::vector<char> buffer(needed, '\0');
  const DWORD written = ::GetFullPathNameA(path.c_str(), needed, buffer.data(), nullptr);
  if (written == 0 || written >= needed) return path;
  return std::string(buffer.data(), written);
}

// The folder a pattern searches, made absolute: "C:\Temp\*.bif" -> "C:\Temp".
std::string SearchedFolder(const std::string& pattern) {
  const std::string full = FullPath(pattern);
  const std::size_t slash = LastBackslash(full);
  return slash == std::string::npos ? std::string() : full.substr(0, slash);
}

// The platform also matches 8.3 short names ("*.hex" finds "fw.hexx"); only
// the long name counts here, so both backends find the same files.
bool SkipToLongNameMatch(HANDLE find, WIN32_FIND_DATAA& data, const std::string& namePattern) {
  while (!WildcardMatch(namePattern, data.cFileName)) {
    if (::FindNextFileA(find, &data) == FALSE) return false;
  }
  return true;
}

}  // namespace

CFileFind::CFileFind() : m_pState(std::make_unique<State>()) {}

CFileFind::~CFileFind() { Close(); }

bool CFileFind::FindFile(const std::string& pattern) {
  Close();
  const std::size_t slash = LastBackslash(pattern);
  m_pState->namePattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  const HANDLE find = ::FindFirstFileA(pattern.c_str(), &m_pState->ahead);
  if (find == INVALID_HANDLE_VALUE) return false;
  m_pState->find = find;
  if (!SkipToLongNameMatch(find, m_pState->ahead, m_pState->namePattern)) {
    Close();
    return false;
  }
  m_pState->hasAhead = true;
  m_pState->folder = SearchedFolder(pattern);
  return true;
}

bool CFileFind::FindNextFile() {
  State& state = *m_pState;
  if (state.find == INVALID_HANDLE_VALUE || !state.hasAhead) return false;
  state.current = state.ahead;
  state.hasCurrent = true;
  state.hasAhead = ::FindNextFileA(state.find, &state.ahead) != FALSE &&
                   SkipToLongNameMatch(state.find, state.ahead, state.namePattern);
  return state.hasAhead;
}

void CFileFind::Close() {
  State& state = *m_pState;
  if (state.find != INVALID_HANDLE_VALUE) ::FindClose(state.find);
  state = State{};
}

bool CFileFind::IsDirectory() const {
  return m_pState->hasCurrent &&
         (m_pState->current.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool CFileFind::IsDots() const {
  if (!IsDirectory()) return false;
  const std::string name = GetFileName();
  return name == "." || name == "..";
}

std::string CFileFind::GetFileName() const {
  if (!m_pState->hasCurrent) return {};
  return m_pState->current.cFileName;
}

std::string CFileFind::GetFilePath() const {
  if (!m_pState->hasCurrent) return {};
  return m_pState->folder + '\\' + GetFileName();
}
