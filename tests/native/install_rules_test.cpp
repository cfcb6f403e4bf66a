// Where each file goes, and which values are refused.
#include "install/InstallRules.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class InstallRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each file's content is its own name. "missing.hex" is never written, so that case can reach
    // SourceMissing, and "folder.hex" is made a folder so that its case gets SourceIsFolder.
    for (const char* name : {"a.hex", "f.hex", "a.bif", "p.bpf"}) package_.WriteFile(name, name);
    package_.MakeFolder("folder.hex");
  }
  std::string Pkg() const { return package_.WinPath(); }
  TempFolder package_;
  // The second root ends in a backslash and the join does not trim it. That is why every expected
  // R2 destination shows a doubled separator, for example "R2\" plus "\bus\a.hex" giving
  // "R2\\bus\a.hex".
  const std::vector<std::string> roots_ = {"R1", "R2\\"};
};

// One row of the table. The value is as a description gives it; the rest is the refusal, row name
// and destinations the plan must carry.
struct FileCase {
  const char* value;
  InstallRefusal refusal;
  const char* rowName;
  std::vector<std::string> destinations;
};

TEST_F(InstallRulesTest, FirmwareFilesGoUnderEveryRootOrAreRefused) {
  // The row name is the part after the last backslash only. "\bus/../../a.hex" keeps its forward
  // slashes in the name, and "\bus\x\" yields an empty name.
  const std::vector<FileCase> cases = {
      {".\\bus\\X\\firmware\\f.hex",
       InstallRefusal::None,
       "f.hex",
       {"R1\\bus\\X\\firmware\\f.hex", "R2\\\\bus\\X\\firmware\\f.hex"}},
      {"\\bus\\a.hex", InstallRefusal::None, "a.hex", {"R1\\bus\\a.hex", "R2\\\\bus\\a.hex"}},
      {"a.hex", InstallRefusal::None, "a.hex", {"R1\\a.hex", "R2\\\\a.hex"}},
      {".\\...\\x\\a.hex", InstallRefusal::ParentFolder, "a.hex", {}},
      {".\\bus\\...\\...\\a.hex", InstallRefusal::ParentFolder, "a.hex", {}},
      {".\\bus\\..\\..\\a.hex",
       InstallRefusal::None,
       "a.hex",
       {"R1\\bus\\.\\.\\a.hex", "R2\\\\bus\\.\\.\\a.hex"}},
      {"\\bus/../../a.hex", InstallRefusal::ParentFolder, "bus/../../a.hex", {}},
      {"C:\\Windows\\a.hex", InstallRefusal::DriveOrColon, "a.hex", {}},
      {"\\bus\\a.hex:stream", InstallRefusal::DriveOrColon, "a.hex:stream", {}},
      {"\\\\server\\share\\a.hex", InstallRefusal::NetworkPath, "a.hex", {}},
      // .\..\x.hex as the loader hands it on: replacing ".\" once more leaves
      // "\\x.hex", which names no server and share.
      {"\\.\\x.hex", InstallRefusal::TwoSeparators, "x.hex", {}},
      {"\\\\..\\x.hex", InstallRefusal::TwoSeparators, "x.hex", {}},
      {"\\bus\\x\\", InstallRefusal::NotAFileName, "", {}},
      {"\\bus\\x\\.", InstallRefusal::NotAFileName, ".", {}},
      {"\\bus\\x\\...", InstallRefusal::ParentFolder, "...", {}},
      {"\\bus\\folder.hex", InstallRefusal::SourceIsFolder, "folder.hex", {}},
      {"\\bus\\missing.hex", InstallRefusal::SourceMissing, "missing.hex", {}},
      // A file of a device's name is the device itself, wherever it stands.
      {"\\bus\\CON", InstallRefusal::DeviceName, "CON", {}},
      {"\\bus\\nul.hex", InstallRefusal::DeviceName, "nul.hex", {}},
      {"\\bus\\Com1.tar.hex", InstallRefusal::DeviceName, "Com1.tar.hex", {}},
      {"\\bus\\lpt9 \\a.hex", InstallRefusal::DeviceName, "a.hex", {}},
      {"\\aux\\a.hex", InstallRefusal::DeviceName, "a.hex", {}},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.value);
    const std::optional<FileCopyPlan> planned = PlanInstallFile(Pkg(), c.value, roots_);
    // The plan is empty only for an empty value, so a refused value still has a plan, with its
    // reason and row name filled in.
    ASSERT_TRUE(planned);
    const FileCopyPlan& plan = *planned;
    EXPECT_EQ(c.refusal, plan.refusal);
    EXPECT_EQ(c.rowName, plan.rowName);
    EXPECT_EQ(c.destinations, plan.destinations);
    if (c.refusal == InstallRefusal::None) {
      // The source is looked up flat in the package by row name, whatever folders the value names.
      // ".\bus\X\firmware\f.hex" reads Pkg\f.hex, which is why SetUp writes every file at the top.
      EXPECT_EQ(Pkg() + "\\" + c.rowName, plan.source);
    }
  }
}

TEST_F(InstallRulesTest, EmptyValuesPlanNothing) {
  EXPECT_FALSE(PlanInstallFile(Pkg(), "", roots_));
  EXPECT_FALSE(PlanInstallBifFile(Pkg(), "", "AB-12", roots_));
}

struct BifCase {
  const char* couplerType;
  InstallRefusal refusal;
  std::vector<std::string> destinations;
};

TEST_F(InstallRulesTest, DescriptionGoesIntoTheInfoFolderOfItsCouplerType) {
  const std::vector<BifCase> cases = {
      {"AB-12",
       InstallRefusal::None,
       {"R1\\bus\\AB-12\\info\\a.bif", "R2\\\\bus\\AB-12\\info\\a.bif"}},
      {"", InstallRefusal::None, {"R1\\bus\\\\info\\a.bif", "R2\\\\bus\\\\info\\a.bif"}},
      {"..", InstallRefusal::BadCouplerType, {}},
      {".", InstallRefusal::BadCouplerType, {}},
      {"A\\B", InstallRefusal::BadCouplerType, {}},
      {"A/B", InstallRefusal::BadCouplerType, {}},
      {"PRN", InstallRefusal::DeviceName, {}},
  };
  for (const BifCase& c : cases) {
    SCOPED_TRACE(c.couplerType);
    // The description is passed as a full path under the package, yet only its last segment
    // becomes the row name checked below.
    const std::optional<FileCopyPlan> planned =
        PlanInstallBifFile(Pkg(), Pkg() + "\\a.bif", c.couplerType, roots_);
    ASSERT_TRUE(planned);
    const FileCopyPlan& plan = *planned;
    EXPECT_EQ(c.refusal, plan.refusal);
    EXPECT_EQ("a.bif", plan.rowName);
    EXPECT_EQ(c.destinations, plan.destinations);
  }
}

// The system takes paths of at most 259 characters, and the copy writes a
// temporary file of 23 characters beside its destination first.
TEST_F(InstallRulesTest, DestinationsTooLongForTheSystemAreRefused) {
  const auto pathOf = [](std::size_t folder, std::size_t name) {
    return std::string(folder, 'f') + "\\" + std::string(name, 'n');
  };
  struct LengthCase {
    std::string destination;
    InstallRefusal refusal;
  };
  // A temporary name replaces the destination's file name. pathOf(235,23) is 235+1+23 = 259
  // characters, and so is its temporary. pathOf(236,22) is also 259, but its temporary is 236+1+23
  // = 260, one over the limit.
  const LengthCase cases[] = {
      {pathOf(235, 23), InstallRefusal::None},         // 259, its temporary 259
      {pathOf(236, 22), InstallRefusal::PathTooLong},  // 259, but its temporary 260
      {pathOf(200, 58), InstallRefusal::None},         // 259
      {pathOf(200, 59), InstallRefusal::PathTooLong},  // 260
      {"a.hex", InstallRefusal::None},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.destination.size());
    EXPECT_EQ(c.refusal, CheckDestination(c.destination));
  }
  // The refusal text must state the limit, so a user sees the number the check uses.
  EXPECT_NE(std::string::npos, DescribeRefusal(InstallRefusal::PathTooLong).find("259"));
}

TEST_F(InstallRulesTest, NoRootsMeansNoDestinations) {
  // An empty root list is not a refusal. The value is still checked and planned; it simply lands
  // nowhere.
  const std::optional<FileCopyPlan> plan = PlanInstallFile(Pkg(), "\\x\\a.hex", {});
  ASSERT_TRUE(plan);
  EXPECT_EQ(InstallRefusal::None, plan->refusal);
  EXPECT_TRUE(plan->destinations.empty());
}

}  // namespace
