// A folder of its own for one test, removed with everything in it afterwards.
// Paths are given in the program's own form (backslashes) as the code under
// test expects them, and in the host's form for setting files up.
#pragma once

#include <string>

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder as the program names it ('\' separators).
  std::string WinPath() const;
  std::string WinPath(const std::string& relative) const;
  // The folder as the host's file functions name it.
  const std::string& HostPath() const { return m_hostPath; }
  std::string HostPath(const std::string& relative) const;

  // relative uses '/' or '\'; missing folders are made.
  void WriteFile(const std::string& relative, const std::string& content) const;
  void MakeFolder(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  std::string ReadFile(const std::string& relative) const;

 private:
  std::string m_hostPath;
};
