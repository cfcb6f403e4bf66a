// What the headless backend records of the program's outside effects, and
// the settings tests give it. One place, so that headless::Reset can put it
// all back.
#pragma once

#include "platform/headless.h"

#include <map>
#include <string>
#include <vector>

namespace headless_state {

struct Logs {
  std::vector<headless::MessageBoxRecord> messageBoxes;
  std::vector<headless::ShellOpenRecord> shellOpens;
  std::vector<headless::ShellCopyRecord> shellCopies;
  std::vector<unsigned> sleeps;
  std::vector<std::string> journal;
  std::vector<int> unwaitedPids;  // started processes nobody waited for yet
  int waitCursorShows = 0;
  int waitCursorHides = 0;
};

struct Settings {
  int displayDpi = 96;
  double sleepScale = 1.0;
  bool launchProcesses = false;
  headless::ModalDriver modalDriver;
  std::map<int, std::string> specialFolders;
};

Logs& GetLogs();
Settings& GetSettings();

// Adds a line to the journal.
void Note(std::string line);

// The special folders a fresh machine has.
std::map<int, std::string> DefaultSpecialFolders();

}  // namespace headless_state
