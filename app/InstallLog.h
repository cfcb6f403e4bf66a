// The unattended install's report: every line goes to the console and to the
// log file, which is opened before anything else happens. In the file each
// line carries its time stamp, as text or as one JSON object a line.
#pragma once

#include "platform/file_io.h"

#include <ctime>
#include <string>
#include <vector>

// "<folder>\Tolvane-YYYYMMDD-HHMMSS.log" for the local time given.
std::string DefaultLogPath(const std::string& tempFolder, std::time_t when);

enum class LogFormat {
  Text,       // "2026-12-15T13:05:09.042+01:00 <text>"
  JsonLines,  // {"time":"2026-12-15T13:05:09.042+01:00","message":"<text>"}
};

class CInstallLog {
 public:
  // Creates (or empties) the log file; false when it cannot (OpenError says
  // why). append keeps what the file holds and writes after it.
  bool Open(const std::string& path, LogFormat format = LogFormat::Text, bool append = false);
  const std::string& Path() const { return m_strPath; }
  int OpenError() const { return m_file.OpenError(); }

  // One line on standard output (as it is) and in the file.
  void Line(const std::string& text);
  // True while every line has reached the file.
  bool Complete() const { return m_bComplete; }

  // From now on lines wait, each with the time it was logged, until Release
  // writes firstLine ahead of them: a line that belongs at the top can be
  // known after lines that follow it.
  void Hold();
  void Release(const std::string& firstLine);
  bool Holding() const { return m_bHolding; }

 private:
  struct HeldLine {
    std::string time;
    std::string text;
  };
  void Write(const std::string& time, const std::string& text);

  std::vector<HeldLine> m_held;
  bool m_bHolding = false;
  CFileWriter m_file;
  std::string m_strPath;
  LogFormat m_format = LogFormat::Text;
  bool m_bComplete = true;
};
