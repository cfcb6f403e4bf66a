#include "app/ReportJson.h"

#include "kit/mbstring.h"
#include "package/ProfileValues.h"
#include "platform/codepage.h"
#include "platform/files.h"

namespace {

bool IsSeparator(char ch) { return ch == '\\' || ch == '/'; }

// The text after folder and its separators when path begins with folder
// (file names of the platform match without regard to ASCII letter case).
bool StripFolder(const std::string& path, const std::string& folder, std::string& rest) {
  std::string::size_type length = folder.size();
  while (length > 0 && IsSeparator(folder[length - 1])) --length;
  if (length == 0 || path.size() <= length || !IsSeparator(path[length])) return false;
  if (AsciiUpper(path.substr(0, length)) != AsciiUpper(folder.substr(0, length))) return false;
  std::string::size_type start = length;
  while (start < path.size() && IsSeparator(path[start])) ++start;
  rest = path.substr(start);
  return true;
}

}  // namespace

void WriteText(JsonWriter& json, const char* key, const std::string& ansi) {
  json.Key(key).String(AnsiToUtf8(ansi));
}

void WriteTexts(JsonWriter& json, const char* key, const std::vector<std::string>& ansi) {
  json.Key(key).BeginArray();
  for (const std::string& text : ansi) json.String(AnsiToUtf8(text));
  json.EndArray();
}

CPackagePaths::CPackagePaths(std::string folder)
    : m_strGivenFolder(std::move(folder)), m_strFullFolder(GetFullPath(m_strGivenFolder)) {
  // "C:\Temp\FWSetup\" names the same folder as "C:\Temp\FWSetup"; a root keeps its "\".
  while (m_strFullFolder.size() > 1 && IsSeparator(m_strFullFolder.back()) &&
         m_strFullFolder[m_strFullFolder.size() - 2] != ':')
    m_strFullFolder.pop_back();
}

std::string CPackagePaths::Relative(const std::string& path) const {
  std::string rest;
  // The scan names files under the full folder, Setup's steps under the
  // folder as it was given.
  if (StripFolder(path, m_strFullFolder, rest) || StripFolder(path, m_strGivenFolder, rest)) {
    for (char& ch : rest)
      if (ch == '/') ch = '\\';
    return rest;
  }
  return path;
}

void WriteReportHeader(JsonWriter& json, const CPackagePaths& paths) {
  json.Key("schemaVersion").Unsigned(kReportSchemaVersion);
  WriteText(json, "packageDir", paths.Folder());
}
