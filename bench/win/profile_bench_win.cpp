// The platform's profile functions against the portable profile reader, side
// by side in one process: a generated package of description files read the
// way the description loader reads it (the section list of each file, then
// every key of every section, each list up to its first missing index), and
// the bytes of the same files merely read, as the floor: each into memory of
// its own, as the reader keeps it, and all into one buffer.
//
//   profile_bench_win.exe [files [sections [list entries [rounds [noplatform]]]]]
//
// Defaults: 100 files of 100 sections, lists of 10 entries, 5 rounds of the
// portable reader and the floor (the platform's functions get one). The
// files get old time stamps, as files unpacked from an archive have (the
// platform parses a file again on every call while its time stamp is recent).
#include "platform/posix/profile_parser.h"
#include "tests/support/FileAge.h"
#include "tests/support/ProfileCorpus.h"

#include "platform/win32/win32.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The Windows build has no portable backend library: the reader's core and
// the corpus generator are compiled in here.
#include "platform/posix/profile_codepage.cpp"
#include "platform/posix/profile_parser.cpp"
#include "tests/support/ProfileCorpus.cpp"

namespace {

using Clock = std::chrono::steady_clock;

struct Counts {
  std::size_t sections = 0;
  std::size_t calls = 0;
  std::size_t bytes = 0;
};

std::string TempFolder() {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  return std::string(temp) + "tolvane-profile-bench-" + std::to_string(GetCurrentProcessId());
}

void WriteOldFile(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  SetWrittenAnHourAgo(file);
  CloseHandle(file);
}

// Reads the file into bytes, sized to the file: the platform is asked for
// that much only, since it looks at every page of the buffer it is given.
void ReadBytesInto(const std::string& path, std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    bytes.clear();
    return;
  }
  LARGE_INTEGER size;
  GetFileSizeEx(file, &size);
  bytes.resize(static_cast<std::size_t>(size.QuadPart));
  DWORD got = 0;
  ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  bytes.resize(got);
  CloseHandle(file);
}

std::string ReadBytes(const std::string& path) {
  std::string bytes;
  ReadBytesInto(path, bytes);
  return bytes;
}

// The loader's reads of one file through any reader with the platform's
// three functions.
template <typename Names, typename Text, typename Integer>
void ReadPackageFile(Names names, Text text, Integer integer, Counts& counts) {
  std::vector<char> list(65535);
  const std::uint32_t length = names(list.data(), 65535);
  ++counts.calls;
  char value[256];
  for (std::uint32_t start = 0; start < length;) {
    const std::string section(list.data() + start);
    start += static_cast<std::uint32_t>(section.size()) + 1;
    ++counts.sections;
    counts.calls +=
        ReadDescriptionSection([&](const std::string& key) { return text(section, key, value); },
                               [&](const std::string& key) { return integer(section, key); });
  }
}

Counts RunPlatform(const std::vector<std::string>& files) {
  Counts counts;
  for (const std::string& file : files) {
    ReadPackageFile(
        [&](char* buffer, DWORD size) {
          return GetPrivateProfileSectionNamesA(buffer, size, file.c_str());
        },
        [&](const std::string& section, const std::string& key, char* value) {
          return GetPrivateProfileStringA(section.c_str(), key.c_str(), "", value, 256,
                                          file.c_str());
        },
        [&](const std::string& section, const std::string& key) {
          return GetPrivateProfileIntA(section.c_str(), key.c_str(), 0, file.c_str());
        },
        counts);
  }
  return counts;
}

Counts RunPortable(const std::vector<std::string>& files) {
  Counts counts;
  for (const std::string& file : files) {
    std::string bytes = ReadBytes(file);
    counts.bytes += bytes.size();
    const profile::ProfileParser parser = profile::ProfileParser::Parse(std::move(bytes));
    ReadPackageFile(
        [&](char* buffer, std::uint32_t size) { return parser.GetSectionNames(buffer, size); },
        [&](const std::string& section, const std::string& key, char* value) {
          return parser.GetString(section.c_str(), key.c_str(), "", value, 256);
        },
        [&](const std::string& section, const std::string& key) {
          return parser.GetInt(section.c_str(), key.c_str(), 0);
        },
        counts);
  }
  return counts;
}

Counts RunBytesOnly(const std::vector<std::string>& files) {
  Counts counts;
  for (const std::string& file : files) counts.bytes += ReadBytes(file).size();
  return counts;
}

// The same bytes read into one buffer used again for every file, so that no
// fresh memory is touched: the lowest floor.
Counts RunBytesReused(const std::vector<std::string>& files) {
  Counts counts;
  static std::string buffer;
  for (const std::string& file : files) {
    ReadBytesInto(file, buffer);
    counts.bytes += buffer.size();
  }
  return counts;
}

template <typename Run>
double Seconds(Run run, Counts& counts) {
  const auto start = Clock::now();
  counts = run();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned files = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 100;
  const unsigned sections = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 100;
  const unsigned listLength = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 10;
  const int rounds = std::max(1, argc > 4 ? std::atoi(argv[4]) : 5);
  // "noplatform" leaves the platform's functions out (they take minutes).
  const bool measurePlatform = !(argc > 5 && std::strcmp(argv[5], "noplatform") == 0);

  const std::string folder = TempFolder();
  CreateDirectoryA(folder.c_str(), nullptr);
  std::vector<std::string> paths;
  std::size_t packageBytes = 0;
  for (unsigned f = 0; f < files; ++f) {
    const std::string text = MakeDescriptionFile(f, sections, listLength);
    packageBytes += text.size();
    paths.push_back(folder + "\\fw" + std::to_string(f) + ".bif");
    WriteOldFile(paths.back(), text);
  }

  Counts platform;
  Counts portable;
  Counts bytesOnly;
  const double platformSeconds =
      measurePlatform ? Seconds([&] { return RunPlatform(paths); }, platform) : 0.0;
  // The portable reader and the floor take turns, so that both meet the same
  // load of the machine; each gives its median round.
  std::vector<double> portableRounds;
  std::vector<double> bytesRounds;
  std::vector<double> reusedRounds;
  Counts reused;
  for (int round = 0; round < rounds; ++round) {
    portableRounds.push_back(Seconds([&] { return RunPortable(paths); }, portable));
    bytesRounds.push_back(Seconds([&] { return RunBytesOnly(paths); }, bytesOnly));
    reusedRounds.push_back(Seconds([&] { return RunBytesReused(paths); }, reused));
  }
  const double portableSeconds = Median(portableRounds);
  const double bytesSeconds = Median(bytesRounds);
  const double reusedSeconds = Median(reusedRounds);

  std::printf("package: %u files x %u sections, lists of %u, %.1f MB, %d round(s)\n", files,
              sections, listLength, static_cast<double>(packageBytes) / 1e6, rounds);
  std::printf("%-28s %10s %12s %14s %12s\n", "reader", "seconds", "sections/s", "calls/s",
              "x platform");
  auto row = [&](const char* name, double seconds, const Counts& counts) {
    std::printf("%-28s %10.4f %12.0f %14.0f %12.1f\n", name, seconds,
                static_cast<double>(counts.sections) / seconds,
                static_cast<double>(counts.calls) / seconds, platformSeconds / seconds);
  };
  if (measurePlatform) row("platform GetPrivateProfile*", platformSeconds, platform);
  row("portable ProfileParser", portableSeconds, portable);
  std::printf("%-28s %10.4f %12.0f %14s %12.1f\n", "bytes only (floor)", bytesSeconds,
              static_cast<double>(portable.sections) / bytesSeconds, "-",
              platformSeconds / bytesSeconds);
  std::printf("%-28s %10.4f %12.0f %14s %12.1f\n", "bytes into one buffer", reusedSeconds,
              static_cast<double>(portable.sections) / reusedSeconds, "-",
              platformSeconds / reusedSeconds);
  std::printf("portable / bytes only: %.1f\n", portableSeconds / bytesSeconds);
  std::printf("portable / bytes into one buffer: %.1f\n", portableSeconds / reusedSeconds);
  if (measurePlatform &&
      (platform.sections != portable.sections || platform.calls != portable.calls)) {
    std::printf("readers disagree: %zu/%zu sections, %zu/%zu calls\n", platform.sections,
                portable.sections, platform.calls, portable.calls);
  }

  for (const std::string& path : paths) DeleteFileA(path.c_str());
  RemoveDirectoryA(folder.c_str());
  return 0;
}
