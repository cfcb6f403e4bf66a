// Finding the installed update tools in the registry, as the wizard does it at
// start-up; shared with the command line.
#pragma once

#include "app/RegistrySettings.h"

#include <string>
#include <vector>

struct UpdateTools {
  bool bKbrTool = false;
  std::string strKbrAppPath;
  std::string strKbrBusRoot;
  bool bKbrDefaultBusRoot = false;  // BusRoot was empty: the default root is used
  bool bQioTool = false;
  std::string strQioRoot;
  std::string strQioBusRoot;

  bool Found() const { return bKbrTool || bQioTool; }
  // The firmware roots that receive copies, the KBR tool's first.
  std::vector<std::string> Roots() const;
};

// The common application data folder with ":\\" made ":\".
std::string GetCommonAppDataFolder();

// Reads HKCU\Software\ZELK Software\ZELK-KBR-Update\Common (AppPath, then
// BusRoot only when AppPath is set) and ...\ZELK-QIO-Update\General (ROOT).
// A missing key is created empty, as the registry reader does, unless access
// is RegAccess::OpenOnly (a dry run leaves the registry as it was).
UpdateTools DiscoverUpdateTools(const std::string& strCommonAppData,
                                RegAccess access = RegAccess::CreateMissing);
