#include "tests/e2e/Scenario.h"

#include "tests/e2e/FileTree.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <sstream>

namespace {

constexpr const char* kRecordVariable = "TOLVANE_STANDIN_RECORD";

// Counts the scenarios of this test process; with the process id it keeps two scenarios from
// sharing a folder.
int NextScenarioNumber() {
  static int number = 0;
  return ++number;
}

// GetTempPathA ends its path with '\', which is dropped so callers can append "\\name"; if the
// call fails, length 0 gives an empty string.
std::string DriverTempFolder() {
  char path[MAX_PATH] = {};
  const DWORD length = GetTempPathA(MAX_PATH, path);
  std::string folder(path, length);
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

// "a\tb\t" gives "a", "b" and ""; a line without tabs gives one field, since substr with npos
// takes the rest.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::string::size_type start = 0;
  for (;;) {
    const std::string::size_type tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

}  // namespace

Scenario::Scenario() {
  m_uniqueName = std::to_string(GetCurrentProcessId()) + "-" + std::to_string(NextScenarioNumber());
  m_folder = DriverTempFolder() + "\\tolvane-e2e-" + m_uniqueName;
  // Clears what an earlier run with the same process id and number may have left.
  RemoveTree(m_folder);
  EXPECT_TRUE(MakeFolders(TempFolder())) << m_folder;
  // Values left by an earlier, aborted run would change what the wizard finds.
  RegDeleteTreeA(HKEY_CURRENT_USER, kCompanyKey);
}

Scenario::~Scenario() {
  RegDeleteTreeA(HKEY_CURRENT_USER, kCompanyKey);
  for (const auto& [path, emptyParents] : m_cleanup) {
    RemoveTree(path);
    std::string parent = path;
    // Path "C:\r\a\b" with emptyParents 2 tries to remove "C:\r\a" and then "C:\r".
    for (int level = 0; level < emptyParents; ++level) {
      parent = parent.substr(0, parent.find_last_of('\\'));
      RemoveDirectoryA(parent.c_str());  // fails, as it should, when not empty
    }
  }
  RemoveTree(m_folder);
}

void Scenario::AddPackageFile(const std::string& name, const std::string& bytes) const {
  AddFile(PackageFolder() + "\\" + name, bytes);
}

void Scenario::AddFile(const std::string& path, const std::string& bytes) const {
  EXPECT_TRUE(WriteBytes(path, bytes)) << "cannot write " << path;
}

void Scenario::AddPackageFolder(const std::string& name) const {
  EXPECT_TRUE(MakeFolders(PackageFolder() + "\\" + name)) << name;
}

void Scenario::SetString(const char* key, const char* name, const std::string& value) {
  HKEY handle = nullptr;
  // ASSERT_EQ returns from this function on failure, so no value is written when the key cannot be
  // created or opened.
  ASSERT_EQ(
      RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr),
      ERROR_SUCCESS)
      << key;
  // The size counts the terminating null, which a REG_SZ value stores.
  EXPECT_EQ(RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>(value.size() + 1)),
            ERROR_SUCCESS)
      << key << " " << name;
  RegCloseKey(handle);
}

void Scenario::SetDword(const char* key, const char* name, DWORD value) {
  HKEY handle = nullptr;
  ASSERT_EQ(
      RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr),
      ERROR_SUCCESS)
      << key;
  EXPECT_EQ(RegSetValueExA(handle, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                           sizeof(value)),
            ERROR_SUCCESS);
  RegCloseKey(handle);
}

bool Scenario::KeyExists(const char* key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  RegCloseKey(handle);
  return true;
}

std::string Scenario::AddStandIn(const std::string& folder, const std::string& exeName) const {
  const std::string target = folder + "\\" + exeName;
  EXPECT_TRUE(MakeFolders(folder)) << folder;
  const std::string standIn = DriverFolder() + "\\tolvane_standin.exe";
  // FALSE lets the copy replace a target that already exists.
  EXPECT_TRUE(CopyFileA(standIn.c_str(), target.c_str(), FALSE))
      << "cannot copy " << standIn << " to " << target;
  return target;
}

std::vector<Launch> Scenario::Launches() const {
  std::vector<Launch> launches;
  const std::optional<std::string> record = ReadBytes(RecordFile());
  if (!record) return launches;
  std::istringstream lines(*record);
  std::string line;
  while (std::getline(lines, line)) {
    // A line still being written has no line end yet; it is read next time.
    if (line.empty() || line.back() != '\r') continue;
    line.pop_back();
    const std::vector<std::string> fields = SplitTabs(line);
    // Fields after the "launch" tag: module, "1" when the show-window value was used, that value,
    // and the command line; other record kinds and short lines are skipped.
    if (fields.size() < 5 || fields[0] != "launch") continue;
    Launch launch;
    launch.module = fields[1];
    launch.usesShowWindow = fields[2] == "1";
    // atoi gives 0 for a field that is not a number.
    launch.showWindow = std::atoi(fields[3].c_str());
    launch.commandLine = fields[4];
    launches.push_back(launch);
  }
  return launches;
}

void Scenario::RemoveAfterwards(const std::string& path, int emptyParents) {
  // Removed now as well, so the test starts without whatever was there.
  RemoveTree(path);
  m_cleanup.emplace_back(path, emptyParents);
}

std::vector<EnvSetting> Scenario::Environment() const {
  // TEMP points into the scenario's own folder, so the program's temporary files stay inside it
  // and go with it.
  return {{"TEMP", TempFolder()}, {kRecordVariable, RecordFile()}};
}

std::string SampleBytes(const std::string& seed) {
  // Seed, a CR LF, a lone LF then CR, every byte value from 0 to 255, a 0x1A byte, text after it
  // and the seed again, so a copy that converts line ends or stops at a null or at 0x1A no longer
  // matches.
  std::string bytes = seed + "\r\n:10000000\n\r";
  for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
  bytes +=
      "\x1a"
      "after the end-of-file mark\r\n" +
      seed;
  return bytes;
}
