// SHGetSpecialFolderPathA on the portable backend: fixed folders, which a
// test may change (headless::SetSpecialFolder).
#include "platform/files.h"

#include "platform/posix/headless_state.h"

std::string GetSpecialFolderPath(int csidl) {
  const auto& folders = headless_state::GetSettings().specialFolders;
  const auto found = folders.find(csidl);
  return found == folders.end() ? std::string() : found->second;
}
