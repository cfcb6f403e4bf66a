// Section names of a file, the list of descriptions and the loader.
#include "package/BifSectionList.h"
#include "package/SectionLoader.h"
#include "package/BifSection.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The section's HW value, through the field table.
std::string HwOf(const CBifSection* section) {
  // Both lookups are dereferenced without a check, so HW must be in the field table and the
  // section must give a value for it.
  return *section->Value<std::string>(*CBifSection::FindField("HW"));
}

// Writes a description file into the folder and returns its path as the program names it.
std::string WriteBif(const TempFolder& dir, const std::string& name, const std::string& bytes) {
  dir.WriteFile(name, bytes);
  return dir.WinPath(name);
}

using Strings = std::vector<std::string>;

// Sections are named S0, S1, … with "\n" line ends, and the same keys text follows each header.
std::string ManySections(int count, const char* keys = "") {
  std::string text;
  for (int i = 0; i < count; ++i) text += "[S" + std::to_string(i) + "]\n" + keys;
  return text;
}

Strings SectionsOf(const CBifSectionList& sections) {
  Strings names;
  for (const CBifSection* section : sections) names.push_back(section->GetSection());
  return names;
}

// Names are appended after what the vector already holds. The return value counts only the names
// added: 2 here, not 3.
TEST(PackageSectionNames, AppendsNamesInFileOrder) {
  TempFolder dir;
  const std::string file = WriteBif(dir, "ab.bif", "[A]\nHW=1\n[B]\n");
  Strings names{"earlier"};
  EXPECT_EQ(ReadSectionNames(file, names), 2);
  EXPECT_EQ(names, (Strings{"earlier", "A", "B"}));
}

// A missing file, an empty file and a file of keys without a header each add 0 names and leave
// "kept" in place.
TEST(PackageSectionNames, MissingFileAndFileWithoutSectionsAddNothing) {
  TempFolder dir;
  const std::string files[] = {dir.WinPath("missing.bif"), WriteBif(dir, "empty.bif", ""),
                               WriteBif(dir, "keys.bif", "HW=1\nFW=a.hex\n")};
  for (const std::string& file : files) {
    Strings names{"kept"};
    EXPECT_EQ(ReadSectionNames(file, names), 0) << file;
    EXPECT_EQ(names, Strings{"kept"}) << file;
  }
}

// Of 300 sections only S0 through S255 are read, in file order.
TEST(PackageSectionNames, TakesTheFirst256Sections) {
  TempFolder dir;
  const std::string file = WriteBif(dir, "many.bif", ManySections(300));
  Strings names;
  EXPECT_EQ(ReadSectionNames(file, names), 256);
  ASSERT_EQ(names.size(), 256u);
  EXPECT_EQ(names.front(), "S0");
  EXPECT_EQ(names.back(), "S255");
}

TEST(PackageSectionList, KeepsOrder) {
  CBifSectionList list(10);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.begin(), list.end());

  std::vector<CBifSection*> added;
  for (int i = 0; i < 3; ++i) {
    auto section = std::make_unique<CBifSection>();
    added.push_back(section.get());
    // AddTail takes ownership. The raw pointers kept in added are only compared, never deleted.
    list.AddTail(std::move(section));
  }
  list.AddTail(nullptr);  // adds nothing
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetHead(), added.front());
  // Iteration yields the raw pointers in insertion order.
  const std::vector<CBifSection*> walked(list.begin(), list.end());
  EXPECT_EQ(walked, added);
}

// Counts destructions, to show that deletion goes through the virtual destructor.
class CountedSection : public CBifSection {
 public:
  // The counter is held by reference, so it must outlive the section.
  explicit CountedSection(int& destroyed) : m_destroyed(destroyed) {}
  ~CountedSection() override { ++m_destroyed; }

 private:
  int& m_destroyed;
};

// DeleteAllSections destroys the two sections and leaves the list usable. The third section is
// destroyed by the list's destructor at the end of the block, so each of the three is destroyed
// once.
TEST(PackageSectionList, DeletesEveryDescriptionOnceWhenEmptiedOrDestroyed) {
  int destroyed = 0;
  {
    CBifSectionList list;
    list.AddTail(std::make_unique<CountedSection>(destroyed));
    list.AddTail(std::make_unique<CountedSection>(destroyed));
    DeleteAllSections(list);
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(list.IsEmpty());
    list.AddTail(std::make_unique<CountedSection>(destroyed));
  }
  EXPECT_EQ(destroyed, 3);
}

// a.bif has keys but no header, so it adds nothing. GetBifFile gives the path exactly as it was
// passed.
TEST(PackageLoader, FileWithoutSectionsContributesNothing) {
  TempFolder dir;
  const Strings files{WriteBif(dir, "a.bif", "HW=x\n"),
                      WriteBif(dir, "b.bif", "[A]\nHW=a\n[B]\nHW=b\n")};
  Strings names;
  CBifSectionList sections;
  EXPECT_EQ(LoadBifSections(files, 2, names, sections), 2);
  EXPECT_EQ(names, (Strings{"A", "B"}));
  ASSERT_EQ(sections.GetCount(), 2);
  EXPECT_EQ(SectionsOf(sections), (Strings{"A", "B"}));
  for (const CBifSection* section : sections) EXPECT_EQ(section->GetBifFile(), files[1]);
  EXPECT_EQ(HwOf(sections.GetHead()), "a");
  DeleteAllSections(sections);
}

// The "stale" name and the section already in the list are discarded, not kept. Names repeated
// across files (X, Y) all load, in file order and then section order.
TEST(PackageLoader, LoadsAllFilesInOrderAndEmptiesOnReload) {
  TempFolder dir;
  const Strings files{WriteBif(dir, "two.bif", "[X]\nHW=1\n[Y]\nHW=2\n"),
                      WriteBif(dir, "three.bif", "[Y]\nHW=3\n[Z]\nHW=4\n[X]\nHW=5\n")};
  Strings names{"stale"};
  CBifSectionList sections;
  sections.AddTail(std::make_unique<CBifSection>());

  EXPECT_EQ(LoadBifSections(files, 2, names, sections), 5);
  EXPECT_EQ(names, (Strings{"X", "Y", "Y", "Z", "X"}));
  ASSERT_EQ(sections.GetCount(), 5);
  Strings values;
  Strings origins;
  for (const CBifSection* section : sections) {
    values.push_back(HwOf(section));
    origins.push_back(section->GetBifFile());
  }
  EXPECT_EQ(values, (Strings{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(origins, (Strings{files[0], files[0], files[1], files[1], files[1]}));

  // A count of 0 or less empties both and loads nothing.
  for (const int count : {0, -1}) {
    EXPECT_EQ(LoadBifSections(files, count, names, sections), 0);
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(sections.IsEmpty());
    EXPECT_EQ(LoadBifSections(files, 2, names, sections), 5);
  }
  DeleteAllSections(sections);
}

// The count is limited to the number of paths: 1000 with two files reads both. An empty vector
// with a count of 3 loads nothing and empties the list.
TEST(PackageLoader, ReadsOnlyTheCountedFilesAndNeverPastTheArray) {
  TempFolder dir;
  const Strings files{WriteBif(dir, "one.bif", "[A]\n"), WriteBif(dir, "two.bif", "[B]\n")};
  Strings names;
  CBifSectionList sections;
  EXPECT_EQ(LoadBifSections(files, 1, names, sections), 1);
  EXPECT_EQ(SectionsOf(sections), Strings{"A"});
  EXPECT_EQ(LoadBifSections(files, 1000, names, sections), 2);
  EXPECT_EQ(SectionsOf(sections), (Strings{"A", "B"}));
  EXPECT_EQ(LoadBifSections(Strings{}, 3, names, sections), 0);
  EXPECT_TRUE(sections.IsEmpty());
}

TEST(PackageLoader, BadFilesStayBoundedAndDoNotDisturbOthers) {
  TempFolder dir;
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 167 + 13) % 256));
  // The tail holds NUL bytes. Subtracting one from sizeof drops only the literal's closing NUL and
  // keeps the inner ones.
  const char tail[] = "\n[\0S\xFF]\nHW=\xFE\xFF\0x\n[";
  binary.append(tail, sizeof tail - 1);
  const Strings files{WriteBif(dir, "binary.bif", binary), dir.WinPath("missing.bif"),
                      WriteBif(dir, "huge.bif", ManySections(100000, "RAM_00=r\n")),
                      WriteBif(dir, "good.bif", "[G]\nHW=good\n")};
  Strings names;
  CBifSectionList sections;
  const int loaded = LoadBifSections(files, 4, names, sections);
  EXPECT_EQ(loaded, sections.GetCount());
  EXPECT_EQ(static_cast<std::size_t>(loaded), names.size());
  // At most 256 per file, and the good file's section comes last, intact.
  EXPECT_LE(loaded, 3 * 256 + 1);
  EXPECT_GE(loaded, 257);
  EXPECT_EQ(sections.GetCount() > 0 ? names.back() : "", "G");
  const CBifSection* last = nullptr;
  for (const CBifSection* section : sections) last = section;
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(HwOf(last), "good");
  EXPECT_EQ(last->GetBifFile(), files[3]);
  DeleteAllSections(sections);
}

// In the Windows runner these read through the platform's own functions,
// which crash on a section name of 32,767 characters and read one of 32,766.
TEST(PackageLoader, RefusedFilesAreNotReadAndTheOthersLoad) {
  TempFolder dir;
  const std::string longest(32766, 'L');
  const Strings files{WriteBif(dir, "a.bif", "[A]\r\nHW=a\r\n"),
                      WriteBif(dir, "crash.bif", "[" + std::string(32767, 'C') + "]\r\nHW=c\r\n"),
                      WriteBif(dir, "edge.bif", "[" + longest + "]\r\nHW=edge\r\n"),
                      dir.WinPath("con.bif"), WriteBif(dir, "b.bif", "[B]\r\nHW=b\r\n")};
  Strings names;
  CBifSectionList sections;
  // Of the five paths, crash.bif is refused and con.bif is never written, so only A, the
  // 32,766-character name and B load.
  EXPECT_EQ(3, LoadBifSections(files, 5, names, sections));
  EXPECT_EQ((Strings{"A", longest, "B"}), names);
  Strings values;
  for (const CBifSection* section : sections) values.push_back(HwOf(section));
  EXPECT_EQ((Strings{"a", "edge", "b"}), values);
  DeleteAllSections(sections);
}

TEST(PackageLoader, SectionsThatAreNotReadAreCountedExactly) {
  TempFolder dir;
  const std::string name(30000, 'N');
  // A case gives its file, the expected total of sections, the count left unread, the start of the
  // first unread name and whether the unread ones lie beyond the name count.
  const struct {
    const char* file;
    std::string bytes;
    std::size_t total;
    int unread;
    const char* firstUnread;  // "" when none, or the first characters of it
    bool beyondNameCount;
  } cases[] = {
      {"few.bif", ManySections(3, "HW=1\n"), 3, 0, "", false},
      {"256.bif", ManySections(256), 256, 0, "", false},
      {"300.bif", ManySections(300), 300, 44, "S256", true},
      // Three names of 30,000 characters: the list of 65,535 bytes cuts the third.
      {"long.bif", "[" + name + "1]\n[" + name + "2]\n[" + name + "3]\n[" + name + "4]\n", 4, 2,
       "NNNN", false},
      // A '#' splits a name in two: 200 such sections give the loader 400 names.
      {"hash.bif",
       [] {
         std::string text;
         for (int i = 0; i < 200; ++i) text += "[P#" + std::to_string(i) + "]\n";
         return text;
       }(),
       200, 72, "P#128", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = WriteBif(dir, c.file, c.bytes);
    // The count from FindUnreadSections must agree with CountUnreadSections and with the load's
    // own report for the same file.
    const UnreadSections unread = FindUnreadSections(file);
    EXPECT_EQ(c.total, unread.total);
    EXPECT_EQ(c.unread, static_cast<int>(unread.names.size()));
    EXPECT_EQ(c.unread, CountUnreadSections(file));
    EXPECT_EQ(c.beyondNameCount, unread.beyondNameCount);
    if (c.unread > 0) {
      ASSERT_FALSE(unread.names.empty());
      // find returning 0 means the name starts with firstUnread. An empty firstUnread matches any
      // name.
      EXPECT_EQ(0u, unread.names.front().find(c.firstUnread));
    }
    // The load finds the same from the list it took the names from.
    Strings names;
    CBifSectionList sections;
    UnreadByFile byFile;
    // The load records its unread sections in byFile under the path it was given. That record must
    // equal what FindUnreadSections found separately.
    LoadBifSections({file}, 1, names, sections, SectionKeys::SetupOnly, nullptr, &byFile);
    DeleteAllSections(sections);
    ASSERT_EQ(1u, byFile.count(file));
    EXPECT_EQ(unread.names, byFile[file].names);
    EXPECT_EQ(unread.total, byFile[file].total);
    EXPECT_EQ(unread.beyondNameCount, byFile[file].beyondNameCount);
  }
  // The last unread name is whole, as the platform lists it with room to spare.
  EXPECT_EQ(name + "4", FindUnreadSections(dir.WinPath("long.bif")).names.back());
}

}  // namespace
