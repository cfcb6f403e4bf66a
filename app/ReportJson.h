// What the command line's JSON documents share: the version of their layout
// (described by the schema files in docs/schema/), texts in the ANSI code
// page written as UTF-8, and paths of the package's files relative to the
// package folder.
#pragma once

#include "app/Json.h"

#include <string>
#include <vector>

// The layout of every JSON document the command line prints. Raise it when a
// key changes its meaning or type or goes away (added keys keep it).
constexpr int kReportSchemaVersion = 1;

// A text of the program (ANSI code page) as a JSON member.
void WriteText(JsonWriter& json, const char* key, const std::string& ansi);
void WriteTexts(JsonWriter& json, const char* key, const std::vector<std::string>& ansi);

// The package folder made absolute, and the package's paths relative to it
// ('\' separators, as the program names paths), so that two machines, or the
// two builds, report the same names for the same package.
class CPackagePaths {
 public:
  explicit CPackagePaths(std::string folder);
  const std::string& Folder() const { return m_strFullFolder; }
  // path without the package folder and the separator after it; a path
  // outside the folder stays as it is.
  std::string Relative(const std::string& path) const;

 private:
  std::string m_strGivenFolder;
  std::string m_strFullFolder;
};

// "schemaVersion" and "packageDir": the first members of every document.
void WriteReportHeader(JsonWriter& json, const CPackagePaths& paths);
