// Reads string settings that the maker's programs keep in the registry below
// Software\<company>\<application>\<section>. Reads only; a missing key is
// created (empty) when it is opened, as the platform's create-or-open does.
#pragma once

#include "platform/registry.h"

#include <string>

class CRegistrySettings {
 public:
  CRegistrySettings(RegRoot hRootKey, const char* pszCompany, const char* pszAppName);

  // The value's text, or strDefault when it cannot be read as a string.
  std::string ReadString(const char* pszSection, const char* pszValueName,
                         const char* pszDefault) const;

 private:
  RegRoot m_hRootKey;
  std::string m_strCompanyKey;
  std::string m_strAppName;
};
