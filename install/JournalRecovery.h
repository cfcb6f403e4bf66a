// What the next install does first about an install that was killed
// half-way: the journals it left in the firmware roots tell which run it was
// and what it changed. A run with a commit record in any of its journals had
// finished every copy and is completed; any other is undone. Each root is
// then as that run would have left it whole, or as it was before it.
#pragma once

#include "install/JournalReplay.h"

#include <string>
#include <vector>

// Recovers every root's journal; the lines say what was done, for the log
// (none when no root held a journal).
std::vector<ReplayLine> RecoverInterruptedRuns(const std::vector<std::string>& roots);
