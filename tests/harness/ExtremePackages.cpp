/*
 * Builds the packages the crash harness feeds to the installer, each a description `a.bif` plus
 * the small firmware file `a.hex`. Section-name cases come from the shared corpus. The rest grow
 * keys, values, lines, section counts and names, sit at and past the size limit, break encodings,
 * add NUL bytes and noise, or stretch paths. Slow cases are added only when `longRun` is set.
 */
#include "tests/harness/ExtremePackages.h"

#include "tests/support/ProfileCorpus.h"
#include "tests/support/SectionNameCases.h"

#include <algorithm>
#include <cstdint>

namespace {

// 16 << 20 is 16,777,216 bytes: one package is exactly this long and the next one byte longer.
constexpr std::size_t kSizeLimit = std::size_t{16} << 20;
const std::string kFw = "FW=.\\bus\\ab-12\\firmware\\a.hex\r\n";
const std::string kFirmware = ":10000000DEADBEEF\r\n";

ExtremePackage OneDescription(std::string name, std::string bytes) {
  ExtremePackage package;
  package.name = std::move(name);
  package.files = {{"a.bif", std::move(bytes)}, {"a.hex", kFirmware}};
  return package;
}

std::string Sections(std::size_t count) {
  std::string text;
  // `Sections(2)` gives `"[S0]\r\n" + kFw + "[S1]\r\n" + kFw`, so every section has a distinct
  // name and its own FW line.
  for (std::size_t i = 0; i < count; ++i) text += "[S" + std::to_string(i) + "]\r\n" + kFw;
  return text;
}

std::string Utf16Le(const std::u16string& text) {
  std::string bytes;
  for (const char16_t unit : text) {
    // The low byte comes first, so `u'['` (0x005B) becomes 0x5B 0x00. Each unit is split on its
    // own, so lone surrogates pass through unchanged.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// Bytes of every value, the same each run.
std::string Noise(std::size_t size) {
  std::string bytes;
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < size; ++i) {
    // Unsigned wrap-around makes this step modulo 2^32. Only the top byte is kept.
    state = state * 1103515245u + 12345u;
    bytes += static_cast<char>(state >> 24);
  }
  return bytes;
}

}  // namespace

std::vector<ExtremePackage> ExtremePackages(bool longRun) {
  std::vector<ExtremePackage> packages;
  for (const SectionNameCase& c : SectionNameCases())
    packages.push_back(OneDescription(std::string("name-") + c.name, c.bytes));

  const std::string header = "[X]\r\n" + kFw;
  packages.push_back(OneDescription("key-100000", header + std::string(100000, 'K') + "=v\r\n"));
  packages.push_back(
      OneDescription("value-1000000", header + "DESCR=" + std::string(1000000, 'v') + "\r\n"));
  std::string atLimit = header + "DESCR=";
  // Pads with 'v' to exactly `kSizeLimit` bytes, so the DESCR line runs to the limit with no line
  // end.
  atLimit.resize(kSizeLimit, 'v');
  packages.push_back(OneDescription("line-at-size-limit", atLimit));
  // Now `kSizeLimit` + 1 bytes.
  atLimit.push_back('v');
  packages.push_back(OneDescription("over-size-limit", std::move(atLimit)));
  std::string longNames;
  for (int i = 0; i < 4; ++i)
    longNames += "[" + std::string(30000, 'N') + std::to_string(i) + "]\r\n" + kFw;
  packages.push_back(OneDescription("names-beyond-the-list", longNames));
  packages.push_back(OneDescription("comment-lines-100000", header + MakeCommentLinesFile(100000)));
  packages.push_back(
      OneDescription("comment-lines-1000000", header + MakeCommentLinesFile(1000000)));
  packages.push_back(OneDescription("empty", ""));
  packages.push_back(OneDescription("bom-only", "\xEF\xBB\xBF"));
  // The trailing "A" is one byte after even-length UTF-16 text, which leaves the file an odd
  // length.
  packages.push_back(
      OneDescription("utf16-odd-byte", "\xFF\xFE" + Utf16Le(u"[X]\r\nFW=a\r\n") + "A"));
  packages.push_back(OneDescription("utf16-lone-surrogates",
                                    "\xFF\xFE" + Utf16Le(u"[X\xD800]\r\nFW=\xDC00\r\n[\xDBFF")));
  packages.push_back(
      OneDescription("utf8-broken", "\xEF\xBB\xBF[X\xFF\xC3]\r\nFW=a\xE2\x82\r\n[\xF0\x9F"));
  packages.push_back(OneDescription(
      "nul-bytes",
      std::string(1000, '\0') + header + std::string(1000, '\0') + std::string("[\0]", 3)));
  packages.push_back(OneDescription("noise", Noise(1 << 16)));

  // Paths at the platform's limit. The folder's search pattern ("\*.bif")
  // stays within it, so the scan finds both files; the first has a full path
  // of 259 characters, the second one of 260.
  ExtremePackage paths;
  paths.name = "path-259-and-260";
  // 249 + "\" + "abcde.bif" is 259 characters, and "abcdef.bif" makes it 260.
  paths.folderLength = 249;
  paths.files = {{"abcde.bif", header}, {"abcdef.bif", header}, {"a.hex", kFirmware}};
  packages.push_back(paths);

  if (longRun) {
    // The linter reads every key of the 256 sections read: slow on the platform.
    packages.push_back(OneDescription("sections-300", Sections(300)));
    packages.push_back(OneDescription("sections-100000", Sections(100000)));
    std::string keys = header;
    for (int i = 0; i < 1000000; ++i)
      keys += "K" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    // Caps the text at `kSizeLimit`; a shorter text is left as it is.
    keys.resize(std::min(keys.size(), kSizeLimit));
    packages.push_back(OneDescription("keys-to-the-size-limit", keys));
  }
  return packages;
}
