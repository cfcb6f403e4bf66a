// The time stamp that begins each line of the unattended log:
// "2026-12-15T13:05:09.042+01:00".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

constexpr std::size_t kLogStampLength = 29;

// True when text begins with a time stamp of that shape.
inline bool BeginsWithLogStamp(const std::string& text) {
  const char* const shape = "dddd-dd-ddTdd:dd:dd.ddd+dd:dd";
  if (text.size() < kLogStampLength) return false;
  for (std::size_t i = 0; i < kLogStampLength; ++i) {
    const char ch = text[i];
    const bool digit = ch >= '0' && ch <= '9';
    if (shape[i] == 'd' ? !digit : shape[i] == '+' ? ch != '+' && ch != '-' : ch != shape[i])
      return false;
  }
  return true;
}

// The line without its time stamp and the blank after it; "" when it has none.
inline std::string WithoutLogStamp(const std::string& line) {
  if (!BeginsWithLogStamp(line) || line.size() <= kLogStampLength || line[kLogStampLength] != ' ')
    return "";
  return line.substr(kLogStampLength + 1);
}

// The lines of a log (CR LF between them), each without its time stamp; the
// lines that had none are added to unstamped as they stand.
inline std::vector<std::string> LogLinesWithoutStamps(const std::string& text,
                                                      std::vector<std::string>& unstamped) {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  while (start < text.size()) {
    std::string::size_type end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (!BeginsWithLogStamp(line)) unstamped.push_back(line);
    lines.push_back(WithoutLogStamp(line));
    start = end + 2;
  }
  return lines;
}
