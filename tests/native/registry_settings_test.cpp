// The registry reader's decision table. Natively it runs against the
// in-memory store; in the Windows runner against the real registry.
#include "app/RegistrySettings.h"
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The reader is expected to look under Software\<company>\<app>\<section>, so the company and
// application names here combine with the "Common" section passed to ReadString into the key that
// kSectionKey spells out.
const char* const kCompany = "Tolvane Test Company";
const char* const kApp = "Registry Reader";
const std::string kCompanyKey = std::string("Software\\") + kCompany;
const std::string kSectionKey = kCompanyKey + "\\" + kApp + "\\Common";

class RegistrySettingsTest : public ::testing::Test {
protected:
  // Deleting the whole company subtree before and after each test means every test starts with no
  // key at all, and the missing-key case does not depend on what an earlier test or run left
  // behind.
  void SetUp() override { registry_admin::DeleteTree(RegRoot::CurrentUser, kCompanyKey); }
  void TearDown() override { registry_admin::DeleteTree(RegRoot::CurrentUser, kCompanyKey); }

  // Writes raw bytes with an explicit type, so the reader sees exactly these bytes, including a
  // missing terminator. A failing ASSERT_EQ here leaves only this helper, not the calling test.
  static void Store(RegType type, const std::vector<std::uint8_t>& data) {
    ASSERT_EQ(kErrorSuccess,
              registry_admin::SetValue(RegRoot::CurrentUser, kSectionKey, "Value", type, data));
  }
  // Builds a new settings object for every read, so nothing read earlier can carry over. The
  // fallback "default" differs from every stored text, which tells a refused value apart from an
  // empty string.
  static std::string Read() {
    const CRegistrySettings settings(RegRoot::CurrentUser, kCompany, kApp);
    return settings.ReadString("Common", "Value", "default");
  }
};

// Turns ASCII text into value bytes, with a trailing zero unless told otherwise; for example "abc"
// with terminated = false gives the three bytes a, b, c.
std::vector<std::uint8_t> Bytes(const std::string& text, bool terminated = true) {
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  if (terminated) bytes.push_back(0);
  return bytes;
}

// Reading a value that is not there is expected to create the section key as a side effect, not
// only to return the fallback.
TEST_F(RegistrySettingsTest, MissingValueGivesDefaultAndCreatesTheKey) {
  EXPECT_FALSE(registry_admin::KeyExists(RegRoot::CurrentUser, kSectionKey));
  EXPECT_EQ("default", Read());
  EXPECT_TRUE(registry_admin::KeyExists(RegRoot::CurrentUser, kSectionKey));
}

struct StoredValue {
  const char* name;
  RegType type;
  std::vector<std::uint8_t> data;
  const char* expected;
};

// Every case writes the same value name, so each Store replaces the previous case's data before
// the next Read.
TEST_F(RegistrySettingsTest, ValueTypesAndTerminators) {
  // Texts of 255 and 256 characters mark the edge of the reader's limit: the first is returned
  // whole, the second falls back to the default.
  const std::string chars255(255, 'x');
  const std::string chars256(256, 'y');
  // A multi-string gives its first string only when the final double zero is present; without it
  // the value is refused like an unterminated string.
  const std::vector<StoredValue> cases = {
      {"plain string", RegType::Sz, Bytes("C:\\Tools"), "C:\\Tools"},
      {"blanks count as a value", RegType::Sz, Bytes("  "), "  "},
      {"empty string is not the default", RegType::Sz, Bytes(""), ""},
      {"expandable string taken as stored", RegType::ExpandSz, Bytes("%TEMP%\\x"), "%TEMP%\\x"},
      {"255 characters fit", RegType::Sz, Bytes(chars255), chars255.c_str()},
      {"256 characters do not", RegType::Sz, Bytes(chars256), "default"},
      {"string without terminator", RegType::Sz, Bytes("abc", false), "default"},
      {"first string of a multi-string", RegType::MultiSz, {'a', 0, 'b', 0, 0}, "a"},
      {"multi-string without its final terminator", RegType::MultiSz, {'a', 0, 'b', 0}, "default"},
      {"dword is not a string", RegType::Dword, {1, 0, 0, 0}, "default"},
      {"binary is not a string", RegType::Binary, {'a', 'b', 0}, "default"},
  };
  for (const StoredValue& value : cases) {
    SCOPED_TRACE(value.name);
    Store(value.type, value.data);
    EXPECT_EQ(value.expected, Read());
  }
}

// With an empty company the path is expected to be Software\<app> Solo\General, with no empty
// segment. The distinct application name keeps this key outside kCompanyKey, so the test clears it
// itself before and after.
TEST_F(RegistrySettingsTest, EmptyCompanyLeavesItOutOfThePath) {
  const std::string key = std::string("Software\\") + kApp + " Solo\\General";
  registry_admin::DeleteTree(RegRoot::CurrentUser, std::string("Software\\") + kApp + " Solo");
  ASSERT_EQ(kErrorSuccess,
            registry_admin::SetValue(RegRoot::CurrentUser, key, "ROOT", RegType::Sz, Bytes("D:\\q")));
  const CRegistrySettings settings(RegRoot::CurrentUser, "", (std::string(kApp) + " Solo").c_str());
  EXPECT_EQ("D:\\q", settings.ReadString("General", "ROOT", ""));
  registry_admin::DeleteTree(RegRoot::CurrentUser, std::string("Software\\") + kApp + " Solo");
}

}  // namespace
