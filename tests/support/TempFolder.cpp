/*
 * Makes a fresh folder under the system temporary folder for each TempFolder and removes it on
 * destruction. The folder is named from a clock stamp and a process-wide counter, so two folders
 * made in the same tick still differ. Relative paths are joined onto the one stored host path
 * after their separators are converted.
 */
#include "tests/support/TempFolder.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Used both ways, '/' to '\' for program paths and '\' to '/' for host paths.
std::string Slashes(std::string path, char from, char to) {
  for (char& ch : path) {
    if (ch == from) ch = to;
  }
  return path;
}

}  // namespace

TempFolder::TempFolder() {
  static std::atomic<unsigned> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  // Tests point TEMP at folders of their own; the base is taken once, before.
  static const fs::path base = fs::temp_directory_path();
  const fs::path path = base /
                        ("tolvane-test-" + std::to_string(stamp) + "-" + std::to_string(++counter));
  fs::create_directories(path);
  m_hostPath = path.string();
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Owner permissions are added back first so that read-only entries can be removed; errors go to
  // ignored, so the destructor does not throw.
  fs::permissions(m_hostPath, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(m_hostPath, ignored);
}

std::string TempFolder::WinPath() const { return Slashes(m_hostPath, '/', '\\'); }

std::string TempFolder::WinPath(const std::string& relative) const {
  return WinPath() + "\\" + Slashes(relative, '/', '\\');
}

std::string TempFolder::HostPath(const std::string& relative) const {
  return (fs::path(m_hostPath) / fs::path(Slashes(relative, '\\', '/'))).string();
}

void TempFolder::WriteFile(const std::string& relative, const std::string& content) const {
  const fs::path path = HostPath(relative);
  fs::create_directories(path.parent_path());
  // Binary mode writes bytes such as "\r\n" unchanged.
  std::ofstream(path, std::ios::binary) << content;
}

void TempFolder::MakeFolder(const std::string& relative) const {
  fs::create_directories(HostPath(relative));
}

bool TempFolder::Exists(const std::string& relative) const {
  return fs::exists(HostPath(relative));
}

std::string TempFolder::ReadFile(const std::string& relative) const {
  std::ifstream in(HostPath(relative), std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}
