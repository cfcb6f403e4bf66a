// Where the program's paths meet the host's file system: the program names
// files the platform's way ('\' separators, perhaps a drive "X:"); the host
// knows only '/' and one tree.
#pragma once

#include <cctype>
#include <string>

// "C:\Temp\FWSetup" becomes "/Temp/FWSetup"; "rel\a.bif" becomes "rel/a.bif".
inline std::string ToPosixPath(const std::string& path) {
  std::string::size_type start = 0;
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
    start = 2;
  std::string result = path.substr(start);
  for (char& ch : result) {
    if (ch == '\\') ch = '/';
  }
  return result;
}
