/*
 * Names the default log file and writes the install's log lines to standard output and the file,
 * holding them back on request so that a line known later can be written first.
 */
#include "app/InstallLog.h"

#include "app/Json.h"
#include "app/LogTime.h"
#include "platform/codepage.h"
#include "platform/console.h"

std::string DefaultLogPath(const std::string& tempFolder, std::time_t when) {
  std::tm local{};
  if (const std::tm* converted = std::localtime(&when)) local = *converted;
  char name[40] = {};
  std::strftime(name, sizeof(name), "Tolvane-%Y%m%d-%H%M%S.log", &local);
  // TEMP may end in a backslash ("C:\" when it is not set).
  if (!tempFolder.empty() && tempFolder.back() == '\\') return tempFolder + name;
  return tempFolder + "\\" + name;
}

bool CInstallLog::Open(const std::string& path, LogFormat format, bool append) {
  m_strPath = path;
  m_format = format;
  return m_file.Open(path, append);
}

void CInstallLog::Line(const std::string& text) {
  if (m_bHolding) {
    // A held line does not reach the console either; it keeps the time it was logged.
    m_held.push_back({LogTimestampNow(), text});
    return;
  }
  Write(LogTimestampNow(), text);
}

void CInstallLog::Hold() { m_bHolding = true; }

void CInstallLog::Release(const std::string& firstLine) {
  m_bHolding = false;
  Write(LogTimestampNow(), firstLine);
  // Held lines keep their own times, so the first line's stamp is later than those below it.
  for (const HeldLine& held : m_held) Write(held.time, held.text);
  m_held.clear();
}

void CInstallLog::Write(const std::string& time, const std::string& text) {
  WriteStdout(text + "\n");
  const std::string line =
      m_format == LogFormat::JsonLines
          ? "{\"time\":" + JsonQuote(time) + ",\"message\":" + JsonQuote(AnsiToUtf8(text)) + "}\n"
          : time + " " + text + "\r\n";
  // One failed write clears m_bComplete for the rest of the run; the console line has been written
  // all the same.
  if (!m_file.Write(line)) m_bComplete = false;
}
