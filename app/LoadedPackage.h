// A package folder read as the wizard reads it at start-up: its description
// files and every section of them, owned here.
#pragma once

#include "install/SetupPlan.h"
#include "package/BifSectionList.h"
#include "package/SectionLoader.h"

#include <string>
#include <vector>

// The files Setup installs of each description, in list order.
std::vector<DescriptionFiles> DescriptionsOf(const CBifSectionList& sections);

class CLoadedPackage {
 public:
  // Scans folder for "*.bif" and loads every description file found.
  explicit CLoadedPackage(std::string folder, SectionKeys keys = SectionKeys::All);
  ~CLoadedPackage();
  CLoadedPackage(const CLoadedPackage&) = delete;
  CLoadedPackage& operator=(const CLoadedPackage&) = delete;

  const std::string& Folder() const { return m_strFolder; }
  bool FolderExists() const { return m_bFolderExists; }
  const std::vector<std::string>& BifFiles() const { return m_astrBifFiles; }
  int SectionCount() const { return m_nSectionCount; }
  const CBifSectionList& Sections() const { return m_sections; }
  std::vector<DescriptionFiles> Descriptions() const { return DescriptionsOf(m_sections); }
  // The description files refused before any reading, in scan order.
  const DescriptionRefusals& Refused() const { return m_refused; }
  // Why a description file (of BifFiles) was refused; nullptr when it was read.
  const std::string* RefusalOf(const std::string& bifFile) const;
  // The sections of a description file (of BifFiles, not refused) that the
  // load left unread.
  const UnreadSections& Unread(const std::string& bifFile) const;

 private:
  std::string m_strFolder;
  bool m_bFolderExists = false;
  std::vector<std::string> m_astrBifFiles;
  std::vector<std::string> m_astrSectionNames;
  CBifSectionList m_sections;
  int m_nSectionCount = 0;
  DescriptionRefusals m_refused;
  UnreadByFile m_unread;
};
