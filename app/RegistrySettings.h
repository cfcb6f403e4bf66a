// Reads string settings that the maker's programs keep in the registry below
// Software\<company>\<application>\<section>. Reads only; a missing key is
// created (empty) when it is opened, as the platform's create-or-open does,
// unless the reader only looks (a dry run must leave no trace).
#pragma once

#include "platform/registry.h"

#include <string>

// Whether opening a section's key may create it.
enum class RegAccess { CreateMissing, OpenOnly };

class CRegistrySettings {
 public:
  CRegistrySettings(RegRoot hRootKey, const char* pszCompany, const char* pszAppName,
                    RegAccess access = RegAccess::CreateMissing);

  // The value's text, or strDefault when it cannot be read as a string.
  std::string ReadString(const char* pszSection, const char* pszValueName,
                         const char* pszDefault) const;

 private:
  RegRoot m_hRootKey;
  RegAccess m_access;
  std::string m_strCompanyKey;
  std::string m_strAppName;
};
