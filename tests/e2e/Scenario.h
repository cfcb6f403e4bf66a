// What a test sets up before it starts the installer, and removes afterwards:
// a folder of its own (with the TEMP folder and its package, the update tools'
// folders and firmware roots), the update tools' registry values, and the
// record of the stand-in tools that the installer starts.
#pragma once

#include "tests/e2e/TolvaneProcess.h"

#include <string>
#include <vector>

// Registry keys of the update tools under HKEY_CURRENT_USER.
constexpr const char* kCompanyKey = "Software\\ZELK Software";
constexpr const char* kKbrKey = "Software\\ZELK Software\\ZELK-KBR-Update\\Common";
constexpr const char* kQioKey = "Software\\ZELK Software\\ZELK-QIO-Update\\General";

// One start of a stand-in tool, as it recorded itself.
struct Launch {
  std::string module;           // the executable that ran
  bool usesShowWindow = false;  // STARTF_USESHOWWINDOW
  int showWindow = -1;          // wShowWindow of its startup information
  std::string commandLine;
};

class Scenario {
 public:
  Scenario();
  ~Scenario();
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  const std::string& Folder() const { return m_folder; }
  std::string Path(const std::string& relative) const { return m_folder + "\\" + relative; }
  std::string TempFolder() const { return Path("temp"); }
  std::string PackageFolder() const { return Path("temp\\FWSetup"); }
  // A name no other test run uses (for folders outside the test's own).
  const std::string& UniqueName() const { return m_uniqueName; }

  // Files of the firmware package; the test fails when one cannot be written.
  void AddPackageFile(const std::string& name, const std::string& bytes) const;
  void AddFile(const std::string& path, const std::string& bytes) const;
  void AddPackageFolder(const std::string& name) const;

  // Registry values (REG_SZ unless named otherwise).
  static void SetString(const char* key, const char* name, const std::string& value);
  static void SetDword(const char* key, const char* name, DWORD value);
  static bool KeyExists(const char* key);
  void SetKbrTool(const std::string& appPath) const { SetString(kKbrKey, "AppPath", appPath); }
  void SetKbrBusRoot(const std::string& busRoot) const { SetString(kKbrKey, "BusRoot", busRoot); }
  void SetQioTool(const std::string& root) const { SetString(kQioKey, "ROOT", root); }

  // Copies the stand-in tool into `folder` under `exeName`; returns its path.
  std::string AddStandIn(const std::string& folder, const std::string& exeName) const;
  std::vector<Launch> Launches() const;

  // Removed after the test as well (with every file in it), and then as many
  // of the folders above it as `emptyParents` says, when nothing else is in them.
  void RemoveAfterwards(const std::string& path, int emptyParents = 0);

  // The installer's environment: TEMP is the test's temp folder, and the
  // stand-in tools write their record into the test's folder.
  std::vector<EnvSetting> Environment() const;

 private:
  std::string RecordFile() const { return Path("launches.txt"); }

  std::string m_folder;
  std::string m_uniqueName;
  std::vector<std::pair<std::string, int>> m_cleanup;
};

// Bytes that a text-mode copy or a truncation would change: every byte value,
// line ends of all kinds, an end-of-file mark, and the seed to tell files apart.
std::string SampleBytes(const std::string& seed);
