// A package's identity: defined on names, sizes and bytes only, so that the
// same package gives the same identity wherever it lies, and any change of a
// file that Setup installs gives another.
#include "package/PackageIdentity.h"
#include "package/PendingIdentity.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class PackageIdentityTest : public ::testing::Test {
 protected:
  void WritePackage(const std::string& folder) const {
    dir_.WriteFile(folder + "/a.bif", "[X]\nFW=fw\\a.hex\n");
    dir_.WriteFile(folder + "/a.hex", "0123456789");
    dir_.WriteFile(folder + "/l.bpf", "loader");
    dir_.WriteFile(folder + "/other.txt", "not part of it");
  }
  std::vector<DescriptionFiles> Descriptions(const std::string& folder) const {
    return {{dir_.WinPath(folder) + "\\a.bif", "X", "AB-12", "fw\\a.hex", "l.bpf", ""}};
  }
  std::string IdentityOf(const std::string& folder,
                         std::vector<DescriptionFiles> descriptions = {}) const {
    if (descriptions.empty()) descriptions = Descriptions(folder);
    const std::optional<PackageIdentity> identity = ComputePackageIdentity(
        dir_.WinPath(folder), {dir_.WinPath(folder) + "\\a.bif"}, descriptions);
    return identity ? identity->Hex() : "unreadable";
  }

  TempFolder dir_;
};

TEST_F(PackageIdentityTest, IsTheDocumentedDigestOfNamesSizesAndContents) {
  WritePackage("pkg");
  const std::optional<PackageIdentity> identity = ComputePackageIdentity(
      dir_.WinPath("pkg"), {dir_.WinPath("pkg") + "\\a.bif"}, Descriptions("pkg"));
  ASSERT_TRUE(identity);
  const auto line = [](const char* name, const std::string& content) {
    return std::string(name) + "\t" + std::to_string(content.size()) + "\t" +
           CSha256::ToHex(CSha256::Of(content)) + "\n";
  };
  const std::string lines =
      line("A.BIF", "[X]\nFW=fw\\a.hex\n") + line("A.HEX", "0123456789") + line("L.BPF", "loader");
  EXPECT_EQ(CSha256::ToHex(CSha256::Of(lines)), identity->Hex());
  EXPECT_EQ(identity->Hex().substr(0, 16), identity->ShortHex());
  ASSERT_EQ(3u, identity->files.size());
  EXPECT_EQ("A.BIF", identity->files[0].name);
  EXPECT_EQ(10, identity->files[1].size);
}

// Hashed on a thread of its own beside the install, it is the same identity; a file
// that cannot be read leaves it unknown there too.
TEST_F(PackageIdentityTest, HashedAlongsideTheInstallItIsTheSame) {
  WritePackage("pkg");
  const std::vector<std::string> files = PackageIdentityFiles(
      dir_.WinPath("pkg"), {dir_.WinPath("pkg") + "\\a.bif"}, Descriptions("pkg"));
  const std::optional<PackageIdentity> here = ComputePackageIdentity(files);
  ASSERT_TRUE(here);
  CPendingIdentity pending(files);
  const std::optional<PackageIdentity>& alongside = pending.Wait();
  EXPECT_TRUE(pending.Ready());
  ASSERT_TRUE(alongside);
  EXPECT_EQ(here->Hex(), alongside->Hex());

  std::vector<std::string> withMissing = files;
  withMissing.push_back(dir_.WinPath("pkg") + "\\gone.hex");
  CPendingIdentity unreadable(withMissing);
  EXPECT_FALSE(unreadable.Wait());
}

TEST_F(PackageIdentityTest, ChangesWithWhatSetupInstallsOnly) {
  WritePackage("base");
  const std::string base = IdentityOf("base");
  struct Case {
    const char* what;
    std::function<void(const std::string& folder)> change;
    bool sameIdentity;
  };
  const std::vector<Case> cases = {
      {"another folder", [](const std::string&) {}, true},
      {"a file no description names",
       [&](const std::string& f) { dir_.WriteFile(f + "/other.txt", "changed"); }, true},
      {"one byte of a named file",
       [&](const std::string& f) { dir_.WriteFile(f + "/a.hex", "0123456780"); }, false},
      {"a longer named file",
       [&](const std::string& f) { dir_.WriteFile(f + "/l.bpf", "loader!"); }, false},
      {"the description file",
       [&](const std::string& f) { dir_.WriteFile(f + "/a.bif", "[X]\nFW=fw\\a.hex\n\n"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = std::string("copy-") + std::to_string(&c - cases.data());
    WritePackage(folder);
    c.change(folder);
    EXPECT_EQ(c.sameIdentity, IdentityOf(folder) == base);
  }
}

TEST_F(PackageIdentityTest, NamesAFileOnceWhateverItsLetterCaseAndSkipsMissingOnes) {
  WritePackage("pkg");
  const std::string base = IdentityOf("pkg");
  // The same file named twice, in another case, and a file the package lacks.
  std::vector<DescriptionFiles> descriptions = Descriptions("pkg");
  descriptions.push_back(
      {dir_.WinPath("pkg") + "\\a.bif", "Y", "AB-12", "FW\\A.HEX", "missing.bpf", ""});
  EXPECT_EQ(base, IdentityOf("pkg", descriptions));
  // A folder where a named file should be is not part of it either.
  dir_.MakeFolder("pkg/dir.hex");
  descriptions.push_back({dir_.WinPath("pkg") + "\\a.bif", "Z", "AB-12", "dir.hex", "", ""});
  EXPECT_EQ(base, IdentityOf("pkg", descriptions));
}

}  // namespace
