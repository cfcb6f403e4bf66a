/*
 * Reads the two update tools' registry settings into an UpdateTools; a tool counts as found only
 * when its path value is non-empty. Roots lists the firmware roots that receive copies, the KBR
 * tool's first.
 */
#include "app/ToolDiscovery.h"

#include "app/RegistrySettings.h"
#include "kit/FileSystem.h"
#include "kit/mbstring.h"

namespace {
constexpr const char* kCompany = "ZELK Software";
}

std::vector<std::string> UpdateTools::Roots() const {
  std::vector<std::string> roots;
  if (bKbrTool) roots.push_back(strKbrBusRoot);
  if (bQioTool) roots.push_back(strQioBusRoot);
  return roots;
}

std::string GetCommonAppDataFolder() {
  std::string folder = GetSpecialFolder(kCsidlCommonAppData);
  // A doubled separator after the drive is collapsed, so C:\\ProgramData becomes C:\ProgramData
  // before paths are joined to it.
  ReplaceAll(folder, ":\\\\", ":\\");
  return folder;
}

UpdateTools DiscoverUpdateTools(const std::string& strCommonAppData, RegAccess access) {
  UpdateTools tools;
  const CRegistrySettings kbrSettings(RegRoot::CurrentUser, kCompany, "ZELK-KBR-Update", access);
  tools.strKbrAppPath = kbrSettings.ReadString("Common", "AppPath", "");
  if (!tools.strKbrAppPath.empty()) {
    tools.bKbrTool = true;
    tools.strKbrBusRoot = kbrSettings.ReadString("Common", "BusRoot", "");
    tools.bKbrDefaultBusRoot = tools.strKbrBusRoot.empty();
    // An empty BusRoot falls back to the KBR firmware folder under the common application data
    // folder.
    if (tools.bKbrDefaultBusRoot)
      tools.strKbrBusRoot = strCommonAppData + "\\ZELK Software\\ZELK-KBR-Firmware";
  }

  const CRegistrySettings qioSettings(RegRoot::CurrentUser, kCompany, "ZELK-QIO-Update", access);
  tools.strQioRoot = qioSettings.ReadString("General", "ROOT", "");
  if (!tools.strQioRoot.empty()) {
    tools.bQioTool = true;
    // The QIO tool's firmware root is its ROOT value itself.
    tools.strQioBusRoot = tools.strQioRoot;
  }
  return tools;
}
