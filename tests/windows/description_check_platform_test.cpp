// The description check measures section names as the platform's own
// section-name function hands them back (listing names is safe; reading a
// key of a section of 32,767 characters or more is what crashes). Every form
// of the name cases, and every file of the profile corpus.
#include "package/DescriptionCheck.h"
#include "tests/support/ProfileCorpus.h"
#include "tests/support/SectionNameCases.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include "platform/win32/win32.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The longest name in the platform's list of every section of the file, in
// bytes of the ANSI code page.
std::size_t LongestListedName(const std::string& path, std::size_t fileSize) {
  std::vector<char> buffer(fileSize * 2 + 65536);
  const DWORD length = GetPrivateProfileSectionNamesA(
      buffer.data(), static_cast<DWORD>(buffer.size()), path.c_str());
  std::size_t longest = 0;
  for (DWORD start = 0; start < length;) {
    const std::size_t name = std::strlen(buffer.data() + start);
    if (name > longest) longest = name;
    start += static_cast<DWORD>(name) + 1;
  }
  return longest;
}

TEST(DescriptionCheckOnThePlatform, SectionNamesAreMeasuredAsThePlatformListsThem) {
  TempFolder folder;
  for (const SectionNameCase& c : SectionNameCases()) {
    SCOPED_TRACE(c.name);
    folder.WriteFile("case.bif", c.bytes);
    const std::size_t listed = LongestListedName(folder.WinPath("case.bif"), c.bytes.size());
    EXPECT_EQ(c.longest, listed);
    EXPECT_EQ(listed, LongestSectionName(c.bytes));
  }
  for (const ProfileCorpusFile& file : MakeProfileCorpus()) {
    SCOPED_TRACE(file.name);
    folder.WriteFile(file.name, file.bytes);
    EXPECT_EQ(LongestListedName(folder.WinPath(file.name), file.bytes.size()),
              LongestSectionName(file.bytes));
  }
}

}  // namespace
