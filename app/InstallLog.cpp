#include "app/InstallLog.h"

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

bool CInstallLog::Open(const std::string& path) {
  m_strPath = path;
  return m_file.Open(path);
}

void CInstallLog::Line(const std::string& text) {
  WriteStdout(text + "\n");
  if (!m_file.Write(text + "\r\n")) m_bComplete = false;
}
