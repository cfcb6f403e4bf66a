// The package linter: what package authors get wrong, one case per mistake.
#include "package/PackageLinter.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// One linter scenario. The expected problems are compared in the exact order LintPackage returns
// them.
struct LintCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // package file and its bytes
  // "file:line|section|key|code|message", the file by its name alone, the
  // line "-" when there is none.
  std::vector<std::string> problems;
};

// When there is no backslash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole
// string is returned.
std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

// Names a.hex under coupler folder ab-12, so a section holding only this line draws no problem.
const std::string kFw = "FW=.\\bus\\ab-12\\fw\\a.hex\r\n";

// count sections S000, S001, ...: each names a.hex, the last names z.hex.
// Another stem: they all name a.hex.
std::string Sections(int count, const char* stem = "S") {
  // Only the default stem makes the last section name z.hex. The 1000 "T" sections in
  // MoreThan256Sections all name a.hex.
  const bool lastNamesZ = std::string(stem) == "S";
  std::string text;
  for (int i = 0; i < count; ++i) {
    char name[16];
    // %03d pads to three digits (S000 … S999), which fits in the 16-byte buffer.
    std::snprintf(name, sizeof(name), "%s%03d", stem, i);
    text += std::string("[") + name + "]\r\n" +
            (i + 1 < count || !lastNamesZ ? kFw : "FW=.\\bus\\ab-12\\fw\\z.hex\r\n");
  }
  return text;
}
// In PathCut the PARAM value is ".\bus\" (6) + 300 + "\p.prm" (6) = 312 characters. Its first 255
// characters keep 249 'v's, which is the name file-missing reports.
const std::string k300(300, 'v');
// In ValueCut the HW value is exactly 255 characters. The long comment after it draws no
// value-cut, unlike DESCR and RAM_00.
const std::string k255(255, 'v');

const std::vector<LintCase>& Cases() {
  static const std::vector<LintCase> cases = {
      {"CleanPackage", {{"a.bif", "[X]\r\n" + kFw}, {"a.hex", "A"}}, {}},
      {"NamedButMissing",
       {{"a.bif", "[X]\r\n" + kFw + "FWL=.\\bus\\ab-12\\fwl\\l.bpf\r\n"}, {"a.hex", "A"}},
       {"a.bif:3|X|FWL|file-missing|names l.bpf, which is not in the package folder"}},
      {"OtherLetterCase",
       {{"a.bif", "[X]\r\nFW=.\\bus\\ab-12\\fw\\A.Hex\r\n"}, {"a.hex", "A"}},
       {"a.bif:2|X|FW|file-other-case|names A.Hex, but the package holds a.hex (another letter "
        "case)"}},
      {"NamedByNoDescription",
       {{"a.bif", "[X]\r\n" + kFw}, {"a.hex", "A"}, {"extra.hex", "E"}, {"readme.txt", "R"}},
       {"extra.hex:-|||file-not-named|no description names this file: it is not installed",
        "readme.txt:-|||file-not-named|no description names this file: it is not installed"}},
      {"DescriptionWithoutSection",
       {{"a.bif", "[X]\r\n" + kFw}, {"a.hex", "A"}, {"empty.bif", "; nothing\r\n"}},
       {"empty.bif:-|||description-without-section|the description holds no section: nothing of it "
        "is installed"}},
      {"RefusedPaths",
       {{"a.bif", "[X]\r\n" + kFw + "FWL=.\\bus\\....\\....\\x\\l.bpf\r\nPARAM=C:\\p.prm\r\n"},
        {"a.hex", "A"},
        {"l.bpf", "L"}},
       {"a.bif:3|X|FWL|path-refused|the path is refused: the path climbs out of the firmware root "
        "(..)",
        "a.bif:4|X|PARAM|path-refused|the path is refused: the path names a drive or holds a "
        "colon"}},
      {"CouplerTypeRefused",
       {{"a.bif", "[X]\r\nFW=\\bus\\..\\fw\\a.hex\r\n"}, {"a.hex", "A"}},
       {"a.bif:2|X|FW|path-refused|the path is refused: the coupler type is not a plain folder "
        "name"}},
      {"ValueCut",
       {{"a.bif", "[X]\r\n" + kFw + "DESCR=" + k300 + "\r\nHW=" + k255 + " ; " + k300 +
                      "\r\nRAM_00=" + k300 + "\r\n"},
        {"a.hex", "A"}},
       {"a.bif:3|X|DESCR|value-cut|the value has 300 characters: only the first 255 are read",
        "a.bif:5|X|RAM_00|value-cut|the value has 300 characters: only the first 255 are read"}},
      {"ListGaps",
       {{"a.bif", "[X]\r\n" + kFw +
                      "RAM_00=1\r\nRAM_02=3\r\nRAM_03=4\r\nBOOTACK_01=b\r\n"
                      "NOVRAM_00=1\r\nNOVRAM_01= ; only a comment\r\nNOVRAM_02=3\r\n"
                      "DATAROM_00=1\r\nDATAROM_01=2\r\nDATAROM_255=x\r\n"},
        {"a.hex", "A"}},
       {"a.bif:6|X|BOOTACK_01|list-gap|the list has a gap: BOOTACK_00 is missing, so BOOTACK_01 "
        "and "
        "everything after it are not read",
        "a.bif:4|X|RAM_02|list-gap|the list has a gap: RAM_01 is missing, so RAM_02 and everything "
        "after "
        "it are not read",
        "a.bif:9|X|NOVRAM_02|list-gap|the list has a gap: NOVRAM_01 is missing, so NOVRAM_02 and "
        "everything after it are not read",
        "a.bif:12|X|DATAROM_255|list-gap|the list has a gap: DATAROM_02 is missing, so DATAROM_255 "
        "and "
        "everything after it are not read"}},
      {"HashInSectionName",
       {{"a.bif", "[X#1]\r\n" + kFw}, {"a.hex", "A"}},
       {"a.bif:1|X#1||section-name-hash|the section name holds '#': it is read as two sections",
        // The reader asks for sections "X" and "1", which do not exist, so
        // nothing names the firmware.
        "a.hex:-|||file-not-named|no description names this file: it is not installed"}},
      {"SameSectionInTwoFiles",
       {{"a.bif", "[X]\r\n" + kFw}, {"a.hex", "A"}, {"b.bif", "[x]\r\n" + kFw}},
       {"b.bif:1|x||section-in-two-files|the same section name is in a.bif"}},
      {"RefusedDescription",
       {{"a.bif", "[X]\r\n" + kFw},
        {"a.hex", "A"},
        {"b.bif", "[X]\r\n" + kFw + "[" + std::string(32767, 'B') + "]\r\nFW=b.hex\r\n"},
        {"b.hex", "B"}},
       {"b.bif:-|||description-refused|the description file is refused, so nothing of it is read "
        "or installed: the "
        "section name on line 3 has 32,767 characters; the system's profile functions crash on a "
        "section name of 32,767 characters or more",
        "b.hex:-|||file-not-named|no section that is read names this file: it is not installed"}},
      // Sections after the 256th are not read; only the first 1000 of them are
      // asked which files they name (S299 names z.hex, Y names y.hex).
      {"MoreThan256Sections",
       {{"a.bif", Sections(300) + Sections(1000, "T") + "[Y]\r\nFW=.\\bus\\ab-12\\fw\\y.hex\r\n"},
        {"a.hex", "A"},
        {"y.hex", "Y"},
        {"z.hex", "Z"}},
       {"a.bif:513|||sections-not-read|1045 of the file's 1301 sections are not read, the first "
        "being [S256]: the "
        "loader reads at most 256 sections of a file, so nothing of them is installed",
        "y.hex:-|||file-not-named|no section that is read names this file: it is not installed",
        "z.hex:-|||file-only-in-unread-sections|only sections that are not read name this file: it "
        "is not installed"}},
      {"NamesBeyondTheList",
       {{"a.bif", "[" + std::string(30000, 'N') + "1]\r\n" + kFw + "[" + std::string(30000, 'N') +
                      "2]\r\n" + kFw + "[" + std::string(30000, 'N') +
                      "3]\r\nFW=.\\bus\\ab-12\\fw\\z.hex\r\n"},
        {"a.hex", "A"},
        {"z.hex", "Z"}},
       {"a.bif:5|||sections-not-read|1 of the file's 3 sections are not read, the first being "
        "[NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN... (30001 characters)]: their names do not fit into the "
        "65535 bytes that the loader reads the names into, so nothing of them is installed",
        "z.hex:-|||file-only-in-unread-sections|only sections that are not read name this file: it "
        "is not installed"}},
      {"NoCouplerType",
       {{"a.bif", "[X]\r\nFW=.\\fw\\a.hex\r\n[Y]\r\nHW=y\r\n"}, {"a.hex", "A"}},
       {"a.bif:2|X|FW|no-coupler-type|FW \\fw\\a.hex has no coupler type (the folder two levels "
        "above the file is "
        "missing), so Setup installs the description file into bus\\\\info of each firmware root",
        "a.bif:3|Y|FW|no-coupler-type|the section has no FW and so no coupler type, so Setup "
        "installs the "
        "description file into bus\\\\info of each firmware root"}},
      {"ClimbingPathIsNotCalledANetworkPath",
       {{"a.bif", "[X]\r\n" + kFw + "FWL=.\\..\\l.bpf\r\n"}, {"a.hex", "A"}, {"l.bpf", "L"}},
       {"a.bif:3|X|FWL|path-refused|the path is refused: the path starts with two separators once "
        "each '.\\' in "
        "it is replaced by '\\' (as '.\\..\\' and '.\\.\\' are)"}},
      {"SameSectionTwiceInOneFile",
       {{"a.bif", "[X]\r\n" + kFw + "[X]\r\nFW=.\\bus\\ab-12\\fw\\b.hex\r\n"}, {"a.hex", "A"}},
       {"a.bif:3|X||section-twice-in-file|the section appears twice in this file: only the first "
        "is read"}},
      // A file named without a folder lands in the firmware root itself.
      {"FileWithoutFolder",
       {{"a.bif", "[X]\r\n" + kFw + "FWL=.\\l.bpf\r\nPARAM=p.prm\r\n"},
        {"a.hex", "A"},
        {"l.bpf", "L"},
        {"p.prm", "P"}},
       {"a.bif:3|X|FWL|file-in-root|FWL \\l.bpf names no folder: Setup puts the file into the "
        "firmware root itself",
        "a.bif:4|X|PARAM|file-in-root|PARAM p.prm names no folder: Setup puts the file into the "
        "firmware root itself"}},
      // A path Setup installs, cut at 255 characters, installs another file.
      {"PathCut",
       {{"a.bif", "[X]\r\n" + kFw + "PARAM=.\\bus\\" + k300 + "\\p.prm\r\n"}, {"a.hex", "A"}},
       {"a.bif:3|X|PARAM|path-cut|the value has 312 characters: only the first 255 are read",
        "a.bif:3|X|PARAM|file-missing|names " + std::string(249, 'v') +
            ", which is not in the package folder"}},
      // The gap of a section that the loader reads twice is told once.
      {"GapInASectionReadTwice",
       {{"a.bif", "[X]\r\n" + kFw + "RAM_00=1\r\nRAM_02=3\r\n[X]\r\n" + kFw}, {"a.hex", "A"}},
       {"a.bif:5|X||section-twice-in-file|the section appears twice in this file: only the first "
        "is read",
        "a.bif:4|X|RAM_02|list-gap|the list has a gap: RAM_01 is missing, so RAM_02 and "
        "everything after it are not read"}},
  };
  return cases;
}

// Each case runs in a fresh folder. The expected vector must match found element by element, order
// included.
TEST(PackageLinter, FindsWhatPackageAuthorsGetWrong) {
  for (const LintCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    // Files go into a pkg subfolder, so the temporary folder's own contents never take part.
    for (const auto& [name, bytes] : c.files) dir.WriteFile("pkg/" + name, bytes);
    std::vector<std::string> found;
    for (const PackageProblem& problem : LintPackage(dir.WinPath("pkg"))) {
      // A problem without a line prints "-". Only the file's name is kept, so the check does not
      // depend on where the temporary folder lies.
      found.push_back(NameOf(problem.file) + ":" +
                      (problem.line ? std::to_string(*problem.line) : "-") + "|" + problem.section +
                      "|" + problem.key + "|" + problem.Code() + "|" + problem.message);
    }
    EXPECT_EQ(c.problems, found);
  }
}

// Tools that read --inspect match on the codes: the schema must list each.
TEST(PackageLinter, EveryCodeIsInTheSchema) {
  // Reads the whole schema file. An empty text means it was missing or unreadable, which the
  // assertion below catches first.
  std::ifstream schema(TOLVANE_SOURCE_DIR "/docs/schema/inspect.schema.json");
  const std::string text((std::istreambuf_iterator<char>(schema)),
                         std::istreambuf_iterator<char>());
  ASSERT_FALSE(text.empty());
  for (const ProblemKindInfo& info : ProblemKinds()) {
    // InfoOf must return the very entry of the table for its kind, not a copy or another entry.
    EXPECT_EQ(&InfoOf(info.kind), &info);
    // The code is searched with its quotes, so it cannot match only part of a longer code.
    EXPECT_NE(text.find(std::string("\"") + info.code + "\""), std::string::npos) << info.code;
  }
}

TEST(PackageLinter, FolderThatIsMissingHasNoProblems) {
  TempFolder dir;
  // The linter gives an empty list for a missing folder. It is the inspect run that turns a
  // missing folder into kExitFolderUnreadable.
  EXPECT_TRUE(LintPackage(dir.WinPath("missing")).empty());
}

}  // namespace
