// The precedence of Finish's launch: which executable, which notes first.
#include "app/LaunchRules.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct LaunchCase {
  const char* name;
  bool kbr;
  bool qio;
  std::set<std::string> existing;
  std::string launch;
  std::vector<unsigned> messages;
  std::vector<std::string> asked;  // the files asked about, in order
};

TEST(LaunchRules, FollowFinishPrecedence) {
  const std::string newKbr = "K\\ZKBRUPDT.EXE";
  const std::string oldKbr = "K\\KBRUpdate.exe";
  const std::string qio = "Q\\ZelkUpdate.exe";
  const std::vector<LaunchCase> cases = {
      {"KbrNew", true, false, {newKbr, oldKbr}, newKbr, {}, {newKbr}},
      {"KbrOldOnly", true, false, {oldKbr}, oldKbr, {IDS_OLD_KBR_VERSION}, {newKbr, oldKbr}},
      // The old name stays the candidate even when it is missing too.
      {"KbrNone", true, false, {}, oldKbr, {}, {newKbr, oldKbr}},
      {"QioOnly", false, true, {qio}, qio, {IDS_QIO_INSTALLED}, {}},
      {"QioOnlyMissing", false, true, {}, qio, {IDS_QIO_INSTALLED}, {}},
      {"BothKbrNew", true, true, {newKbr, qio}, newKbr, {IDS_QIO_INSTALLED}, {newKbr}},
      {"BothKbrOld",
       true,
       true,
       {oldKbr, qio},
       oldKbr,
       {IDS_OLD_KBR_VERSION, IDS_QIO_INSTALLED},
       {newKbr, oldKbr}},
      // The QIO tool is never tried when the KBR tool is installed.
      {"BothKbrMissing", true, true, {qio}, oldKbr, {IDS_QIO_INSTALLED}, {newKbr, oldKbr}},
      {"Neither", false, false, {newKbr, qio}, "", {}, {}},
  };
  for (const LaunchCase& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateTools tools;
    tools.bKbrTool = c.kbr;
    tools.strKbrAppPath = "K";
    tools.bQioTool = c.qio;
    tools.strQioRoot = "Q";
    std::vector<std::string> asked;
    const LaunchChoice choice = ChooseUpdateTool(tools, [&](const std::string& path) {
      asked.push_back(path);
      return c.existing.count(path) > 0;
    });
    EXPECT_EQ(c.launch, choice.strLaunch);
    EXPECT_EQ(c.messages, choice.messageIds);
    EXPECT_EQ(c.asked, asked);
  }
}

}  // namespace
