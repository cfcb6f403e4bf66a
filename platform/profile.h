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

// While one lives, the portable reader looks at each file once, at its first
// read in the pass, and answers every later read of it from what it found
// then: one load of a package reads each description file as one version,
// without a look at the file on each of its thousands of calls. Passes may
// nest; they cover the whole process. The platform's own functions read the
// file on every call either way.
class ReadPass {
 public:
  ReadPass();
  ~ReadPass();
  ReadPass(const ReadPass&) = delete;
  ReadPass& operator=(const ReadPass&) = delete;
};

}  // namespace profile
