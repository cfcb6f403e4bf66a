/*
 * Turns the installed update tools, or the folders given with /ROOT, into FirmwareRoot records
 * whose origin text says where each path came from; PathsOf then drops the origins for code that
 * needs only the paths.
 */
#include "app/FirmwareRoots.h"

#include "kit/mbstring.h"

namespace {

// Strips every trailing separator past the third character: "D:\Fw\\" becomes "D:\Fw".
std::string WithoutTrailingSeparator(std::string path) {
  // "C:\" and "\" keep theirs: they name a drive's or the tree's root.
  while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

bool SameFolder(const std::string& a, const std::string& b) {
  // Strings of different lengths never match; equal ones are compared a character at a time
  // through FoldPathChar.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldPathChar(a[i]) != FoldPathChar(b[i])) return false;
  }
  return true;
}

}  // namespace

std::vector<FirmwareRoot> RootsOf(const UpdateTools& tools) {
  std::vector<FirmwareRoot> roots;
  // Each tool adds a root only when it is installed; with neither, the list is empty.
  if (tools.bKbrTool)
    roots.push_back(
        {tools.strKbrBusRoot, tools.bKbrDefaultBusRoot
                                  ? "ZELK-KBR-Update, the default root (its BusRoot is empty)"
                                  : "ZELK-KBR-Update, BusRoot in HKCU\\Software\\ZELK "
                                    "Software\\ZELK-KBR-Update\\Common"});
  if (tools.bQioTool)
    roots.push_back({tools.strQioBusRoot,
                     "ZELK-QIO-Update, ROOT in HKCU\\Software\\ZELK "
                     "Software\\ZELK-QIO-Update\\General"});
  return roots;
}

std::vector<FirmwareRoot> GivenRoots(const std::vector<std::string>& paths) {
  std::vector<FirmwareRoot> roots;
  for (const std::string& given : paths) {
    const std::string path = WithoutTrailingSeparator(given);
    bool known = false;
    // The first spelling given is kept: after trimming, "D:\Fw\" then "D:\Fw" give one root.
    for (const FirmwareRoot& root : roots) known = known || SameFolder(root.path, path);
    // One folder given twice would receive every copy twice.
    if (!known) roots.push_back({path, "command line (/ROOT)"});
  }
  return roots;
}

std::vector<std::string> PathsOf(const std::vector<FirmwareRoot>& roots) {
  std::vector<std::string> paths;
  for (const FirmwareRoot& root : roots) paths.push_back(root.path);
  return paths;
}
