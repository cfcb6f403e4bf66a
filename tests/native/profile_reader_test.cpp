// The profile-file functions (platform/profile.h) on the portable backend:
// the layout rules and buffer handling of the platform's profile functions,
// the cache that parses each file once, and input that must neither crash
// the reader nor make it run away.
#include "package/DescriptionCheck.h"
#include "platform/profile.h"
#include "platform/posix/profile_cache.h"
#include "platform/posix/profile_parser.h"
#include "tests/support/ProfileCorpus.h"
#include "tests/support/SectionNameCases.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace {

// A filler byte written into every buffer before a call. Bytes past the reported length that still
// hold it show the call wrote nothing there.
constexpr char kFill = 0x5A;

// Each file under its own name, so that no case sees another's cache entry.
class ProfileFiles {
 public:
  std::string Write(const std::string& bytes) {
    // The counter gives each file a new name, f0.bif, f1.bif and so on, so no cached parse of an
    // earlier case is ever reused.
    const std::string name = "f" + std::to_string(m_count++) + ".bif";
    m_folder.WriteFile(name, bytes);
    return m_folder.WinPath(name);
  }
  const TempFolder& Folder() const { return m_folder; }

 private:
  TempFolder m_folder;
  int m_count = 0;
};

std::string ReadString(const std::string& file, const std::string& section, const std::string& key,
                       const std::string& fallback = "", std::uint32_t size = 256) {
  // The buffer is 8 bytes larger than the size given, so a write past the size would land on the
  // filler instead of outside the vector.
  std::vector<char> buffer(size + 8, kFill);
  const std::uint32_t result =
      profile::GetString(section, key, fallback, buffer.data(), size, file);
  // With a size of 0 the call still runs, but nothing may be written, so the result and the NUL
  // are not checked.
  if (size == 0) return std::string();
  EXPECT_LT(result, size);
  EXPECT_EQ(buffer[result], '\0');
  return std::string(buffer.data(), result);
}

std::string ReadNames(const std::string& file, std::uint32_t size = 65535) {
  std::vector<char> buffer(size + 8, kFill);
  const std::uint32_t result = profile::GetSectionNames(buffer.data(), size, file);
  // The result counts bytes, so the NUL between names stays inside the returned string.
  return std::string(buffer.data(), result);
}

// The explicit length keeps bytes after an embedded NUL, which a plain literal would drop when
// read as a C string.
std::string Text(const char* data, std::size_t size) { return std::string(data, size); }

std::string Letters(std::size_t count) {
  std::string text;
  // The letters cycle through a to z, so Letters(28) is the alphabet followed by "ab". This lets a
  // cut value show where it was cut.
  for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

struct LayoutCase {
  const char* rule;
  std::string file;
  const char* section;
  const char* key;
  std::string expected;
};

TEST(ProfileReader, ReadsValuesByTheLayoutRulesOfTheProfileFunctions) {
  // Each case gets its own file and reads one key into 256 bytes with an empty fallback, so ""
  // stands for a key that reads as missing. Section "" reaches the keys above the first header,
  // but not the keys under "[]".
  const LayoutCase cases[] = {
      {"a ';' line is an ordinary key", "[S]\r\n;k=v\r\n", "S", ";k", "v"},
      {"an inline ';' stays in the value", "[S]\r\nk=a ; b\r\n", "S", "k", "a ; b"},
      {"'#' is ordinary", "[S]\r\n# k=v\r\n", "S", "# k", "v"},
      {"blanks around line and '=' go", "[S]\r\n \t k \t = \t v x \t \r\n", "S", "k", "v x"},
      {"VT, FF and 0x1A are blanks", "[S]\r\n\x0B\x0Ck\x1A=\x1Av\x0C\x0B\r\n", "S", "k", "v"},
      {"0xA0 is no blank", "[S]\r\nk=\xA0v\xA0\r\n", "S", "k", "\xA0v\xA0"},
      {"blanks inside a value stay", "[S]\r\nk=a \t b\r\n", "S", "k", "a \t b"},
      {"double quotes are stripped", "[S]\r\nk=\"v w\"\r\n", "S", "k", "v w"},
      {"single quotes are stripped", "[S]\r\nk='v'\r\n", "S", "k", "v"},
      {"blanks outside quotes go first", "[S]\r\nk= \"v\" \r\n", "S", "k", "v"},
      {"blanks inside quotes stay", "[S]\r\nk=\" v \"\r\n", "S", "k", " v "},
      {"quotes must match", "[S]\r\nk=\"v'\r\n", "S", "k", "\"v'"},
      {"a lone quote stays", "[S]\r\nk=\"\r\n", "S", "k", "\""},
      {"an empty quoted value", "[S]\r\nk=\"\"\r\n", "S", "k", ""},
      {"a quoted ';' stays", "[S]\r\nk=\"a;b\"\r\n", "S", "k", "a;b"},
      {"a note after quotes keeps them", "[S]\r\nk=\"abc\" ; note\r\n", "S", "k", "\"abc\" ; note"},
      {"an unterminated quote stays", "[S]\r\nk=\"abc\r\n", "S", "k", "\"abc"},
      {"section names ignore ASCII case", "[Sec]\r\nKey=v\r\n", "sEC", "kEY", "v"},
      {"other letters keep their case", "[caf\xE9]\r\nk=v\r\n", "CAF\xC9", "k", ""},
      {"reads go to the first section of a name", "[A]\r\nk=1\r\n[a]\r\nk=2\r\nj=3\r\n", "A", "k",
       "1"},
      {"sections of one name are not merged", "[A]\r\nk=1\r\n[a]\r\nj=3\r\n", "a", "j", ""},
      {"the first key of a name wins", "[S]\r\nk=1\r\nK=2\r\n", "S", "k", "1"},
      {"a first key without '=' hides a later one", "[S]\r\nk\r\nk=2\r\n", "S", "k", ""},
      {"a header is trimmed", "[ A ]\r\nk=v\r\n", "A", "k", "v"},
      {"a header runs to the last ']'", "[D]]\r\nk=v\r\n", "D]", "k", "v"},
      {"text after the last ']' is ignored", "[a]b\r\nk=v\r\n", "a", "k", "v"},
      {"'[' without ']' is an ordinary line", "[S]\r\n[ab=c\r\n", "S", "[ab", "c"},
      {"keys before the first header", "k=top\r\n[S]\r\nk=s\r\n", "", "k", "top"},
      {"keys under '[]' are out of reach", "[]\r\nk=v\r\n", "", "k", ""},
      {"a key line without '=' reads as missing", "[S]\r\nflag\r\n", "S", "flag", ""},
      {"the first '=' splits", "[S]\r\na=b=c\r\n", "S", "a", "b=c"},
      {"query names are trimmed", "[S]\r\nk=v\r\n", " S\t", " k ", "v"},
      {"LF line ends", "[S]\nk=v\nj=w\n", "S", "j", "w"},
      {"CR line ends", "[S]\rk=v\rj=w\r", "S", "j", "w"},
      {"LF CR line ends", "[S]\n\rk=v\n\rj=w\n\r", "S", "j", "w"},
      {"no line end at the end", "[S]\r\nk=v", "S", "k", "v"},
      {"a NUL ends the value", Text("[S]\r\nk=ab\0cd\r\n", 13), "S", "k", "ab"},
      {"a NUL ends a key name", Text("[S]\r\nk\0x=v\r\n", 12), "S", "k", "v"},
      {"a UTF-8 file comes back in code page 1252",
       "\xEF\xBB\xBF[S]\r\nk=caf\xC3\xA9 \xE2\x82\xAC \xC4\x80 \xE4\xB8\xAD\r\n", "S", "k",
       "caf\xE9 \x80 A ?"},
      {"names of a UTF-8 file match in Unicode", "\xEF\xBB\xBF[caf\xC3\xA9]\r\nk=v\r\n", "caf\xE9",
       "k", "v"},
      {"a fullwidth quote is no quote", "\xEF\xBB\xBF[S]\r\nk=\xEF\xBC\x82q\xEF\xBC\x82\r\n", "S",
       "k", "\"q\""},
      {"broken UTF-8 becomes '?'",
       "\xEF\xBB\xBF[S]\r\nk=a\xC0\x80"
       "b\xED\xA0\x80"
       "c\r\n",
       "S", "k", "a??b??c"},
      {"UTF-16 little endian", Text("\xFF\xFE[\0S\0]\0\n\0k\0=\0\xE9\0\x00\x01\n\0", 20), "S", "k",
       "\xE9"
       "A"},
      {"UTF-16 big endian", Text("\xFE\xFF\0[\0S\0]\0\n\0k\0=\0v", 16), "S", "k", "v"},
  };
  ProfileFiles files;
  for (const LayoutCase& test : cases) {
    const std::string path = files.Write(test.file);
    // The rule text is printed with a failure, so a mismatch names the case.
    EXPECT_EQ(ReadString(path, test.section, test.key), test.expected) << test.rule;
  }
}

TEST(ProfileReader, ConvertsIntegersAsThePlatformDoes) {
  const struct {
    const char* value;
    std::uint32_t expected;
  } cases[] = {
      {"42", 42},
      {"0x1F", 31},
      {"0X1F", 0},
      {"0b101", 5},
      {"0o17", 15},
      {"-5", 4294967291u},
      {"+7", 7},
      {"12abc", 12},
      {"1e3", 1},
      {"- 5", 0},
      {"-0x10", 4294967280u},
      {"4294967296", 0},
      {"99999999999", 1215752191u},
      {"5 ; c", 5},
      {";5", 0},
      {"\"42\"", 42},
      {"' 42'", 42},
      {"0x", 0},
      {"abc", 0},
      {"\x01\x02 7", 7},
      {"08", 8},
      {"0b2", 0},
      {"0xAbCdEf", 0xABCDEF},
      // Cut to 29 characters before the conversion.
      {"12345678901234567890123456789", 1849262357u},
      {"0x000000000000000000000000001F", 1},
  };
  ProfileFiles files;
  for (const auto& test : cases) {
    const std::string path = files.Write(std::string("[I]\r\nk=") + test.value + "\r\n");
    EXPECT_EQ(profile::GetInt("I", "k", 0, path), test.expected) << test.value;
  }
  // An empty value, an empty quoted value, a line without '=' and a missing key all give the
  // default. A default of -1 comes back as 4294967295.
  const std::string path = files.Write("[I]\r\nempty=\r\nquotes=\"\"\r\nflag\r\n");
  for (const char* key : {"empty", "quotes", "flag", "missing"}) {
    EXPECT_EQ(profile::GetInt("I", key, 42, path), 42u) << key;
    EXPECT_EQ(profile::GetInt("I", key, -1, path), 4294967295u) << key;
  }
}

TEST(ProfileReader, CutsValuesToTheBufferAsThePlatformDoes) {
  ProfileFiles files;
  const std::string path =
      files.Write("[S]\r\nlong=" + Letters(300) + "\r\nq254=\"" + Letters(254) + "\"\r\nq255=\"" +
                  Letters(255) + "\"\r\nq256=\"" + Letters(256) + "\"\r\nq300=\"" + Letters(300) +
                  "\"\r\nshort=abcdef\r\nquoted=\"abcdef\"\r\n");
  // A 256-byte buffer holds at most 255 characters and the NUL, so the 300-letter value is cut to
  // its first 255.
  EXPECT_EQ(ReadString(path, "S", "long"), Letters(255));
  EXPECT_EQ(ReadString(path, "S", "q254"), Letters(254));
  // The closing quote does not fit: the last character that does is dropped.
  EXPECT_EQ(ReadString(path, "S", "q255"), Letters(254));
  // Too long for the rule: only the opening quote goes.
  EXPECT_EQ(ReadString(path, "S", "q256"), Letters(255));
  EXPECT_EQ(ReadString(path, "S", "q300"), Letters(255));

  const struct {
    const char* key;
    std::uint32_t size;
    const char* expected;
  } cases[] = {
      {"short", 1, ""},     {"short", 2, "a"},      {"short", 6, "abcde"},   {"short", 7, "abcdef"},
      {"quoted", 4, "abc"}, {"quoted", 7, "abcde"}, {"quoted", 8, "abcdef"}, {"missing", 2, ""},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(ReadString(path, "S", test.key, "", test.size), test.expected)
        << test.key << " " << test.size;
  }
  char untouched[4] = {kFill, kFill, kFill, kFill};
  // A size of 0 returns 0 and leaves the buffer alone.
  EXPECT_EQ(profile::GetString("S", "short", "", untouched, 0, path), 0u);
  EXPECT_EQ(untouched[0], kFill);
}

TEST(ProfileReader, GivesDefaultsAsThePlatformDoes) {
  ProfileFiles files;
  const std::string path = files.Write("[S]\r\nk=v\r\n");
  const std::string missing = files.Folder().WinPath("missing.bif");
  const std::string noFolder = files.Folder().WinPath("none\\missing.bif");
  files.Folder().MakeFolder("folder.bif");
  const std::string folder = files.Folder().WinPath("folder.bif");
  const struct {
    const char* fallback;
    const char* expected;
  } cases[] = {
      {"dflt", "dflt"}, {"ab  ", "ab"}, {" ", " "}, {"  ", " "}, {"\"q\"", "q"}, {"'q'", "q"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(ReadString(path, "S", "absent", test.fallback), test.expected) << test.fallback;
    EXPECT_EQ(ReadString(path, "absent", "k", test.fallback), test.expected) << test.fallback;
    EXPECT_EQ(ReadString(missing, "S", "k", test.fallback), test.expected) << test.fallback;
  }
  // A file that cannot be opened: the default is copied as it is.
  EXPECT_EQ(ReadString(noFolder, "S", "k", "\"q\""), "\"q\"");
  // Here the trailing blanks of the default still go, while its quotes stay.
  EXPECT_EQ(ReadString(folder, "S", "k", "\"q\"  "), "\"q\"");
  for (const std::string& file : {missing, noFolder, folder}) {
    EXPECT_EQ(profile::GetInt("S", "k", 7, file), 7u);
    char names[4] = {kFill, kFill, kFill, kFill};
    // A file that cannot be read lists no sections: the result is 0 and only the first byte is set
    // to NUL.
    EXPECT_EQ(profile::GetSectionNames(names, sizeof(names), file), 0u);
    EXPECT_EQ(names[0], '\0');
  }
}

TEST(ProfileReader, ListsSectionNamesAndCutsTheListAsThePlatformDoes) {
  ProfileFiles files;
  // Keys above the first header are not listed. [A] and [a] are both listed. Empty and blank
  // headers are left out, and "[ C ]" is trimmed. The returned 8 does not count the final NUL that
  // closes the list.
  const std::string path = files.Write("k=0\r\n[A]\r\n[B]\r\n[a]\r\n[]\r\n[ ]\r\n[ C ]\r\n");
  EXPECT_EQ(ReadNames(path), Text("A\0B\0a\0C\0", 8));

  const std::string three = files.Write("[Alpha]\r\n[Beta]\r\n[Gamma]\r\n");
  const struct {
    std::uint32_t size;
    std::uint32_t result;
    std::string buffer;  // the first size bytes
  } cases[] = {
      {1, 0, Text("\0", 1)},
      {2, 0, Text("\0\0", 2)},
      {3, 1, Text("A\0\0", 3)},
      {7, 5, Text("Alpha\0\0", 7)},
      {8, 6, Text("Alpha\0\0\0", 8)},
      {17, 15, Text("Alpha\0Beta\0Gamm\0\0", 17)},
      {18, 16, Text("Alpha\0Beta\0Gamma\0\0", 18)},
      {19, 17, Text("Alpha\0Beta\0Gamma\0\0", 18) + kFill},
      {30, 17, Text("Alpha\0Beta\0Gamma\0\0", 18)},
  };
  for (const auto& test : cases) {
    std::vector<char> buffer(test.size + 4, kFill);
    EXPECT_EQ(profile::GetSectionNames(buffer.data(), test.size, three), test.result) << test.size;
    EXPECT_EQ(std::string(buffer.data(), test.buffer.size()), test.buffer) << test.size;
    EXPECT_EQ(buffer[test.size], kFill) << test.size;
  }
  char untouched = kFill;
  // A size of 0 writes nothing, not even a NUL.
  EXPECT_EQ(profile::GetSectionNames(&untouched, 0, three), 0u);
  EXPECT_EQ(untouched, kFill);
}

TEST(ProfileReader, ListsAllSectionsOfALongFileUpToTheBuffer) {
  ProfileFiles files;
  std::string text;
  std::string expected;
  for (int i = 0; i < 300; ++i) {
    char name[16];
    std::snprintf(name, sizeof(name), "S%03d", i);
    text += std::string("[") + name + "]\r\nHW=" + std::to_string(i) + "\r\n";
    expected += std::string(name) + '\0';
  }
  const std::string path = files.Write(text);
  EXPECT_EQ(ReadNames(path), expected);
  // Section and key are matched without regard to case, even at the last of 300 sections.
  EXPECT_EQ(ReadString(path, "s299", "hw"), "299");

  text.clear();
  for (int i = 0; i < 100000; ++i)
    text += "[s" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
  const std::string many = files.Write(text);
  std::vector<char> buffer(65535, kFill);
  // The 100000 names do not fit in 65535 bytes, so the cut rule gives 65535 - 2 = 65533, with two
  // NULs at the end.
  EXPECT_EQ(profile::GetSectionNames(buffer.data(), 65535, many), 65533u);
  EXPECT_EQ(buffer[65533], '\0');
  EXPECT_EQ(buffer[65534], '\0');
  // The cut limits only the listing. A read from the very last section still finds its key.
  EXPECT_EQ(ReadString(many, "s99999", "k"), "99999");
}

TEST(ProfileReader, MapsTheProgramsPathsToTheHost) {
  ProfileFiles files;
  const std::string path = files.Write("[S]\r\nk=v\r\n");
  // Any drive letter is dropped, whatever its case, before the file is opened.
  EXPECT_EQ(ReadString("Z:" + path, "S", "k"), "v");
  EXPECT_EQ(ReadString("c:" + path, "S", "k"), "v");
  std::string forward = path;
  for (char& ch : forward) {
    if (ch == '\\') ch = '/';
  }
  // Forward slashes work as separators too. An empty path gives the default.
  EXPECT_EQ(ReadString(forward, "S", "k"), "v");
  EXPECT_EQ(ReadString("", "S", "k", "d"), "d");
}

// The cache must never answer from a file's old contents.
TEST(ProfileReader, SeesEveryChangeOfAFile) {
  TempFolder folder;
  const std::string path = folder.WinPath("a.bif");
  folder.WriteFile("a.bif", "[S]\r\nk=1\r\n");
  EXPECT_EQ(ReadString(path, "S", "k"), "1");
  // Same size, at once: the time stamp may not have moved.
  folder.WriteFile("a.bif", "[S]\r\nk=2\r\n");
  EXPECT_EQ(ReadString(path, "S", "k"), "2");
  folder.WriteFile("a.bif", "[S]\r\nk=three\r\n");
  EXPECT_EQ(ReadString(path, "S", "k"), "three");
  folder.WriteFile("b.tmp", "[S]\r\nk=4\r\n");
  // The rename puts a different file under the same name, with the same content length as before.
  std::filesystem::rename(folder.HostPath("b.tmp"), folder.HostPath("a.bif"));
  EXPECT_EQ(ReadString(path, "S", "k"), "4");
  std::filesystem::remove(folder.HostPath("a.bif"));
  // After the file is removed, the read gives the default, and the old parse is never returned.
  EXPECT_EQ(ReadString(path, "S", "k", "gone"), "gone");
  folder.WriteFile("a.bif", "[S]\r\nk=5\r\n");
  EXPECT_EQ(ReadString(path, "S", "k"), "5");

  // An old file is trusted by its stamp; a change of size still shows.
  folder.WriteFile("old.bif", "[S]\r\nk=old\r\n");
  const std::string oldHost = folder.HostPath("old.bif");
  // Both the access and the modification time are set to a fixed second far in the past, with no
  // nanoseconds.
  const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, oldHost.c_str(), times, 0), 0);
  EXPECT_EQ(ReadString(folder.WinPath("old.bif"), "S", "k"), "old");
  EXPECT_EQ(ReadString(folder.WinPath("old.bif"), "S", "k"), "old");
  // The new content is longer, so the file's size changes along with its stamp.
  folder.WriteFile("old.bif", "[S]\r\nk=newer\r\n");
  EXPECT_EQ(ReadString(folder.WinPath("old.bif"), "S", "k"), "newer");
}

TEST(ProfileReader, APassReadsEachFileAsItFoundItFirst) {
  TempFolder folder;
  const std::string path = folder.WinPath("a.bif");
  const std::string unread = folder.WinPath("b.bif");
  folder.WriteFile("a.bif", "[S]\r\nk=1\r\n");
  folder.WriteFile("b.bif", "[S]\r\nk=1\r\n");
  {
    // While a pass is open, a file already read keeps the contents it had at that first read, even
    // when it is rewritten.
    const profile::ReadPass pass;
    EXPECT_EQ(ReadString(path, "S", "k"), "1");
    folder.WriteFile("a.bif", "[S]\r\nk=2\r\n");
    folder.WriteFile("b.bif", "[S]\r\nk=2\r\n");
    EXPECT_EQ(ReadString(path, "S", "k"), "1");
    // A file first read after its change is read as it is then.
    EXPECT_EQ(ReadString(unread, "S", "k"), "2");
    {
      const profile::ReadPass inner;
      EXPECT_EQ(ReadString(path, "S", "k"), "1");
    }
    // Closing an inner pass keeps the outer one.
    EXPECT_EQ(ReadString(path, "S", "k"), "1");
  }
  // After the last pass closes, the change made inside it shows.
  EXPECT_EQ(ReadString(path, "S", "k"), "2");
  // A new pass looks again.
  folder.WriteFile("a.bif", "[S]\r\nk=3\r\n");
  const profile::ReadPass next;
  EXPECT_EQ(ReadString(path, "S", "k"), "3");
}

TEST(ProfileReader, CacheStaysWithinItsBudget) {
  TempFolder folder;
  constexpr std::size_t kBudget = 1 << 20;
  // The cache is limited to 1 MiB and, as the checks below show, at most 4 entries.
  profile::ProfileCache cache(kBudget, 4);
  std::size_t largest = 0;
  for (int i = 0; i < 12; ++i) {
    const std::string name = "f" + std::to_string(i) + ".bif";
    // The padding cycles through 0, 100000, 200000 and 300000 letters, so the parsers vary in size
    // and several must be dropped to stay in budget.
    const std::string text = "[S]\r\nk=" + std::to_string(i) +
                             "\r\npad=" + Letters(100000 * static_cast<std::size_t>(i % 4)) +
                             "\r\n";
    folder.WriteFile(name, text);
    char value[8];
    const profile::ProfileParser& parser = cache.Get(folder.HostPath(name));
    largest = std::max(largest, parser.MemoryUsage());
    // The value is i written in digits, so the returned length is its digit count, 1 or 2, which
    // fits the 8-byte buffer.
    EXPECT_EQ(parser.GetString("S", "k", "", value, sizeof(value)), std::to_string(i).size());
    EXPECT_LE(cache.EntryCount(), 4u);
    // The budget may be passed by at most the largest single parser seen so far plus 4096 bytes.
    EXPECT_LE(cache.MemoryUsage(), kBudget + largest + 4096);
  }
}

// Whatever the bytes, every answer stays inside its buffer, ends with its
// NUL, and the reader comes back.
// A read remembers the section and key it found for the next one; no order
// of reads may change an answer.
TEST(ProfileReader, AnswersDoNotDependOnTheOrderOfReads) {
  // A fixed seed makes the same shuffle on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (const ProfileCorpusFile& file : MakeProfileCorpus(40)) {
    if (file.bytes.size() > 64 * 1024) continue;
    std::vector<std::string> sections = file.sections;
    std::vector<std::string> keys = file.keys;
    // The names are listed through a separate parser, so that none of the three parsers under test
    // has done a read before its own order starts.
    const profile::ProfileParser listing = profile::ProfileParser::Parse(file.bytes);
    std::vector<char> names(65535);
    const std::uint32_t length = listing.GetSectionNames(names.data(), 65535);
    // Each name is followed by its NUL, so the start moves past the name's length plus one.
    for (std::uint32_t start = 0; start < length;) {
      sections.emplace_back(names.data() + start);
      start += static_cast<std::uint32_t>(sections.back().size()) + 1;
    }
    // The key names the description reader asks for, its first name and its second when there is
    // one, are added to the corpus keys.
    for (const DescriptionKeyNames& key : DescriptionReadNames()) {
      keys.push_back(key.names.front());
      if (key.names.size() > 1) keys.push_back(key.names[1]);
    }
    std::vector<std::pair<std::size_t, std::size_t>> reads;
    // At most 40 sections are used, each paired with every key.
    for (std::size_t s = 0; s < sections.size() && s < 40; ++s) {
      for (std::size_t k = 0; k < keys.size(); ++k) reads.emplace_back(s, k);
    }
    // One answer combines the string read, with a "-" fallback, and the integer read, with a
    // default of -1, so a difference in either one shows.
    auto answer = [&](const profile::ProfileParser& parser, std::size_t s, std::size_t k) {
      char value[256];
      const std::uint32_t got =
          parser.GetString(sections[s].c_str(), keys[k].c_str(), "-", value, sizeof(value));
      return std::string(value, got) + "|" +
             std::to_string(parser.GetInt(sections[s].c_str(), keys[k].c_str(), -1));
    };
    std::vector<std::string> inOrder;
    const profile::ProfileParser forward = profile::ProfileParser::Parse(file.bytes);
    for (const auto& read : reads) inOrder.push_back(answer(forward, read.first, read.second));

    const profile::ProfileParser backward = profile::ProfileParser::Parse(file.bytes);
    // The i-- > 0 form visits the last index down to 0 without the unsigned index wrapping around.
    for (std::size_t i = reads.size(); i-- > 0;) {
      ASSERT_EQ(answer(backward, reads[i].first, reads[i].second), inOrder[i])
          << file.name << " [" << sections[reads[i].first] << "] " << keys[reads[i].second];
    }
    const profile::ProfileParser shuffled = profile::ProfileParser::Parse(file.bytes);
    std::vector<std::size_t> order(reads.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    for (const std::size_t i : order) {
      ASSERT_EQ(answer(shuffled, reads[i].first, reads[i].second), inOrder[i])
          << file.name << " [" << sections[reads[i].first] << "] " << keys[reads[i].second];
    }
  }
}

TEST(ProfileReader, SurvivesBinaryInput) {
  TempFolder folder;
  std::uint32_t state = 12345;
  // A fixed linear congruential step starting from 12345 makes the same bytes on every run. Only
  // its upper 16 bits are used.
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return state >> 16;
  };
  static const char alphabet[] = "[]=\r\n\"'; \t\x1a\0kS0x-";
  // The minus one drops only the literal's closing NUL. The NUL inside the alphabet is kept and
  // can be drawn.
  constexpr std::uint32_t kAlphabetSize = sizeof(alphabet) - 1;
  for (int round = 0; round < 60; ++round) {
    std::string bytes;
    const std::uint32_t size = next() % 8192;
    // Every tenth round, starting at round 1 or round 2, begins with the same marks as the UTF-8
    // and UTF-16 little-endian layout cases above.
    if (round % 10 == 1) bytes = "\xEF\xBB\xBF";
    if (round % 10 == 2) bytes = "\xFF\xFE";
    for (std::uint32_t i = 0; i < size; ++i) {
      // Odd rounds use fully random bytes, and even rounds draw only from the alphabet, so that
      // headers, keys and quotes appear often.
      bytes += round % 2 ? static_cast<char>(next() & 0xFF) : alphabet[next() % kAlphabetSize];
    }
    const std::string name = "bin" + std::to_string(round) + ".bif";
    folder.WriteFile(name, bytes);
    const std::string path = folder.WinPath(name);
    for (std::uint32_t bufferSize : {65535u, 256u, 3u, 2u, 1u}) {
      std::vector<char> buffer(bufferSize + 8, kFill);
      const std::uint32_t names = profile::GetSectionNames(buffer.data(), bufferSize, path);
      // The list is always closed with a NUL inside the buffer, even at a size of 1.
      ASSERT_LE(names, bufferSize - 1);
      EXPECT_EQ(buffer[names], '\0');
      EXPECT_EQ(buffer[bufferSize], kFill);
      for (const char* section : {"S", "", "k"}) {
        for (const char* key : {"k", "S", ""}) {
          // The buffer is refilled before each read, so a stray write from one read cannot hide
          // behind an earlier one.
          std::fill(buffer.begin(), buffer.end(), kFill);
          const std::uint32_t length =
              profile::GetString(section, key, "", buffer.data(), bufferSize, path);
          ASSERT_LT(length, bufferSize);
          EXPECT_EQ(buffer[length], '\0');
          EXPECT_EQ(buffer[bufferSize], kFill);
          // Only the return of GetInt matters here. Its value is not checked.
          profile::GetInt(section, key, 0, path);
        }
      }
    }
  }
}

TEST(ProfileReader, ReadsAHundredMegabyteFileWithinBoundedMemory) {
  TempFolder folder;
  std::string text;
  text.reserve(100u << 20);
  int section = 0;
  while (text.size() < (100u << 20)) {
    // Sections of 100 keys each are added until the text reaches 100 MiB.
    text += "[S" + std::to_string(section++) + "]\r\n";
    for (int key = 0; key < 100; ++key) text += "KEY_" + std::to_string(key) + " = value\r\n";
  }
  text += "[last]\r\nk=" + Letters(10u << 20) + "\r\nend=1";
  const std::size_t size = text.size();
  folder.WriteFile("big.bif", text);
  // The text is freed before the parse, so the test's own copy is no longer held while the file is
  // read.
  text.clear();
  text.shrink_to_fit();

  profile::ProfileCache cache;
  const profile::ProfileParser& parser = cache.Get(folder.HostPath("big.bif"));
  char value[256];
  // The 10 MiB value is cut to the 255 characters that fit in 256 bytes.
  EXPECT_EQ(parser.GetString("last", "k", "", value, sizeof(value)), 255u);
  EXPECT_EQ(parser.GetInt("LAST", "END", 0), 1u);
  // "value" holds no digits, so it reads as 0. As a string it comes back with the blanks around
  // '=' trimmed, 5 characters long.
  EXPECT_EQ(parser.GetInt("S7", "key_99", 0), 0u);
  EXPECT_EQ(parser.GetString("S7", "key_99", "", value, sizeof(value)), 5u);
  std::printf("[ profile ] %zu bytes parsed into %zu bytes\n", size, parser.MemoryUsage());
  // The parsed form may take at most four times the file's size.
  EXPECT_LE(parser.MemoryUsage(), 4 * size);
}

// Lines without '=' are keys without a value: read as missing, and hiding a
// later key of the same name. A description with 200,000 of them (comment
// lines) between its keys reads as any other; a reader that looked for each
// line's '=' anew would take hours over it.
TEST(ProfileReader, ReadsKeysBetweenAQuarterMillionLinesWithoutAnEqualsSign) {
  std::string text = "[NOTES]\r\nfirst=1\r\nhidden\r\n";
  for (int i = 0; i < 200000; ++i) text += "; note " + std::to_string(i) + "\r\n";
  // "hidden=2" stays hidden behind the earlier "hidden" line, and "last = 3" is read with its
  // blanks trimmed.
  text += "hidden=2\r\nlast = 3\r\n[AFTER]\r\nk=4\r\n";
  const profile::ProfileParser parser = profile::ProfileParser::Parse(text);
  char value[256];
  EXPECT_EQ(1u, parser.GetInt("NOTES", "first", 0));
  EXPECT_EQ(0u, parser.GetString("NOTES", "hidden", "", value, sizeof(value)));
  EXPECT_EQ(3u, parser.GetInt("NOTES", "last", 0));
  EXPECT_EQ(4u, parser.GetInt("AFTER", "k", 0));
  // Every note line is a key without a value, so reading one gives the empty fallback.
  EXPECT_EQ(0u, parser.GetString("NOTES", "; note 7", "", value, sizeof(value)));
}

// The description check measures section names as this reader lists them.
TEST(ProfileReader, ListsNamesAsLongAsTheDescriptionCheckMeasuresThem) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const SectionNameCase& c : SectionNameCases()) files.emplace_back(c.name, c.bytes);
  for (const ProfileCorpusFile& file : MakeProfileCorpus())
    files.emplace_back(file.name, file.bytes);
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const profile::ProfileParser parser = profile::ProfileParser::Parse(bytes);
    // The buffer is sized well past the file, so the list is not cut and every name is measured.
    std::vector<char> list(bytes.size() * 2 + 65536);
    const std::uint32_t length =
        parser.GetSectionNames(list.data(), static_cast<std::uint32_t>(list.size()));
    std::size_t longest = 0;
    // The walk moves over each NUL-separated name and keeps the longest length it sees.
    for (std::uint32_t start = 0; start < length;) {
      const std::size_t size = std::strlen(list.data() + start);
      longest = std::max(longest, size);
      start += static_cast<std::uint32_t>(size) + 1;
    }
    EXPECT_EQ(longest, LongestSectionName(bytes));
  }
}

}  // namespace
