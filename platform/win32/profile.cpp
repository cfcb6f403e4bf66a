/*
 * Passes the private-profile (INI file) reads straight to the ANSI Win32 functions, which read the
 * named file on each call; counts and values come back as the system gives them.
 */
#include "platform/profile.h"

#include "platform/win32/win32.h"

namespace profile {

// Fills buffer with the section names, each ended by a zero and the list by a second zero, and
// returns the characters copied.
std::uint32_t GetSectionNames(char* buffer, std::uint32_t size, const std::string& file) {
  return GetPrivateProfileSectionNamesA(buffer, size, file.c_str());
}

std::uint32_t GetString(const std::string& section, const std::string& key,
                        const std::string& defaultValue, char* buffer, std::uint32_t size,
                        const std::string& file) {
  return GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(), buffer, size,
                                  file.c_str());
}

std::uint32_t GetInt(const std::string& section, const std::string& key, int defaultValue,
                     const std::string& file) {
  return GetPrivateProfileIntA(section.c_str(), key.c_str(), defaultValue, file.c_str());
}

// The platform's functions look at the file on every call; nothing to keep.
ReadPass::ReadPass() = default;
ReadPass::~ReadPass() = default;

}  // namespace profile
