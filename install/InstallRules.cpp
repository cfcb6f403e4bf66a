/*
 * Turns a description's file values into copy plans. Both planners normalise the value, run the
 * path, coupler-type and source checks in turn, and list one destination per root only when all of
 * them pass. The first failing check becomes the plan's refusal, and a refused plan carries no
 * destinations. CheckDestination separately limits each destination's length, counting the
 * temporary name written beside it.
 */
#include "install/InstallRules.h"

#include "install/TemporaryFiles.h"
#include "kit/mbstring.h"
#include "platform/codepage.h"
#include "platform/file_ops.h"
#include "platform/files.h"

#include <algorithm>

namespace {

bool IsSeparator(char ch) { return ch == '\\' || ch == '/'; }

// The platform drops trailing dots and blanks of a name: "..." names the folder.
bool IsOnlyDotsAndBlanks(const std::string& name) {
  return name.find_first_not_of(". ") == std::string::npos;
}

InstallRefusal CheckRelativePath(const std::string& relPath) {
  const std::vector<std::string> parts = PathComponents(relPath);
  for (const std::string& part : parts) {
    // A component such as "..", ".. " or "..." counts as climbing; "." and components of blanks
    // alone pass this check.
    if (!part.empty() && IsOnlyDotsAndBlanks(part) && part.find("..") != std::string::npos)
      return InstallRefusal::ParentFolder;
  }
  if (MbFindFirst(relPath, ':') != std::string::npos) return InstallRefusal::DriveOrColon;
  if (relPath.size() >= 2 && IsSeparator(relPath[0]) && IsSeparator(relPath[1])) {
    // "\\server\share\..." is a network path; anything else with two
    // separators in front is what replacing ".\" made of ".\.." or ".\.\".
    const bool serverAndShare =
        parts.size() >= 4 && !IsOnlyDotsAndBlanks(parts[2]) && !IsOnlyDotsAndBlanks(parts[3]);
    return serverAndShare ? InstallRefusal::NetworkPath : InstallRefusal::TwoSeparators;
  }
  // parts is never empty. An empty path, or one ending in a separator, has an empty last name, and
  // that counts as only dots and blanks.
  if (IsOnlyDotsAndBlanks(parts.back())) return InstallRefusal::NotAFileName;
  // Every component is checked, so a folder named "nul" is refused as well as a file.
  for (const std::string& part : parts) {
    if (IsDeviceName(part)) return InstallRefusal::DeviceName;
  }
  return InstallRefusal::None;
}

InstallRefusal CheckCouplerType(const std::string& couplerType) {
  // "." and ".." climb; any other name of dots alone loses them on the platform.
  if (!couplerType.empty() && IsOnlyDotsAndBlanks(couplerType))
    return InstallRefusal::BadCouplerType;
  for (char ch : {'\\', '/', ':'}) {
    if (MbFindFirst(couplerType, ch) != std::string::npos) return InstallRefusal::BadCouplerType;
  }
  if (IsDeviceName(couplerType)) return InstallRefusal::DeviceName;
  return InstallRefusal::None;
}

InstallRefusal CheckSource(const std::string& source) {
  if (!PathExists(source)) return InstallRefusal::SourceMissing;
  if (PathIsDirectory(source)) return InstallRefusal::SourceIsFolder;
  return InstallRefusal::None;
}

}  // namespace

bool IsDeviceName(const std::string& fileName) {
  // The device name is the part before the first dot with trailing blanks removed: "com1 .txt"
  // gives "COM1".
  std::string base = fileName.substr(0, fileName.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  base = AsciiUpper(base);
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CONIN$" ||
      base == "CONOUT$")
    return true;
  // Only COM or LPT followed by exactly one character can match, so "COM10" is a plain file name.
  if (base.size() != 4 || (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0))
    return false;
  const auto digit = static_cast<unsigned char>(base[3]);
  // ¹ ² ³ in the ANSI code page.
  return (digit >= '0' && digit <= '9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
}

std::vector<std::string> PathComponents(const std::string& path) {
  std::vector<std::string> parts(1);
  for (std::string::size_type i = 0; i < path.size(); ++i) {
    if (IsSeparator(path[i])) {
      parts.emplace_back();
      continue;
    }
    parts.back().push_back(path[i]);
    // A lead byte takes the next byte with it unchecked, so a trail byte equal to a separator
    // stays inside the name; a lead byte at the very end stands alone.
    if (IsAnsiLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size())
      parts.back().push_back(path[++i]);
  }
  return parts;
}

std::string DescribeRefusal(InstallRefusal refusal) {
  switch (refusal) {
    case InstallRefusal::None:
      return "";
    case InstallRefusal::SourceMissing:
      return "not in the package folder";
    case InstallRefusal::ParentFolder:
      return "the path climbs out of the firmware root (..)";
    case InstallRefusal::DriveOrColon:
      return "the path names a drive or holds a colon";
    case InstallRefusal::NetworkPath:
      return "the path is a network (UNC) path";
    case InstallRefusal::NotAFileName:
      return "the path does not end in a file name";
    case InstallRefusal::BadCouplerType:
      return "the coupler type is not a plain folder name";
    case InstallRefusal::SourceIsFolder:
      return "the package holds a folder of that name, not a file";
    case InstallRefusal::TwoSeparators:
      return "the path starts with two separators once each '.\\' in it is replaced by '\\' "
             "(as '.\\..\\' and '.\\.\\' are)";
    case InstallRefusal::DeviceName:
      return "the path names a device of the system (such as CON, NUL or COM1), not a file";
    case InstallRefusal::PathTooLong:
      return "the path is too long for the system, with the temporary file written beside "
             "it (at most " +
             std::to_string(kMaxPathLength - 1) +
             " characters): " + SystemErrorText(file_error::kFilenameTooLong);
  }
  return "";
}

InstallRefusal CheckDestination(const std::string& destination) {
  const std::string::size_type slash = MbFindLast(destination, '\\');
  const std::size_t folderLength = slash == std::string::npos ? 0 : slash + 1;
  // The temporary file sits in the destination's folder, so its path is the folder part, backslash
  // included, plus kTemporaryNameLength. A path without a backslash counts a folder part of 0. The
  // comparison is >= because kMaxPathLength counts the terminating zero, so 259 characters is the
  // longest path accepted.
  const std::size_t longest = std::max(destination.size(), folderLength + kTemporaryNameLength);
  return longest >= kMaxPathLength ? InstallRefusal::PathTooLong : InstallRefusal::None;
}

InstallRefusal CheckPathBelowRoot(const std::string& relPath) { return CheckRelativePath(relPath); }

std::string JoinUnderRoot(const std::string& root, const std::string& relPath) {
  // A value that starts with a backslash, as ".\fw.bin" does once it becomes "\fw.bin", joins
  // without a doubled separator.
  if (!relPath.empty() && relPath[0] == '\\') return root + relPath;
  return root + "\\" + relPath;
}

std::optional<FileCopyPlan> PlanInstallFile(const std::string& packageDir, std::string relPath,
                                            const std::vector<std::string>& roots) {
  if (relPath.empty()) return std::nullopt;
  FileCopyPlan plan;
  // ".\..\x" becomes "\..\x" here, and the path check then refuses it for climbing.
  ReplaceAll(relPath, ".\\", "\\");
  plan.rowName = FileNameOf(relPath);
  // The source is looked up by its file name alone in the package folder, while each destination
  // keeps the whole relative path.
  plan.source = JoinUnderRoot(packageDir, plan.rowName);
  plan.refusal = CheckRelativePath(relPath);
  if (plan.refusal == InstallRefusal::None) plan.refusal = CheckSource(plan.source);
  if (plan.refusal != InstallRefusal::None) return plan;
  for (const std::string& root : roots) plan.destinations.push_back(JoinUnderRoot(root, relPath));
  return plan;
}

std::optional<FileCopyPlan> PlanInstallBifFile(const std::string& packageDir,
                                               const std::string& bifFile,
                                               const std::string& couplerType,
                                               const std::vector<std::string>& roots) {
  if (bifFile.empty()) return std::nullopt;
  FileCopyPlan plan;
  plan.rowName = FileNameOf(bifFile);
  std::string sourceName = plan.rowName;
  ReplaceAll(sourceName, ".\\", "\\");
  plan.source = JoinUnderRoot(packageDir, sourceName);
  // Only the description's file name is checked and used, so any folders in bifFile never reach a
  // destination, which always lies under bus\<type>\info of its root.
  plan.refusal = CheckRelativePath(plan.rowName);
  if (plan.refusal == InstallRefusal::None) plan.refusal = CheckCouplerType(couplerType);
  if (plan.refusal == InstallRefusal::None) plan.refusal = CheckSource(plan.source);
  if (plan.refusal != InstallRefusal::None) return plan;
  for (const std::string& root : roots) {
    plan.destinations.push_back(FormatText("%s\\bus\\%s\\info\\%s", root.c_str(),
                                           couplerType.c_str(), plan.rowName.c_str()));
  }
  return plan;
}
