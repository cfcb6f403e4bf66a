// The firmware roots an install or a plan goes into, and where each came
// from, for the log: the folders given on the command line, or else those
// of the installed update tools.
#pragma once

#include "app/ToolDiscovery.h"

#include <string>
#include <vector>

struct FirmwareRoot {
  std::string path;
  std::string origin;  // "command line (/ROOT)", "ZELK-KBR-Update: BusRoot in HKCU\..."
};

// The update tools' roots, the KBR tool's first.
std::vector<FirmwareRoot> RootsOf(const UpdateTools& tools);
// The folders given with /ROOT, in the order given, each once (a trailing
// separator dropped).
std::vector<FirmwareRoot> GivenRoots(const std::vector<std::string>& paths);

std::vector<std::string> PathsOf(const std::vector<FirmwareRoot>& roots);
