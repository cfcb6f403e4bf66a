// Time stamps of the unattended log's lines: local time with its offset from
// UTC, to the millisecond, so that a line can be set beside the system's own
// event log and beside another machine's.
#pragma once

#include <chrono>
#include <string>

// "2026-12-15T13:05:09.042+01:00".
std::string LogTimestamp(std::chrono::system_clock::time_point when);
std::string LogTimestampNow();
