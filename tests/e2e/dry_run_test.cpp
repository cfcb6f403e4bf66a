// The plan and the inspector only look: after --plan, --plan --json and
// --inspect, the registry and the file system are as they were, even where
// the wizard would create the update tools' empty keys.
#include "tests/e2e/CommandLineTest.h"
#include "tests/e2e/FileTree.h"
#include "tests/e2e/Packages.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Every key and value below a registry key, as text, by path.
void Snapshot(HKEY key, const std::string& path, std::map<std::string, std::string>& into) {
  into[path] = "(key)";
  for (DWORD index = 0;; ++index) {
    char name[16384];
    DWORD nameLength = sizeof(name);
    BYTE data[65536];
    DWORD dataSize = sizeof(data);
    DWORD type = 0;
    const LONG status =
        RegEnumValueA(key, index, name, &nameLength, nullptr, &type, data, &dataSize);
    if (status != ERROR_SUCCESS) break;
    into[path + "|" + std::string(name, nameLength)] =
        std::to_string(type) + ":" + std::string(reinterpret_cast<char*>(data), dataSize);
  }
  for (DWORD index = 0;; ++index) {
    char name[256];
    DWORD nameLength = sizeof(name);
    if (RegEnumKeyExA(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      break;
    HKEY child = nullptr;
    if (RegOpenKeyExA(key, name, 0, KEY_READ, &child) != ERROR_SUCCESS) continue;
    Snapshot(child, path + "\\" + name, into);
    RegCloseKey(child);
  }
}

std::map<std::string, std::string> UserRegistry() {
  std::map<std::string, std::string> snapshot;
  HKEY software = nullptr;
  EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &software));
  Snapshot(software, "HKCU\\Software", snapshot);
  RegCloseKey(software);
  return snapshot;
}

// Every file below the scenario's folder with its bytes.
std::map<std::string, std::string> Files(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const std::string& path : FilesBelow(folder))
    files[path] = ReadBytes(folder + "\\" + path).value_or("<unreadable>");
  return files;
}

struct DryRunCase {
  const char* name;
  bool kbrTool;  // only the KBR tool's key exists; else neither key does
};

void PrintTo(const DryRunCase& c, std::ostream* os) { *os << c.name; }

class DryRunTest : public CommandLineTest, public ::testing::WithParamInterface<DryRunCase> {};

TEST_P(DryRunTest, RegistryAndFilesStayAsTheyWere) {
  if (GetParam().kbrTool) {
    scenario.SetKbrTool(scenario.Path("tools\\kbr"));
    scenario.SetKbrBusRoot(scenario.Path("roots\\kbr"));
  }
  AddFullPackage(scenario, "ab-12");
  const std::vector<std::vector<std::string>> commands = {
      {"--plan"},
      {"--plan", scenario.PackageFolder(), "--json"},
      {"--inspect", scenario.PackageFolder()},
      {"--verify", scenario.PackageFolder(), "--json"},
      {"--verify", "--receipt"}};
  for (const std::vector<std::string>& args : commands) {
    SCOPED_TRACE(args.front() + (args.size() > 2 ? " " + args.back() : ""));
    const std::map<std::string, std::string> registry = UserRegistry();
    DeleteFileA(scenario.Path("output.txt").c_str());
    const std::map<std::string, std::string> files = Files(scenario.Folder());
    const RunResult run = RunTolvane(args);
    ExpectNoWindow(run);
    EXPECT_NE(STILL_ACTIVE, run.exitCode);
    EXPECT_FALSE(run.output.empty());
    EXPECT_EQ(registry, UserRegistry());
    std::map<std::string, std::string> after = Files(scenario.Folder());
    after.erase("output.txt");
    EXPECT_EQ(files, after);
  }
  // Neither tool's key was made where it was missing.
  EXPECT_EQ(GetParam().kbrTool, Scenario::KeyExists(kKbrKey));
  EXPECT_FALSE(Scenario::KeyExists(kQioKey));
}

const DryRunCase kCases[] = {{"NoToolAtAll", false}, {"KbrToolOnly", true}};

INSTANTIATE_TEST_SUITE_P(Registry, DryRunTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DryRunCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
