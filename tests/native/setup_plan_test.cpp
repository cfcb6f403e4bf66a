// The dry run of Setup: every file, every root, in Setup's order, with what
// each copy would find at its destination.
#include "install/SetupPlan.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One copy of the plan, compared as text.
std::string Describe(const PlannedCopy& copy) {
  // Builds "<section> <step kind> <row name> <action> <size>", then adds what fits the action: a
  // refused copy gets only its reason, a blocked one gets its destination and reason, and any
  // other action gets only the destination. The size is printed as it stands, so a file the
  // package lacks shows -1 in the expected lines below.
  std::string text = copy.step.section + " " + StepKindName(copy.step.kind) + " " +
                     copy.step.plan.rowName + " " + PlanActionName(copy.action) + " " +
                     std::to_string(copy.size);
  if (copy.action == PlanAction::Refused) return text + " (" + copy.reason + ")";
  if (copy.action == PlanAction::Blocked)
    return text + " -> " + copy.destination + " (" + copy.reason + ")";
  return text + " -> " + copy.destination;
}

class SetupPlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.WriteFile("pkg/a.bif", "[X]\n");
    dir_.WriteFile("pkg/a.hex", "0123456789");
    dir_.WriteFile("pkg/b.hex", "bbb");
    dir_.WriteFile("pkg/l.bpf", "loader");
    dir_.MakeFolder("pkg/dir.hex");
  }
  std::string Pkg() const { return dir_.WinPath("pkg"); }
  std::string Root(const char* name) const { return dir_.WinPath(name); }

  // Lists the steps for the package and the roots, then plans those same steps onto those same
  // roots. The result is the planned copies in the order PlanSetup returns them, one described
  // line each.
  std::vector<std::string> Plan(const std::vector<DescriptionFiles>& descriptions,
                                const std::vector<std::string>& roots) {
    steps_ = ListSetupSteps(Pkg(), descriptions, roots);
    std::vector<std::string> lines;
    for (const PlannedCopy& copy : PlanSetup(steps_, roots)) lines.push_back(Describe(copy));
    return lines;
  }

  // The fields are the description file's path, the section name, the coupler type "AB-12", then
  // the FW, FWL and PARAM paths. An empty path gives no step of that kind.
  DescriptionFiles Description(const std::string& section, const std::string& fw,
                               const std::string& fwl = "", const std::string& param = "") const {
    return {Pkg() + "\\a.bif", section, "AB-12", fw, fwl, param};
  }

  TempFolder dir_;
  std::vector<SetupStep> steps_;
};

// The expected order runs step by step, with each step planned for r1 and then r2 before the next
// step. A leading ".\" is dropped from a path when it is joined to a root, and the description
// goes to bus\<coupler type>\info.
TEST_F(SetupPlanTest, ListsEveryFileForEveryRootInSetupOrder) {
  const std::string r1 = Root("r1");
  const std::string r2 = Root("r2");
  // r1's copy matches byte for byte, so it plans as identical. r2's copy has the same 10 bytes of
  // length but a different last byte, so it plans as replace. A size check alone would not tell
  // these two apart.
  dir_.WriteFile("r1/bus/ab-12/fw/a.hex", "0123456789");  // identical
  dir_.WriteFile("r2/bus/ab-12/fw/a.hex", "0123456780");  // same size, other bytes
  dir_.WriteFile("r2/bus/AB-12/info/a.bif", "[X]");       // other size
  // PARAM appears once per root with size -1, because p.prm is not in the package.
  const std::vector<std::string> expected = {
      "X description a.bif new 4 -> " + r1 + "\\bus\\AB-12\\info\\a.bif",
      "X description a.bif replace 4 -> " + r2 + "\\bus\\AB-12\\info\\a.bif",
      "X FW a.hex identical 10 -> " + r1 + "\\bus\\ab-12\\fw\\a.hex",
      "X FW a.hex replace 10 -> " + r2 + "\\bus\\ab-12\\fw\\a.hex",
      "X FWL l.bpf new 6 -> " + r1 + "\\bus\\ab-12\\fwl\\l.bpf",
      "X FWL l.bpf new 6 -> " + r2 + "\\bus\\ab-12\\fwl\\l.bpf",
      "X PARAM p.prm refused -1 (not in the package folder)",
      "X PARAM p.prm refused -1 (not in the package folder)",
  };
  EXPECT_EQ(expected,
            Plan({Description("X", ".\\bus\\ab-12\\fw\\a.hex", ".\\bus\\ab-12\\fwl\\l.bpf",
                              ".\\bus\\ab-12\\param\\p.prm")},
                 {r1, r2}));
  // Only looked: nothing was made or changed.
  EXPECT_FALSE(dir_.Exists("r1/bus/AB-12/info"));
  // r2's differing firmware keeps its old bytes, and the info folder was never created.
  EXPECT_EQ("0123456780", dir_.ReadFile("r2/bus/ab-12/fw/a.hex"));
}

TEST_F(SetupPlanTest, RefusalsEmptyValuesAndEarlierCopiesOfTheSameRun) {
  const std::string r1 = Root("r1");
  struct Case {
    const char* name;
    std::vector<DescriptionFiles> descriptions;
    std::vector<std::string> roots;
    std::vector<std::string> expected;
  };
  const std::string bif = "X description a.bif new 4 -> " + r1 + "\\bus\\AB-12\\info\\a.bif";
  // Without a root, not even the description is planned. In the refusals, the size is still 10
  // wherever the named file (a.hex) lies in the package, even though the path itself is refused;
  // the folder dir.hex gives -1. With a bad coupler type, the description alone is refused and no
  // FW line follows, because no FW path is given.
  const std::vector<Case> cases = {
      {"EmptyValuesGiveNoStep", {Description("X", "")}, {r1}, {bif}},
      {"NoRootNoCopy", {Description("X", ".\\bus\\ab-12\\fw\\a.hex")}, {}, {}},
      {"ParentFolder",
       {Description("X", ".\\bus\\....\\....\\x\\a.hex")},
       {r1},
       {bif, "X FW a.hex refused 10 (the path climbs out of the firmware root (..))"}},
      {"Drive",
       {Description("X", "C:\\x\\a.hex")},
       {r1},
       {bif, "X FW a.hex refused 10 (the path names a drive or holds a colon)"}},
      {"FolderInThePackage",
       {Description("X", "\\bus\\dir.hex")},
       {r1},
       {bif, "X FW dir.hex refused -1 (the package holds a folder of that name, not a file)"}},
      {"BadCouplerType",
       {{Pkg() + "\\a.bif", "X", "..", "", "", ""}},
       {r1},
       {"X description a.bif refused 4 (the coupler type is not a plain folder name)"}},
      {"DeviceName",
       {Description("X", ".\\bus\\ab-12\\con\\a.hex")},
       {r1},
       {bif,
        "X FW a.hex refused 10 (the path names a device of the system (such as CON, NUL or "
        "COM1), not a file)"}},
      // What the copy would meet: a file where a folder must be made.
      {"FileInTheWay",
       {Description("X", ".\\bus\\cd-34\\fw\\a.hex")},
       {Root("blocked")},
       {"X description a.bif new 4 -> " + Root("blocked") + "\\bus\\AB-12\\info\\a.bif",
        "X FW a.hex blocked 10 -> " + Root("blocked") + "\\bus\\cd-34\\fw\\a.hex (" +
            Root("blocked") + "\\bus\\cd-34 is a file, where a folder is needed)"}},
      // The second section finds what the first one copied.
      {"SameFileTwice",
       {Description("X", "\\fw\\a.hex"), Description("Y", "\\fw\\a.hex")},
       {r1},
       {bif, "X FW a.hex new 10 -> " + r1 + "\\fw\\a.hex",
        "Y description a.bif identical 4 -> " + r1 + "\\bus\\AB-12\\info\\a.bif",
        "Y FW a.hex identical 10 -> " + r1 + "\\fw\\a.hex"}},
      {"BothRootsOneFolder",
       {Description("X", "\\fw\\b.hex")},
       {r1, r1},
       {bif, "X description a.bif identical 4 -> " + r1 + "\\bus\\AB-12\\info\\a.bif",
        "X FW b.hex new 3 -> " + r1 + "\\fw\\b.hex",
        "X FW b.hex identical 3 -> " + r1 + "\\fw\\b.hex"}},
  };
  // The file is written before planning and only under bus\cd-34, so the description's path under
  // bus\AB-12 is still planned as new.
  dir_.WriteFile("blocked/bus/cd-34", "in the way");
  // Each case lists its own steps again, so no case sees the steps of another.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, Plan(c.descriptions, c.roots));
  }
}

// X's copy of A.HEX finds a.hex's equal bytes at the same destination and plans as identical.
// B.HEX's 5 bytes meet the 3 bytes planned from b.hex, so it plans as replace.
TEST_F(SetupPlanTest, AnotherSourceOntoAnEarlierDestinationReplacesIt) {
  // Names that differ only in letter case reach one destination on the
  // platform; the portable backend holds them as two package files.
  const std::string r1 = Root("r1");
  dir_.WriteFile("pkg/A.HEX", "0123456789");  // a.hex's bytes
  dir_.WriteFile("pkg/B.HEX", "other");
  // On a host that ignores letter case, writing B.HEX has overwritten b.hex, and the package then
  // holds only one file of each name.
  if (dir_.ReadFile("pkg/b.hex") != "bbb") GTEST_SKIP() << "this file system ignores letter case";
  const std::vector<std::string> expected = {
      "X description a.bif new 4 -> " + r1 + "\\bus\\AB-12\\info\\a.bif",
      "X FW a.hex new 10 -> " + r1 + "\\fw\\a.hex",
      "X FWL b.hex new 3 -> " + r1 + "\\fw\\b.hex",
      "Y description a.bif identical 4 -> " + r1 + "\\bus\\AB-12\\info\\a.bif",
      "Y FW A.HEX identical 10 -> " + r1 + "\\fw\\A.HEX",
      "Y FWL B.HEX replace 5 -> " + r1 + "\\fw\\B.HEX",
  };
  // The sizes come from each source: 3 for b.hex and 5 for B.HEX, even though both land on one
  // destination name on the platform.
  EXPECT_EQ(expected, Plan({Description("X", "\\fw\\a.hex", "\\fw\\b.hex"),
                            Description("Y", "\\fw\\A.HEX", "\\fw\\B.HEX")},
                           {r1}));
}

}  // namespace
