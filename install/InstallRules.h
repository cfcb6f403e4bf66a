// Where each file of a description is copied from and to, and which values are
// refused because they would reach outside a firmware root or copy something
// other than one regular file. Pure: touches the file system only to look.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The system's limit on a path, with its terminating zero (MAX_PATH).
constexpr std::size_t kMaxPathLength = 260;

enum class InstallRefusal {
  None,
  SourceMissing,   // not in the package folder: skipped without a word
  ParentFolder,    // a ".." component
  DriveOrColon,    // a drive or any other colon
  NetworkPath,     // a UNC prefix
  NotAFileName,    // the file name is empty, "." or ".." (or only dots)
  BadCouplerType,  // ".", ".." or a separator in the coupler type
  SourceIsFolder,  // the package holds a folder of that name
  TwoSeparators,   // two separators in front that name no server and share
  DeviceName,      // a component is a device name (CON, NUL, COM1, ...)
  PathTooLong,     // the destination, or the temporary file beside it, is too long
};

// A short English reason, for logs and reports.
std::string DescribeRefusal(InstallRefusal refusal);

struct FileCopyPlan {
  std::string rowName;  // the name whose list row shows the outcome
  std::string source;
  std::vector<std::string> destinations;  // one per firmware root, in root order
  InstallRefusal refusal = InstallRefusal::None;
};

// The plan for a path named by a description (FW, FWL, PARAM); nullopt when
// the value is empty: nothing to do.
std::optional<FileCopyPlan> PlanInstallFile(const std::string& packageDir, std::string relPath,
                                            const std::vector<std::string>& roots);

// The plan for the description file itself, into bus\<type>\info\ of each root.
std::optional<FileCopyPlan> PlanInstallBifFile(const std::string& packageDir,
                                               const std::string& bifFile,
                                               const std::string& couplerType,
                                               const std::vector<std::string>& roots);

// What a destination of an accepted plan is refused for: a path the system
// cannot take, counting the temporary file that is written beside it.
InstallRefusal CheckDestination(const std::string& destination);

// CON, PRN, AUX, NUL, COM0-9, LPT0-9 (also with a superscript 1-3), CONIN$
// and CONOUT$ name devices whatever their extension, and so do they with
// blanks before the extension: a file of that name would be the device.
bool IsDeviceName(const std::string& fileName);

// The names of a path, split at both separators (the platform's path
// functions accept both); a trail byte is never taken for one. A leading,
// trailing or doubled separator gives an empty name.
std::vector<std::string> PathComponents(const std::string& path);

// What a path below a firmware root is refused for, as a value of FW, FWL or
// PARAM is: climbing out, a drive, a network path, a device name, no file name.
InstallRefusal CheckPathBelowRoot(const std::string& relPath);

// root + relPath with exactly one separator between them, unless the value
// already starts with one (then plain concatenation, as the format expects).
std::string JoinUnderRoot(const std::string& root, const std::string& relPath);
