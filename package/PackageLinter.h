// What package authors get wrong, found by reading a package the way the
// installer reads it: description files refused before anything reads them,
// sections the loader never reaches (after the 256th, or beyond its list of
// names), sections without a coupler type, files named but missing (or named
// in another letter case), files nothing (or only an unread section) names,
// paths the installer refuses, values cut at 255 characters, lists with a
// gap, section names that the reader splits or that two descriptions share.
#pragma once

#include <string>
#include <vector>

struct PackageProblem {
  std::string file;     // the description file, or the package file concerned
  std::string section;  // "" when the problem is not of one section
  std::string key;      // "" when it is not of one key
  std::string message;
};

// Lints the package in packageDir, in scan order: the description files'
// section names, then each section's keys, then the package's files.
std::vector<PackageProblem> LintPackage(const std::string& packageDir);
