// The application object (CWinApp). The backend's entry point finds the one
// instance, gives it the command line and calls InitInstance; the process
// exits with ExitCode() when InitInstance returns.
#pragma once

#include <string>
#include <vector>

class CWnd;

class CWinApp {
 public:
  explicit CWinApp(const char* appName = nullptr);
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  virtual bool InitInstance();

  // Registry company key of the application (string table id).
  void SetRegistryKey(int companyStringId);
  const std::string& GetRegistryKey() const { return m_strRegistryKey; }
  // The application's name: given to the constructor, else the title (57344).
  const std::string& GetAppName() const { return m_strAppName; }

  // Command-line arguments after the program name, in the ANSI code page.
  const std::vector<std::string>& GetArgs() const { return m_args; }
  int ExitCode() const { return m_nExitCode; }
  void SetExitCode(int code) { m_nExitCode = code; }

  CWnd* m_pMainWnd = nullptr;

  // Backend entry point.
  void SetArgs(std::vector<std::string> args) { m_args = std::move(args); }
  void SetAppNameFromTitle(const std::string& title) { m_strAppName = title; }

 private:
  std::string m_strAppName;
  std::string m_strRegistryKey;
  std::vector<std::string> m_args;
  int m_nExitCode = 0;
};

CWinApp* AfxGetApp();

// Runs the application object: what the backend's entry point does.
int RunApplication(CWinApp& app, std::vector<std::string> args);
