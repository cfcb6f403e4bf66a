// The portable profile reader against the platform's own profile functions,
// in one process: every file of the generated corpus is written to disk, and
// for each of its sections and keys (and names that are not there) both give
// their section list, texts and integers with buffers of several sizes. Any
// difference in a result or a buffer byte is a fault of the portable reader.
#include "platform/posix/profile_codepage.h"
#include "platform/posix/profile_parser.h"
#include "platform/utf8.h"
#include "tests/support/FileAge.h"
#include "tests/support/ProfileCorpus.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include "platform/win32/win32.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using profile::ProfileParser;

// Both buffers start out filled with this byte, so a byte that neither reader touches compares
// equal, and a byte that only one of them writes shows up as a difference.
constexpr char kFill = 0x5A;  // what both buffers hold before a call
// Extra bytes placed after the size that each call is given; CheckGuard requires every one of them
// to still hold kFill in our buffer after the call.
constexpr std::uint32_t kGuard = 16;

// Printable ASCII other than the backslash is kept as it is, and every other byte, the backslash
// and NUL included, becomes \xNN, so "a\0b" prints as a\x00b and a failure message shows the exact
// bytes.
std::string Escape(const char* data, std::size_t size) {
  std::string out;
  for (std::size_t i = 0; i < size; ++i) {
    const auto byte = static_cast<unsigned char>(data[i]);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      out += static_cast<char>(byte);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof(hex), "\\x%02X", byte);
      out += hex;
    }
  }
  return out;
}

std::string Escape(const std::string& text) { return Escape(text.data(), text.size()); }

// The file as the platform sees it: missing, unreadable, or its bytes.
ProfileParser LoadLikePlatform(const std::string& path) {
  // Only ERROR_FILE_NOT_FOUND gives the empty parser; any other failure to open, such as a missing
  // folder on the path or a folder opened as a file, gives ProfileParser::Unreadable().
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return GetLastError() == ERROR_FILE_NOT_FOUND ? ProfileParser() : ProfileParser::Unreadable();
  }
  std::string bytes;
  char chunk[65536];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof(chunk), &got, nullptr) && got > 0) bytes.append(chunk, got);
  CloseHandle(file);
  return ProfileParser::Parse(bytes);
}

// Files written just now are parsed again by the platform on every call;
// an old time stamp lets it keep them, which only makes the test faster.
void MakeOld(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  SetWrittenAnHourAgo(file);
  CloseHandle(file);
}

class Comparison {
 public:
  Comparison(const ProfileParser& ours, std::string path, std::string label)
      : m_ours(ours), m_path(std::move(path)), m_label(std::move(label)) {}

  // The length of the whole list (without its closing NUL), as read with a
  // buffer that takes it all.
  std::uint32_t LearnFullNames() {
    // A 16 MiB buffer is assumed to hold any list in the corpus whole; SectionNames uses the
    // stored m_fullNames to tell a cut list from a whole one, so this method must be called before
    // it.
    std::vector<char> buffer(1u << 24);
    m_fullNames = GetPrivateProfileSectionNamesA(buffer.data(), static_cast<DWORD>(buffer.size()),
                                                 m_path.c_str());
    return m_fullNames;
  }

  // Returns the platform's list (names with their NULs).
  std::string SectionNames(std::uint32_t size) {
    // Each buffer gets size plus kGuard bytes of kFill, but only size is passed as the buffer
    // length, so the kGuard bytes after it act as a tripwire.
    std::vector<char> theirs(size + kGuard, kFill);
    std::vector<char> ours(size + kGuard, kFill);
    const DWORD theirResult = GetPrivateProfileSectionNamesA(theirs.data(), size, m_path.c_str());
    const std::uint32_t ourResult = m_ours.GetSectionNames(ours.data(), size);
    ++m_comparisons;
    std::size_t compared = size;
    // A cut list: the platform leaves the buffer's last byte alone, the
    // portable reader closes the list with a second NUL there.
    if (m_fullNames > 0 && size >= 2 && m_fullNames + 2 > size) {
      compared = size - 1;
      if (ours[size - 1] != '\0') Fail("names", size, "second NUL missing after a cut list");
    }
    // The results and the first compared bytes must match; the message shows at most 400 bytes of
    // each side.
    if (theirResult != ourResult ||
        !std::equal(theirs.begin(), theirs.begin() + static_cast<std::ptrdiff_t>(compared),
                    ours.begin())) {
      Fail("names", size,
           "platform " + std::to_string(theirResult) + " '" +
               Escape(theirs.data(), std::min<std::size_t>(compared, 400)) + "' ours " +
               std::to_string(ourResult) + " '" +
               Escape(ours.data(), std::min<std::size_t>(compared, 400)) + "'");
    }
    CheckGuard(ours, size, "names");
    // The caller gets the platform's list clipped to the smaller of its result and size;
    // CompareFile splits the 65535-byte read into the sections it checks.
    return std::string(theirs.data(), std::min<std::size_t>(theirResult, size));
  }

  // Returns the platform's text.
  std::string String(const std::string& section, const std::string& key,
                     const std::string& fallback, std::uint32_t size) {
    std::vector<char> theirs(size + kGuard, kFill);
    std::vector<char> ours(size + kGuard, kFill);
    const DWORD theirResult = GetPrivateProfileStringA(
        section.c_str(), key.c_str(), fallback.c_str(), theirs.data(), size, m_path.c_str());
    const std::uint32_t ourResult =
        m_ours.GetString(section.c_str(), key.c_str(), fallback.c_str(), ours.data(), size);
    ++m_comparisons;
    // All size bytes are compared, including the kFill bytes after the text, so a stray write by
    // either reader beyond its NUL also counts as a difference.
    if (theirResult != ourResult ||
        !std::equal(theirs.begin(), theirs.begin() + size, ours.begin())) {
      Fail("[" + Escape(section) + "] " + Escape(key) + " default '" + Escape(fallback) + "'", size,
           "platform " + std::to_string(theirResult) + " '" +
               Escape(theirs.data(), std::min<std::size_t>(size, 300)) + "' ours " +
               std::to_string(ourResult) + " '" +
               Escape(ours.data(), std::min<std::size_t>(size, 300)) + "'");
    }
    CheckGuard(ours, size, key);
    // CompareFile uses the length of this text to choose the buffer sizes around it.
    return std::string(theirs.data(), std::min<std::size_t>(theirResult, size));
  }

  void Int(const std::string& section, const std::string& key, int fallback) {
    // GetPrivateProfileIntA returns a UINT, so a negative fallback such as -7 is compared in its
    // unsigned form on both sides.
    const UINT theirs =
        GetPrivateProfileIntA(section.c_str(), key.c_str(), fallback, m_path.c_str());
    const std::uint32_t ours = m_ours.GetInt(section.c_str(), key.c_str(), fallback);
    ++m_comparisons;
    if (theirs != ours) {
      Fail("int [" + Escape(section) + "] " + Escape(key) + " default " + std::to_string(fallback),
           0, "platform " + std::to_string(theirs) + " ours " + std::to_string(ours));
    }
  }

  std::size_t Comparisons() const { return m_comparisons; }
  // One function-local static list is shared by every Comparison, so failures from all the files
  // of a test collect in one place; each test clears it before it starts.
  static std::vector<std::string>& Failures() {
    static std::vector<std::string> failures;
    return failures;
  }

 private:
  void Fail(const std::string& what, std::uint32_t size, const std::string& detail) {
    Failures().push_back(m_label + ": " + what + " size " + std::to_string(size) + ": " + detail);
  }
  void CheckGuard(const std::vector<char>& ours, std::uint32_t size, const std::string& what) {
    // Reports only the first changed byte after size, so a single overrun counts as one failure.
    for (std::uint32_t i = size; i < size + kGuard; ++i) {
      if (ours[i] != kFill) {
        Fail(what, size, "wrote past the buffer");
        return;
      }
    }
  }

  const ProfileParser& m_ours;
  std::string m_path;
  std::string m_label;
  std::size_t m_comparisons = 0;
  std::uint32_t m_fullNames = 0;
};

// Splits at each NUL and skips empty pieces, so "A\0B\0\0" gives {"A", "B"}; any text after the
// last NUL is dropped.
std::vector<std::string> SplitNames(const std::string& list) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < list.size()) {
    const std::size_t end = list.find('\0', start);
    if (end == std::string::npos) break;
    if (end > start) names.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// A few of many: the first ones, some from the middle and the last one.
std::vector<std::string> Pick(const std::vector<std::string>& all, std::size_t count) {
  // With 40 names and count 16, the first 8 are taken, then step = 40 / 8 = 5 adds indices 8, 13,
  // … 38 until 15 are held, and the last name, index 39, makes 16.
  if (all.size() <= count) return all;
  std::vector<std::string> picked(all.begin(),
                                  all.begin() + static_cast<std::ptrdiff_t>(count / 2));
  const std::size_t step = all.size() / (count - count / 2);
  for (std::size_t i = count / 2; i < all.size() && picked.size() + 1 < count; i += step) {
    picked.push_back(all[i]);
  }
  picked.push_back(all.back());
  return picked;
}

void CompareFile(const ProfileCorpusFile& file, const std::string& path, std::size_t& total) {
  const ProfileParser ours = LoadLikePlatform(path);
  Comparison compare(ours, path, file.name);

  // For a list of 20 bytes, the loop adds sizes 19 to 22, which lie on both sides of the point
  // where the list and its two NULs just fit; an empty list adds 0 to 2.
  const std::uint32_t full = compare.LearnFullNames();
  const std::string list = compare.SectionNames(65535);
  std::set<std::uint32_t> sizes = {0, 1, 2, 3, 4, 5, 8, 16};
  for (std::uint32_t delta = 0; delta < 4; ++delta) {
    if (full + delta >= 1) sizes.insert(full + delta - 1);
  }
  for (std::uint32_t size : sizes) {
    // Sizes above 65535 are skipped, matching the largest buffer used for the full list.
    if (size <= 65535) compare.SectionNames(size);
  }

  std::vector<std::string> sections = Pick(SplitNames(list), 16);
  // The corpus's own section names are appended; they may name sections that are absent from the
  // file, or repeat names that were already picked.
  sections.insert(sections.end(), file.sections.begin(), file.sections.end());
  const std::vector<std::string> keys = Pick(file.keys, 48);
  for (const std::string& section : sections) {
    for (const std::string& key : keys) {
      // The 256-byte read gives the text. An empty result, from a missing key or an empty value,
      // ends the checks for that key; otherwise the sizes below bracket its end, so for "abc",
      // size 3 cuts the text and size 4 fits it with its NUL.
      const std::string value = compare.String(section, key, "", 256);
      compare.Int(section, key, 0);
      compare.Int(section, key, -7);
      if (value.empty()) continue;
      const auto length = static_cast<std::uint32_t>(value.size());
      for (std::uint32_t size : {1u, 2u, 3u, 30u, length, length + 1, length + 2, length + 3}) {
        compare.String(section, key, "", size);
      }
    }
  }

  // Defaults, for a key that is not there and a section that is not there.
  const char* fallbacks[] = {"fallback", " ",   "  ",   "ab  ",    "  ab",    "\"q\"",
                             "'q'",      "\"q", "\"\"", "\"q\"  ", "\" q \"", "a\tb\t"};
  // Falls back to "S" when neither the file nor the corpus gives a section.
  const std::string someSection = sections.empty() ? std::string("S") : sections.front();
  for (const char* fallback : fallbacks) {
    for (std::uint32_t size : {256u, 1u, 2u, 3u, 4u}) {
      compare.String(someSection, "no such key", fallback, size);
      compare.String("no such section", "HW", fallback, size);
    }
  }
  total += compare.Comparisons();
}

std::string Report(std::size_t total) {
  const auto& failures = Comparison::Failures();
  std::ostringstream out;
  out << failures.size() << " of " << total << " comparisons differ";
  // Only the first 200 failures are listed, although the count covers all of them.
  for (std::size_t i = 0; i < failures.size() && i < 200; ++i) out << "\n  " << failures[i];
  return out.str();
}

TEST(ProfileDifferential, ReaderGivesThePlatformsAnswersForTheWholeCorpus) {
  // The shared failure list outlives a single test, so it is emptied first.
  Comparison::Failures().clear();
  TempFolder folder;
  std::size_t total = 0;
  for (const ProfileCorpusFile& file : MakeProfileCorpus()) {
    folder.WriteFile(file.name, file.bytes);
    const std::string path = folder.WinPath(file.name);
    // MakeOld runs before the comparison, so the platform's first read already sees the old time
    // stamp.
    MakeOld(path);
    CompareFile(file, path, total);
  }
  std::printf("[ profile ] %zu comparisons with the platform\n", total);
  EXPECT_TRUE(Comparison::Failures().empty()) << Report(total);
}

TEST(ProfileDifferential, MissingAndUnreadableFilesGiveTheDefaults) {
  Comparison::Failures().clear();
  TempFolder folder;
  // A folder with a profile's name fails CreateFileA with an error other than file-not-found, so
  // it takes the Unreadable path.
  folder.MakeFolder("folder.bif");
  std::size_t total = 0;
  // The paths cover a missing file, a file below missing folders, a folder, and the temp folder
  // itself for the empty name.
  const std::string paths[] = {folder.WinPath("missing.bif"), folder.WinPath("no\\such\\a.bif"),
                               folder.WinPath("folder.bif"), folder.WinPath("")};
  for (const std::string& path : paths) {
    const ProfileParser ours = LoadLikePlatform(path);
    Comparison compare(ours, path, path);
    compare.LearnFullNames();
    // LearnFullNames has already run, so the cut-list rule in SectionNames applies to these small
    // sizes.
    for (std::uint32_t size : {65535u, 0u, 1u, 2u, 3u}) compare.SectionNames(size);
    for (const char* fallback : {"", "x", "\"q\"", "'q'", "ab  ", " "}) {
      for (std::uint32_t size : {256u, 0u, 1u, 2u, 3u}) compare.String("S", "k", fallback, size);
    }
    compare.Int("S", "k", 0);
    compare.Int("S", "k", 42);
    total += compare.Comparisons();
  }
  EXPECT_TRUE(Comparison::Failures().empty()) << Report(total);
}

// The conversions behind files with a byte-order mark, character by character
// against the platform's own.
TEST(ProfileDifferential, TextConversionsAreThePlatforms) {
  // All 256 bytes pass through the active code page, one byte to one UTF-16 unit.
  for (unsigned byte = 0; byte < 256; ++byte) {
    const char ansi = static_cast<char>(byte);
    wchar_t unit = 0;
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, &ansi, 1, &unit, 1), 1);
    EXPECT_EQ(static_cast<unsigned>(profile::AnsiToUnicode(static_cast<unsigned char>(byte))),
              static_cast<unsigned>(unit))
        << byte;
  }
  // Every 16-bit unit, surrogates included, converts to a single byte; only ansi[0] is compared
  // with ours.
  for (unsigned code = 0; code < 0x10000; ++code) {
    const auto unit = static_cast<wchar_t>(code);
    char ansi[4] = {};
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, &unit, 1, ansi, sizeof(ansi), nullptr, nullptr), 1);
    EXPECT_EQ(profile::UnicodeToAnsi(static_cast<char16_t>(code)), ansi[0]) << code;
  }
  // UTF-8 made of pieces of sequences, broken ones and cut ones included.
  const std::string pieces[] = {"a",
                                "\xC3\xA9",
                                "\xC3",
                                "\xA9",
                                "\xE2\x82\xAC",
                                "\xE2\x82",
                                "\xF0\x9F\x98\x80",
                                "\xF0\x9F",
                                "\xED\xA0\x80",
                                "\xC0\x80",
                                "\xC1\xBF",
                                "\xE0\x80\x80",
                                "\xF4\x90\x80\x80",
                                "\xF5",
                                "\xFF",
                                "\x80",
                                "\xEF\xBF\xBF",
                                std::string(1, '\0')};
  // A linear congruential generator with a fixed seed produces the same 20000 texts of 1 to 9
  // pieces on every run; the bits from state >> 16 pick each piece.
  std::uint32_t state = 7;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int count = 1 + round % 9;
    for (int p = 0; p < count; ++p) {
      state = state * 1103515245u + 12345u;
      text += pieces[(state >> 16) % std::size(pieces)];
    }
    const int size = static_cast<int>(text.size());
    // The length is passed explicitly, so the NUL piece is converted like any other byte instead
    // of ending the text; the first call asks for the size and the second call fills the buffer.
    const int needed = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring theirs(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, theirs.data(), needed);
    const std::u16string ours = DecodeUtf8(text.data(), text.size());
    // The lengths are compared first, so the loop over the units stays within both strings.
    ASSERT_EQ(ours.size(), theirs.size()) << Escape(text);
    for (std::size_t i = 0; i < ours.size(); ++i) {
      ASSERT_EQ(static_cast<unsigned>(ours[i]), static_cast<unsigned>(theirs[i])) << Escape(text);
    }
  }
}

}  // namespace
