/*
 * Reads a package folder into a CLoadedPackage. The constructor finds the folder's .bif files and
 * hands them to LoadBifSections, which fills the sections, the refusals and the unread sections
 * that the accessors return. DescriptionsOf copies each section's file names into
 * DescriptionFiles.
 */
#include "app/LoadedPackage.h"

#include "install/PackageScan.h"
#include "package/BifSection.h"
#include "package/SectionLoader.h"
#include "platform/files.h"

std::vector<DescriptionFiles> DescriptionsOf(const CBifSectionList& sections) {
  std::vector<DescriptionFiles> descriptions;
  for (const CBifSection* section : sections) {
    descriptions.push_back({section->GetBifFile(), section->GetSection(), section->GetCouplerType(),
                            section->GetFwFile(), section->GetFwlFile(), section->GetParamFile()});
  }
  return descriptions;
}

CLoadedPackage::CLoadedPackage(std::string folder, SectionKeys keys)
    : m_strFolder(std::move(folder)) {
  m_bFolderExists = PathIsDirectory(m_strFolder);
  // A missing folder leaves every list empty and the section count at 0.
  if (!m_bFolderExists) return;
  const int bifFileCount = FindFilePaths(m_strFolder + "\\*.bif", m_astrBifFiles);
  // Loading is skipped when no .bif file is found.
  if (bifFileCount > 0)
    m_nSectionCount = LoadBifSections(m_astrBifFiles, bifFileCount, m_astrSectionNames, m_sections,
                                      keys, &m_refused, &m_unread);
}

const std::string* CLoadedPackage::RefusalOf(const std::string& bifFile) const {
  for (const auto& [refusedFile, reason] : m_refused) {
    if (refusedFile == bifFile) return &reason;
  }
  return nullptr;
}

const UnreadSections& CLoadedPackage::Unread(const std::string& bifFile) const {
  // A static empty set stands in for files with nothing unread, so the returned reference outlives
  // the call.
  static const UnreadSections kNone;
  const auto found = m_unread.find(bifFile);
  return found == m_unread.end() ? kNone : found->second;
}

CLoadedPackage::~CLoadedPackage() = default;
