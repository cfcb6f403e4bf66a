// The unattended install's report: every line goes to the console and to the
// log file, which is opened before anything else happens.
#pragma once

#include "platform/file_io.h"

#include <ctime>
#include <string>

// "<folder>\Tolvane-YYYYMMDD-HHMMSS.log" for the local time given.
std::string DefaultLogPath(const std::string& tempFolder, std::time_t when);

class CInstallLog {
 public:
  // Creates (or empties) the log file; false when it cannot.
  bool Open(const std::string& path);
  const std::string& Path() const { return m_strPath; }

  // One line on standard output and in the file.
  void Line(const std::string& text);
  // True while every line has reached the file.
  bool Complete() const { return m_bComplete; }

 private:
  CFileWriter m_file;
  std::string m_strPath;
  bool m_bComplete = true;
};
