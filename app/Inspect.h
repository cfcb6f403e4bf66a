// --inspect FOLDER: how the wizard reads a package, as one JSON document.
#pragma once

#include <string>

// Scans folder as the wizard scans its package folder, loads every
// description and returns the JSON report (UTF-8).
std::string BuildInspectReport(const std::string& folder);

// Prints the report to standard output and returns 0; a folder that does not
// exist gives one line on standard error and 2.
int RunInspect(const std::string& folder);
