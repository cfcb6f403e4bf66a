// --inspect FOLDER: how the wizard reads a package, as one JSON document.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Scans folder as the wizard scans its package folder, loads every
// description and returns the JSON report (UTF-8): the scan, every section,
// then the Setup plan into the installed update tools' roots ("plan") and
// what the package linter found ("problems").
std::string BuildInspectReport(const std::string& folder);
// How many problems of each severity the linter found.
struct InspectCounts {
  std::size_t errors = 0;
  std::size_t warnings = 0;
};
// The same with the firmware roots given; counts receives the linter's tally.
std::string BuildInspectReport(const std::string& folder, const std::vector<std::string>& roots,
                               InspectCounts* counts = nullptr);

// Which problems fail --inspect: none, errors (--strict), or warnings too
// (--strict=warning).
enum class StrictLevel { Off, Errors, Warnings };

// Prints the report to standard output and returns 0; a folder that does not
// exist gives one line on standard error and 5. Problems at the strict level
// give 6.
int RunInspect(const std::string& folder, StrictLevel strict = StrictLevel::Off);
