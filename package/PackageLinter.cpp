#include "package/PackageLinter.h"

#include "install/InstallRules.h"
#include "install/PackageScan.h"
#include "kit/mbstring.h"
#include "package/BifSection.h"
#include "package/DescriptionCheck.h"
#include "package/ProfileValues.h"
#include "package/SectionLoader.h"
#include "platform/profile.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace {

// The reader takes values through a 256-byte buffer; this one shows what it cuts.
constexpr std::uint32_t kWideValueBuffer = 4096;
constexpr std::size_t kReadValueLimit = 255;
constexpr std::uint32_t kSectionNamesBufferSize = 65535;
constexpr int kMaxListIndex = 255;
// How many of a file's unread sections are asked which files they name.
constexpr std::size_t kMaxUnreadSectionsLookedAt = 1000;

const char* const kTextKeys[] = {
    "HW",     "PSN",        "ORDER",    "IDENT", "DESCR",         "MARKING",       "FASTCODE",
    "FWL",    "FW_VERSION", "FW",       "PARAM", "COMM_FWL_INIT", "COMM_BOOTMODE", "COMM_FWL_USE",
    "SNFILE", "SNFNC",      "NETIDDESC"};
const char* const kListKeys[] = {"FW_%02d",     "BOOTACK_%02d", "CODEROM_%02d", "RAM_%02d",
                                 "NOVRAM_%02d", "SEEPROM_%02d", "PEEPROM_%02d", "DATAROM_%02d"};

// A section name short enough for a message.
std::string ShortName(const std::string& name) {
  constexpr std::size_t kShown = 32;
  if (name.size() <= kShown + 8) return name;
  return name.substr(0, kShown) + "... (" + std::to_string(name.size()) + " characters)";
}

// A value as the description reader keeps it, but read without its limit.
std::string ReadWholeValue(const std::string& bifFile, const std::string& section,
                           const std::string& key) {
  const auto buffer = std::make_unique<char[]>(kWideValueBuffer);
  const std::uint32_t length =
      profile::GetString(section, key, "", buffer.get(), kWideValueBuffer, bifFile);
  std::string value(buffer.get(), length < kWideValueBuffer ? length : kWideValueBuffer - 1);
  const std::string::size_type comment = MbFindFirst(value, ';');
  if (comment != std::string::npos) value.erase(comment);
  TrimTrailingBlanks(value);
  return value;
}

// Every name the section-name function lists into the loader's buffer,
// unsplit; cut is set when the buffer cut the last of them short.
std::vector<std::string> ReadRawSectionNames(const std::string& bifFile, bool& cut) {
  const auto buffer = std::make_unique<char[]>(kSectionNamesBufferSize);
  std::uint32_t length = profile::GetSectionNames(buffer.get(), kSectionNamesBufferSize, bifFile);
  if (length > kSectionNamesBufferSize) length = kSectionNamesBufferSize;
  cut = length + 2 >= kSectionNamesBufferSize;
  std::vector<std::string> names;
  std::string name;
  for (std::uint32_t i = 0; i < length; ++i) {
    if (buffer[i] != '\0') {
      name.push_back(buffer[i]);
    } else if (!name.empty()) {
      names.push_back(name);
      name.clear();
    }
  }
  if (!name.empty()) names.push_back(name);
  return names;
}

class CPackageLinter {
 public:
  explicit CPackageLinter(std::string packageDir) : m_strPackageDir(std::move(packageDir)) {}

  std::vector<PackageProblem> Run() {
    const profile::ReadPass pass;
    FindFilePaths(m_strPackageDir + "\\*.bif", m_astrBifFiles);
    FindFilePaths(m_strPackageDir + "\\*", m_astrFilePaths);
    for (const std::string& path : m_astrFilePaths) m_astrFileNames.push_back(FileNameOf(path));
    for (const std::string& bifFile : m_astrBifFiles) {
      // Nothing reads a refused file: the profile functions could crash on it.
      if (const std::optional<DescriptionRefusal> refusal = CheckDescriptionFile(bifFile)) {
        Add(bifFile, "", "",
            "the description file is refused, so nothing of it is read or installed: " +
                refusal->reason);
        m_refusedBifs.insert(AsciiUpper(FileNameOf(bifFile)));
        continue;
      }
      CheckSectionNames(bifFile);
      std::vector<std::string> sections;
      ReadSectionNames(bifFile, sections);
      if (!sections.empty()) m_describedBifs.insert(AsciiUpper(FileNameOf(bifFile)));
      for (const std::string& section : sections) CheckSection(bifFile, section);
      CheckUnreadSections(bifFile);
    }
    CheckUnnamedFiles();
    return std::move(m_problems);
  }

 private:
  void Add(const std::string& file, const std::string& section, const std::string& key,
           const std::string& message) {
    m_problems.push_back({file, section, key, message});
  }

  void Refused(const std::string& bifFile, const std::string& section, const std::string& key,
               const FileCopyPlan& plan) {
    Add(bifFile, section, key,
        std::string("the path is refused: ") + DescribeRefusal(plan.refusal));
  }

  void CheckSectionNames(const std::string& bifFile) {
    std::set<std::string> inThisFile;
    bool cut = false;
    std::vector<std::string> names = ReadRawSectionNames(bifFile, cut);
    m_sectionsOfFile.clear();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (!(cut && i + 1 == names.size())) m_sectionsOfFile.insert(AsciiUpper(names[i]));
    }
    for (const std::string& name : names) {
      if (MbFindFirst(name, '#') != std::string::npos)
        Add(bifFile, name, "", "the section name holds '#': it is read as two sections");
      const std::string key = AsciiUpper(name);
      if (!inThisFile.insert(key).second) {
        Add(bifFile, name, "", "the section appears twice in this file: only the first is read");
        continue;
      }
      const auto other = m_sectionFiles.find(key);
      if (other != m_sectionFiles.end())
        Add(bifFile, name, "", "the same section name is in " + FileNameOf(other->second));
      else
        m_sectionFiles[key] = bifFile;
    }
  }

  void CheckSection(const std::string& bifFile, const std::string& section) {
    for (const char* key : kTextKeys) CheckLength(bifFile, section, key);
    for (const char* format : kListKeys) CheckList(bifFile, section, format);

    // The paths that Setup installs, as Setup takes them.
    CBifSection read;
    read.ReadSection(bifFile, section);
    CheckInstalledFile(bifFile, section, "FW", read.GetFwFile());
    CheckInstalledFile(bifFile, section, "FWL", read.GetFwlFile());
    CheckInstalledFile(bifFile, section, "PARAM", read.GetParamFile());
    const std::optional<FileCopyPlan> plan =
        PlanInstallBifFile(m_strPackageDir, bifFile, read.GetCouplerType(), {});
    if (plan && plan->refusal == InstallRefusal::BadCouplerType)
      Refused(bifFile, section, "FW", *plan);
    // A name the reader made by splitting at '#', or the cut end of a list of
    // names, is no section of the file: reporting it once is enough.
    if (read.GetCouplerType().empty() && m_sectionsOfFile.count(AsciiUpper(section)) != 0)
      CheckMissingCouplerType(bifFile, section, read.GetFwFile());
  }

  // Setup still installs the description of a section without a coupler
  // type, into a folder without the type's name.
  void CheckMissingCouplerType(const std::string& bifFile, const std::string& section,
                               const std::string& fw) {
    const std::string where =
        ", so Setup installs the description file into bus\\\\info of each firmware root";
    if (fw.empty()) {
      Add(bifFile, section, "FW", "the section has no FW and so no coupler type" + where);
    } else {
      Add(bifFile, section, "FW",
          "FW " + fw + " has no coupler type (the folder two levels above the file is missing)" +
              where);
    }
  }

  // Sections the loader never reaches: a file with more than 256, or with
  // names that do not fit its list.
  void CheckUnreadSections(const std::string& bifFile) {
    const UnreadSections unread = FindUnreadSections(bifFile);
    if (unread.names.empty()) return;
    const std::string why =
        unread.beyondNameCount
            ? "the loader reads at most 256 sections of a file"
            : "their names do not fit into the 65535 bytes that the loader reads the names into";
    Add(bifFile, "", "",
        std::to_string(unread.names.size()) + " of the file's " + std::to_string(unread.total) +
            " sections are not read, the first being [" + ShortName(unread.names.front()) +
            "]: " + why + ", so nothing of them is installed");
    // The files they name, of the first of them: each read makes the
    // platform's functions walk every section before the one read, so all of
    // a hundred thousand would take hours.
    const std::size_t looked = std::min(unread.names.size(), kMaxUnreadSectionsLookedAt);
    for (std::size_t i = 0; i < looked; ++i) {
      for (const char* key : {"FW", "FWL", "PARAM"}) {
        std::string value = ReadWholeValue(bifFile, unread.names[i], key);
        NormalizePath(value);
        if (const std::optional<FileCopyPlan> plan = PlanInstallFile(m_strPackageDir, value, {}))
          m_filesOfUnreadSections.insert(AsciiUpper(plan->rowName));
      }
    }
    if (looked < unread.names.size()) m_bUnreadSectionsNotLookedAt = true;
  }

  void CheckLength(const std::string& bifFile, const std::string& section, const std::string& key) {
    const std::string value = ReadWholeValue(bifFile, section, key);
    if (value.size() > kReadValueLimit) {
      Add(bifFile, section, key,
          "the value has " + std::to_string(value.size()) +
              " characters: only the first 255 are read");
    }
  }

  void CheckList(const std::string& bifFile, const std::string& section, const char* format) {
    int end = -1;  // the first index the reader does not find: its list ends there
    for (int index = 0; index <= kMaxListIndex; ++index) {
      const std::string key = FormatText(format, index);
      const std::string value = ReadWholeValue(bifFile, section, key);
      if (value.empty()) {
        if (end < 0) end = index;
        continue;
      }
      if (value.size() > kReadValueLimit) CheckLength(bifFile, section, key);
      if (end >= 0) {
        Add(bifFile, section, key,
            "the list has a gap: " + FormatText(format, end) + " is missing, so " + key +
                " and everything after it are not read");
        return;
      }
    }
  }

  void CheckInstalledFile(const std::string& bifFile, const std::string& section,
                          const std::string& key, const std::string& value) {
    const std::optional<FileCopyPlan> planned = PlanInstallFile(m_strPackageDir, value, {});
    if (!planned) return;
    const FileCopyPlan& plan = *planned;
    const std::string wanted = AsciiUpper(plan.rowName);
    m_namedFiles.insert(wanted);
    if (plan.refusal != InstallRefusal::None && plan.refusal != InstallRefusal::SourceMissing) {
      Refused(bifFile, section, key, plan);
      return;
    }
    for (const std::string& name : m_astrFileNames) {
      if (name == plan.rowName) return;
    }
    for (const std::string& name : m_astrFileNames) {
      if (AsciiUpper(name) == wanted) {
        Add(bifFile, section, key,
            "names " + plan.rowName + ", but the package holds " + name + " (another letter case)");
        return;
      }
    }
    Add(bifFile, section, key, "names " + plan.rowName + ", which is not in the package folder");
  }

  void CheckUnnamedFiles() {
    for (std::size_t i = 0; i < m_astrFilePaths.size(); ++i) {
      const std::string key = AsciiUpper(m_astrFileNames[i]);
      const std::string& path = m_astrFilePaths[i];
      if (key.size() > 4 && key.compare(key.size() - 4, 4, ".BIF") == 0) {
        if (m_describedBifs.count(key) == 0 && m_refusedBifs.count(key) == 0)
          Add(path, "", "", "the description holds no section: nothing of it is installed");
        continue;
      }
      if (m_namedFiles.count(key) != 0) continue;
      if (m_filesOfUnreadSections.count(key) != 0) {
        Add(path, "", "", "only sections that are not read name this file: it is not installed");
      } else if (!m_refusedBifs.empty() || m_bUnreadSectionsNotLookedAt) {
        // A refused description, or a section not looked at, may name it.
        Add(path, "", "", "no section that is read names this file: it is not installed");
      } else {
        Add(path, "", "", "no description names this file: it is not installed");
      }
    }
  }

  std::string m_strPackageDir;
  std::vector<std::string> m_astrBifFiles;
  std::vector<std::string> m_astrFilePaths;
  std::vector<std::string> m_astrFileNames;           // the same files, names only
  std::map<std::string, std::string> m_sectionFiles;  // section name -> first file
  std::set<std::string> m_namedFiles;
  std::set<std::string> m_filesOfUnreadSections;
  std::set<std::string> m_describedBifs;
  std::set<std::string> m_refusedBifs;
  std::set<std::string> m_sectionsOfFile;  // the file being read: its whole names
  bool m_bUnreadSectionsNotLookedAt = false;
  std::vector<PackageProblem> m_problems;
};

}  // namespace

std::vector<PackageProblem> LintPackage(const std::string& packageDir) {
  return CPackageLinter(packageDir).Run();
}
