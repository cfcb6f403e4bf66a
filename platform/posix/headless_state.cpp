/*
 * Keeps the headless logs and settings as function-local statics that are created on first use and
 * shared by every caller. Settings start with the default special folders already filled in.
 */
#include "platform/posix/headless_state.h"

#include "platform/files.h"

namespace headless_state {

Logs& GetLogs() {
  static Logs logs;
  return logs;
}

std::map<int, std::string> DefaultSpecialFolders() {
  return {{kCsidlCommonAppData, "C:\\ProgramData"}};
}

Settings& GetSettings() {
  static Settings settings = [] {
    Settings fresh;
    fresh.specialFolders = DefaultSpecialFolders();
    return fresh;
  }();
  return settings;
}

void Note(std::string line) { GetLogs().journal.push_back(std::move(line)); }

}  // namespace headless_state
