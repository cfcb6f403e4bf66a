// Which update tool Finish starts, and which notes come first: the one
// precedence shared by the wizard's Finish and the unattended /LAUNCH.
#pragma once

#include "app/ToolDiscovery.h"

#include <functional>
#include <string>
#include <vector>

struct LaunchChoice {
  // The executable to start when it exists; "" when none is to be tried.
  std::string strLaunch;
  // The string ids of the notes to show first, in order (116, 117).
  std::vector<unsigned> messageIds;
};

// Walks the tools as Finish does. fileExists is asked about the KBR tool's
// executables in the order Finish asks; the caller asks it once more about
// strLaunch, after the notes, before starting it.
LaunchChoice ChooseUpdateTool(const UpdateTools& tools,
                              const std::function<bool(const std::string&)>& fileExists);
