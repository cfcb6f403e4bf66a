// CFileFind over a host folder: the matches are collected at FindFile,
// sorted as the platform returns them ("." and ".." first, then by name
// without regard to case), and stepped through with the lookahead of
// FindNextFile. Entries that cannot be looked at (a symbolic link to nothing,
// a loop of links) are left out, as the platform leaves them out.
#include "platform/files.h"

#include "platform/posix/app_path.h"
#include "platform/posix/posix_path.h"
#include "platform/wildcard.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// MAX_PATH less the terminating zero: the platform refuses longer patterns.
constexpr std::string::size_type kMaxPattern = 259;

struct Match {
  std::string name;
  bool directory = false;
};

bool IsDots(const std::string& name) { return name == "." || name == ".."; }

char Upper(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch; }

bool ComesBefore(const Match& a, const Match& b) {
  if (IsDots(a.name) != IsDots(b.name)) return IsDots(a.name);
  const std::string::size_type common = std::min(a.name.size(), b.name.size());
  for (std::string::size_type i = 0; i < common; ++i) {
    const auto left = static_cast<unsigned char>(Upper(a.name[i]));
    const auto right = static_cast<unsigned char>(Upper(b.name[i]));
    if (left != right) return left < right;
  }
  if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
  return a.name < b.name;
}

std::vector<Match> ReadMatches(const std::string& hostFolder, const std::string& wildcard) {
  std::vector<Match> matches;
  DIR* dir = ::opendir(hostFolder.c_str());
  if (dir == nullptr) return matches;
  // The root of a drive has no "." and "..".
  const bool root = hostFolder == "/";
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (root && IsDots(name)) continue;
    if (!WildcardMatch(wildcard, name)) continue;
    const std::string full = hostFolder == "/" ? "/" + name : hostFolder + "/" + name;
    struct stat info {};
    // A symbolic link to nothing, or one of a loop of links, is not listed by
    // the platform's search either.
    if (::stat(full.c_str(), &info) != 0) continue;
    Match match;
    match.name = name;
    match.directory = S_ISDIR(info.st_mode);
    matches.push_back(match);
  }
  ::closedir(dir);
  std::sort(matches.begin(), matches.end(), ComesBefore);
  return matches;
}

}  // namespace

struct CFileFind::State {
  std::string root;  // the searched folder, absolute, as the program names it
  std::vector<Match> matches;
  std::size_t next = 0;  // the match FindNextFile steps to
  bool stepped = false;  // FindNextFile was called: matches[next - 1] is current
};

CFileFind::CFileFind() = default;

CFileFind::~CFileFind() { Close(); }

bool CFileFind::FindFile(const std::string& pattern) {
  Close();
  if (pattern.empty() || pattern.size() > kMaxPattern) return false;
  const std::string::size_type slash = pattern.find_last_of("\\/");
  std::string folder;
  std::string wildcard = pattern;
  if (slash != std::string::npos) {
    folder = pattern.substr(0, slash);
    wildcard = pattern.substr(slash + 1);
    if (folder.empty() || (folder.size() == 2 && folder[1] == ':')) folder += "\\";
  }
  if (wildcard.empty()) return false;
  std::string hostFolder = ToPosixPath(folder);
  if (hostFolder.empty()) hostFolder = ".";
  std::vector<Match> matches = ReadMatches(hostFolder, wildcard);
  if (matches.empty()) return false;
  m_pState = std::make_unique<State>();
  m_pState->root = MakeAbsoluteAppPath(folder);
  m_pState->matches = std::move(matches);
  return true;
}

bool CFileFind::FindNextFile() {
  if (m_pState == nullptr || m_pState->next >= m_pState->matches.size()) return false;
  ++m_pState->next;
  m_pState->stepped = true;
  return m_pState->next < m_pState->matches.size();
}

void CFileFind::Close() { m_pState.reset(); }

bool CFileFind::IsDirectory() const {
  return m_pState != nullptr && m_pState->stepped &&
         m_pState->matches[m_pState->next - 1].directory;
}

bool CFileFind::IsDots() const {
  return IsDirectory() && ::IsDots(m_pState->matches[m_pState->next - 1].name);
}

std::string CFileFind::GetFileName() const {
  if (m_pState == nullptr || !m_pState->stepped) return std::string();
  return m_pState->matches[m_pState->next - 1].name;
}

std::string CFileFind::GetFilePath() const {
  if (m_pState == nullptr || !m_pState->stepped) return std::string();
  std::string path = m_pState->root;
  if (path.back() != '\\') path += '\\';
  return path + GetFileName();
}
