// Arbitrary bytes as a profile file, read through the three profile functions
// of the portable backend with buffers of several sizes. Every answer must
// stay inside its buffer and end with its NUL, and the answers through the
// cache (the file rewritten at the same path for every input) must be those
// of the file's current bytes parsed on their own. The description check must
// measure the longest section name as the reader lists it.
#include "package/DescriptionCheck.h"
#include "platform/posix/profile_parser.h"
#include "platform/profile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr char kFill = 0x5A;
constexpr std::uint32_t kGuard = 8;
constexpr std::uint32_t kNameSizes[] = {0, 1, 2, 3, 7, 30, 256, 65535};
constexpr std::uint32_t kValueSizes[] = {0, 1, 2, 3, 7, 30, 256};

// Two buffers of size bytes plus a guard, both filled with kFill.
struct Buffers {
  std::vector<char> ours;
  std::vector<char> direct;
  void Reset(std::uint32_t size) {
    ours.assign(size + kGuard, kFill);
    direct.assign(size + kGuard, kFill);
  }
};

Buffers& SharedBuffers() {
  static Buffers buffers;
  return buffers;
}

// A folder of this process's own, removed at exit.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device random;
    m_folder = fs::temp_directory_path() / ("tolvane-profile-fuzz-" + std::to_string(random()));
    fs::create_directories(m_folder);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  fs::path File(const char* name) const { return m_folder / name; }

 private:
  fs::path m_folder;
};

const std::string& FilePath() {
  static const ScratchFolder folder;
  static const std::string path = folder.File("input.bif").string();
  return path;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

// Up to count names: the text before '=' of the first lines, trimmed of spaces.
std::vector<std::string> SomeKeys(const std::string& bytes, std::size_t count) {
  std::vector<std::string> keys;
  std::size_t start = 0;
  while (start < bytes.size() && keys.size() < count) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, std::min<std::size_t>(end - start, 64));
    start = end + 1;
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    line.resize(equals);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    while (!line.empty() && line.front() == ' ') line.erase(0, 1);
    keys.push_back(line);
  }
  return keys;
}

void CheckNames(const profile::ProfileParser& parser) {
  static std::vector<char> whole(1 << 20);
  const std::uint32_t full =
      parser.GetSectionNames(whole.data(), static_cast<std::uint32_t>(whole.size()));
  for (std::uint32_t size : kNameSizes) {
    Buffers& buffers = SharedBuffers();
    buffers.Reset(size);
    std::vector<char>& ours = buffers.ours;
    std::vector<char>& direct = buffers.direct;
    const std::uint32_t result = profile::GetSectionNames(ours.data(), size, FilePath());
    Check(result == parser.GetSectionNames(direct.data(), size));
    Check(ours == direct);
    for (std::uint32_t i = size; i < size + kGuard; ++i) Check(ours[i] == kFill);
    if (size == 0) {
      Check(result == 0);
      continue;
    }
    Check(size == 1 ? result == 0 : result <= size - 2);
    Check(ours[result] == '\0');
    // A cut list still ends with two NULs.
    if (size >= 2 && full + 2 > size) Check(ours[size - 2] == '\0' && ours[size - 1] == '\0');
  }
}

// Every name the reader lists, with a list large enough for all of them.
void CheckLongestName(const profile::ProfileParser& parser, const std::string& bytes) {
  std::vector<char> list(bytes.size() * 2 + 16);
  const std::uint32_t length =
      parser.GetSectionNames(list.data(), static_cast<std::uint32_t>(list.size()));
  std::size_t longest = 0;
  for (std::uint32_t start = 0; start < length;) {
    const std::size_t size = std::strlen(list.data() + start);
    longest = std::max(longest, size);
    start += static_cast<std::uint32_t>(size) + 1;
  }
  Check(longest == LongestSectionName(bytes));
}

void CheckKey(const profile::ProfileParser& parser, const std::string& section,
              const std::string& key) {
  for (std::uint32_t size : kValueSizes) {
    Buffers& buffers = SharedBuffers();
    buffers.Reset(size);
    std::vector<char>& ours = buffers.ours;
    std::vector<char>& direct = buffers.direct;
    const std::uint32_t result =
        profile::GetString(section, key, "\"d\" ", ours.data(), size, FilePath());
    Check(result == parser.GetString(section.c_str(), key.c_str(), "\"d\" ", direct.data(), size));
    Check(ours == direct);
    for (std::uint32_t i = size; i < size + kGuard; ++i) Check(ours[i] == kFill);
    if (size == 0) {
      Check(result == 0);
      continue;
    }
    Check(result < size);
    Check(ours[result] == '\0');
    Check(std::strlen(ours.data()) <= result);
  }
  Check(profile::GetInt(section, key, -3, FilePath()) ==
        parser.GetInt(section.c_str(), key.c_str(), -3));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const profile::ProfileParser parser = profile::ProfileParser::Parse(bytes);
  CheckNames(parser);
  CheckLongestName(parser, bytes);

  static std::vector<char> list(65535);
  const std::uint32_t length = parser.GetSectionNames(list.data(), 65535);
  std::vector<std::string> sections = {"", "S"};
  for (std::uint32_t start = 0; start < length && sections.size() < 5;) {
    sections.emplace_back(list.data() + start);
    start += static_cast<std::uint32_t>(sections.back().size()) + 1;
  }
  std::vector<std::string> keys = SomeKeys(bytes, 4);
  keys.push_back("k");
  keys.push_back("");
  for (const std::string& section : sections) {
    for (const std::string& key : keys) CheckKey(parser, section, key);
  }
  return 0;
}
