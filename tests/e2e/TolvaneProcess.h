// A program started by the driver with an environment of the test's making:
// the installer under test, as a user's shell would start it.
#pragma once

#include "tests/e2e/UniqueHandle.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One variable of the child's environment: set to value, or removed when the
// value is empty (std::nullopt).
struct EnvSetting {
  std::string name;
  std::optional<std::string> value;
};

// The folder that holds the driver, and with it Tolvane.exe and the stand-in.
std::string DriverFolder();

// How the program is started beyond its environment: its arguments (each
// quoted), and a file that receives its standard output and error ("": none).
struct StartOptions {
  std::vector<std::string> args;
  std::string outputFile;
};

class TolvaneProcess {
 public:
  // Starts `exe` with the driver's own environment changed by `settings`.
  // Null on failure, with the reason in `error`.
  static std::unique_ptr<TolvaneProcess> Start(const std::string& exe,
                                               const std::vector<EnvSetting>& settings,
                                               std::string& error,
                                               const StartOptions& options = StartOptions());

  DWORD Id() const { return m_processId; }
  DWORD MainThreadId() const { return m_threadId; }
  HANDLE Handle() const { return m_process.Get(); }

  bool HasExited() const;
  // The exit code once the process has ended; STILL_ACTIVE before.
  DWORD ExitCode() const;
  bool WaitForExit(DWORD timeoutMs) const;
  // Ends the process the hard way; only for a test that has already failed.
  void Kill() const;

 private:
  TolvaneProcess(UniqueHandle process, UniqueHandle thread, DWORD processId, DWORD threadId);

  UniqueHandle m_process;
  UniqueHandle m_thread;
  DWORD m_processId;
  DWORD m_threadId;
};
