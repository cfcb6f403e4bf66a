// The package folder's wildcard searches, shared by the wizard and the
// command line.
#pragma once

#include <string>
#include <vector>

// "%s\FWSetup" of the temporary folder.
std::string GetPackageFolder();

// Appends the full path of every file (not folder) matching pattern; returns
// how many it appended.
int FindFilePaths(const std::string& pattern, std::vector<std::string>& paths);

// Appends the bare name of every file (not folder) matching pattern; returns
// how many it appended.
int FindFileNames(const std::string& pattern, std::vector<std::string>& names);

// The three kinds of package file shown in the list, in scan order.
extern const char* const kPackageFilePatterns[3];  // "%s\*.hex", "%s\*.bif", "%s\*.bpf"
