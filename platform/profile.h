// The three profile-file functions the description reader relies on, with the
// platform's arguments and results. The win32 backend calls the platform's
// GetPrivateProfile*A functions; the portable backend has its own reader that
// gives the same answers, parsing each file once.
#pragma once

#include <cstdint>
#include <string>

namespace profile {

// GetPrivateProfileSectionNamesA(buffer, size, file).
std::uint32_t GetSectionNames(char* buffer, std::uint32_t size, const std::string& file);

// GetPrivateProfileStringA(section, key, defaultValue, buffer, size, file).
std::uint32_t GetString(const std::string& section, const std::string& key,
                        const std::string& defaultValue, char* buffer, std::uint32_t size,
                        const std::string& file);

// GetPrivateProfileIntA(section, key, defaultValue, file).
std::uint32_t GetInt(const std::string& section, const std::string& key, int defaultValue,
                     const std::string& file);

}  // namespace profile
