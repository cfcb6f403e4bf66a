/*
 * Reads string values from the registry key of one company and application, returning a default
 * whenever the key or value is missing, does not fit the buffer, or is not a properly terminated
 * string type. The constructor fixes the key path prefix and the access mode once. ReadString
 * builds the full section path on each call.
 */
#include "app/RegistrySettings.h"

#include "kit/mbstring.h"
#include "platform/app.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kValueBufferSize = 256;

// The platform's verdict on what the query placed in the buffer: string types
// must end in their terminator(s); every other type is not a string.
long JudgeQueriedData(RegType type, const std::vector<std::uint8_t>& buffer, std::uint32_t size) {
  // Callers keep size at least 1 (ReadString handles 0 before calling), so last never indexes
  // before the start of the buffer.
  const auto last = [&](std::uint32_t fromEnd) { return buffer[size - 1 - fromEnd]; };
  switch (type) {
    case RegType::Sz:
    case RegType::ExpandSz:
      return last(0) == 0 ? kErrorSuccess : kErrorInvalidData;
    case RegType::MultiSz:
      if (last(0) != 0) return kErrorInvalidData;
      // A multi-string must end in two terminators, as in "a\0b\0\0". A one-byte value holding
      // only a terminator is also accepted.
      return size > 1 && last(1) != 0 ? kErrorInvalidData : kErrorSuccess;
    default:
      return kErrorInvalidData;
  }
}

}  // namespace

CRegistrySettings::CRegistrySettings(RegRoot hRootKey, const char* pszCompany,
                                     const char* pszAppName, RegAccess access)
    : m_hRootKey(hRootKey), m_access(access) {
  // Without a company name, the application key sits directly under Software.
  if (pszCompany == nullptr || *pszCompany == '\0')
    m_strCompanyKey = "Software";
  else
    m_strCompanyKey = FormatText("Software\\%s", pszCompany);
  if (pszAppName != nullptr && *pszAppName != '\0')
    m_strAppName = pszAppName;
  else if (const CWinApp* app = AfxGetApp())
    m_strAppName = app->GetAppName();
}

std::string CRegistrySettings::ReadString(const char* pszSection, const char* pszValueName,
                                          const char* pszDefault) const {
  std::string result = pszDefault != nullptr ? pszDefault : "";
  const std::string keyPath =
      FormatText("%s\\%s\\%s", m_strCompanyKey.c_str(), m_strAppName.c_str(), pszSection);
  RegKey key;
  // CreateMissing makes the key if it is absent; otherwise a missing key fails the open and the
  // default is returned.
  const long opened = m_access == RegAccess::CreateMissing ? key.CreateForRead(m_hRootKey, keyPath)
                                                           : key.OpenForRead(m_hRootKey, keyPath);
  if (opened != kErrorSuccess) return result;

  std::vector<std::uint8_t> buffer(kValueBufferSize, 0);
  std::uint32_t size = kValueBufferSize;
  RegType type = RegType::None;
  long status =
      key.QueryValue(pszValueName != nullptr ? pszValueName : "", type, buffer.data(), size);
  // Only data that the query placed in the buffer is judged.
  const bool placed = status == kErrorSuccess && size <= kValueBufferSize;
  // A zero-length value read successfully yields an empty string, replacing the default.
  if (size == 0) {
    buffer[0] = 0;
  } else if (placed) {
    status = JudgeQueriedData(type, buffer, size);
    // Invalid data leaves status failed, so the default is returned.
    if (status != kErrorSuccess) buffer[0] = 0;
  }
  if (status == kErrorSuccess) {
    const char* text = reinterpret_cast<const char*>(buffer.data());
    // strnlen bounds the length by the buffer size, so a value without a terminator cannot be read
    // past the buffer's end.
    result.assign(text, strnlen(text, kValueBufferSize));
  }
  return result;
}
