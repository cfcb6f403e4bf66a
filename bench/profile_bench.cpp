// The portable profile reader on a generated package of description files
// (every key present, lists of 10 entries), read the way the description
// loader reads it: the section list of each file, then every key of every
// section, each list up to its first missing index. Beside it, the floor:
// merely reading the same files' bytes.
//
// The package is given old time stamps, as files unpacked from an archive
// have; freshly written files are checked by content on every read for
// their first moments.
#include "platform/posix/profile_parser.h"
#include "platform/profile.h"
#include "tests/support/ProfileCorpus.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// The corpus generator is test support without a library of its own.
#include "tests/support/ProfileCorpus.cpp"

namespace {

namespace fs = std::filesystem;

class DescriptionPackage {
 public:
  DescriptionPackage(unsigned files, unsigned sections, unsigned listLength)
      : DescriptionPackage(MakeFiles(files, sections, listLength)) {}

  // One file per text given.
  explicit DescriptionPackage(const std::vector<std::string>& texts) {
    std::random_device random;
    m_folder = fs::temp_directory_path() / ("tolvane-profile-bench-" + std::to_string(random()));
    fs::create_directories(m_folder);
    const timespec anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    for (std::size_t f = 0; f < texts.size(); ++f) {
      const fs::path path = m_folder / ("fw" + std::to_string(f) + ".bif");
      std::ofstream(path, std::ios::binary) << texts[f];
      utimensat(AT_FDCWD, path.c_str(), anHourAgo, 0);
      m_bytes += texts[f].size();
      // The program's own form of the path.
      std::string windowsPath = path.string();
      for (char& ch : windowsPath) {
        if (ch == '/') ch = '\\';
      }
      m_files.push_back(windowsPath);
      m_hostFiles.push_back(path.string());
    }
  }
  ~DescriptionPackage() {
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
  }
  DescriptionPackage(const DescriptionPackage&) = delete;
  DescriptionPackage& operator=(const DescriptionPackage&) = delete;

  const std::vector<std::string>& Files() const { return m_files; }
  const std::vector<std::string>& HostFiles() const { return m_hostFiles; }
  std::size_t Bytes() const { return m_bytes; }

  // Drops the files from the page cache, so that the next read comes from
  // the disk. Written pages can only go once they are on the disk.
  void LeaveOnlyOnDisk() const {
    for (const std::string& file : m_hostFiles) {
      const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) continue;
      fdatasync(fd);
      posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
      close(fd);
    }
  }

 private:
  static std::vector<std::string> MakeFiles(unsigned files, unsigned sections,
                                            unsigned listLength) {
    std::vector<std::string> texts;
    for (unsigned f = 0; f < files; ++f)
      texts.push_back(MakeDescriptionFile(f, sections, listLength));
    return texts;
  }

  fs::path m_folder;
  std::vector<std::string> m_files;
  std::vector<std::string> m_hostFiles;
  std::size_t m_bytes = 0;
};

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct Counts {
  std::size_t sections = 0;
  std::size_t calls = 0;
};

// One file as the loader reads it.
Counts ReadFile(const std::string& file) {
  Counts counts;
  std::vector<char> names(65535);
  const std::uint32_t length = profile::GetSectionNames(names.data(), 65535, file);
  ++counts.calls;
  char value[256];
  for (std::uint32_t start = 0; start < length;) {
    const std::string section(names.data() + start);
    start += static_cast<std::uint32_t>(section.size()) + 1;
    ++counts.sections;
    counts.calls += ReadDescriptionSection(
        [&](const std::string& key) {
          return profile::GetString(section, key, "", value, sizeof(value), file);
        },
        [&](const std::string& key) { return profile::GetInt(section, key, 0, file); });
  }
  return counts;
}

void SetCounters(benchmark::State& state, const Counts& perIteration, std::size_t bytes) {
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["sections/s"] = benchmark::Counter(
      iterations * static_cast<double>(perIteration.sections), benchmark::Counter::kIsRate);
  state.counters["calls/s"] = benchmark::Counter(
      iterations * static_cast<double>(perIteration.calls), benchmark::Counter::kIsRate);
  state.counters["MB/s"] = benchmark::Counter(iterations * static_cast<double>(bytes) / 1e6,
                                              benchmark::Counter::kIsRate);
  state.counters["peak_MB"] = PeakMegabytes();
}

// Reads the file into bytes, sized to the file (a buffer used again keeps
// its memory).
void ReadInto(const std::string& file, std::string& bytes) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    bytes.clear();
    return;
  }
  struct stat info {};
  fstat(fd, &info);
  bytes.resize(static_cast<std::size_t>(info.st_size));
  const ssize_t got = read(fd, bytes.data(), bytes.size());
  bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  close(fd);
}

// Drops the package from the page cache between iterations, untimed, when
// the benchmark reads from the disk.
void FromDiskIfAsked(benchmark::State& state, const DescriptionPackage& package, bool fromDisk) {
  if (!fromDisk) return;
  state.PauseTiming();
  package.LeaveOnlyOnDisk();
  state.ResumeTiming();
}

// The whole package, each file read once per iteration: with more files than
// the cache keeps, every file is parsed anew each time, as on a first load.
// With a pass open, as the loader reads, each file is looked at once; without
// one, on every call. from_disk: the files come from the disk, not the page
// cache.
void BM_ProfileReader_Package(benchmark::State& state) {
  const DescriptionPackage package(static_cast<unsigned>(state.range(0)),
                                   static_cast<unsigned>(state.range(1)), 10);
  const bool inPass = state.range(2) != 0;
  const bool fromDisk = state.range(3) != 0;
  Counts counts;
  for (auto _ : state) {
    FromDiskIfAsked(state, package, fromDisk);
    const std::unique_ptr<profile::ReadPass> pass(inPass ? new profile::ReadPass : nullptr);
    counts = Counts();
    for (const std::string& file : package.Files()) {
      const Counts one = ReadFile(file);
      counts.sections += one.sections;
      counts.calls += one.calls;
    }
  }
  SetCounters(state, counts, package.Bytes());
}
BENCHMARK(BM_ProfileReader_Package)
    ->ArgNames({"files", "sections", "pass", "from_disk"})
    ->Args({100, 100, 1, 0})
    ->Args({100, 100, 1, 1})
    ->Args({100, 100, 0, 0})
    ->Unit(benchmark::kMillisecond);

// One file read again and again from the cache: the cost of the calls alone.
void BM_ProfileReader_CachedFile(benchmark::State& state) {
  const DescriptionPackage package(1, static_cast<unsigned>(state.range(0)), 10);
  Counts counts;
  for (auto _ : state) counts = ReadFile(package.Files().front());
  SetCounters(state, counts, package.Bytes());
}
BENCHMARK(BM_ProfileReader_CachedFile)->Arg(100)->Unit(benchmark::kMillisecond);

// The parser alone: each file's bytes read and parsed once, the same calls
// answered from memory, without the cache's check of the file on every call.
void BM_ProfileParser_Package(benchmark::State& state) {
  const DescriptionPackage package(static_cast<unsigned>(state.range(0)),
                                   static_cast<unsigned>(state.range(1)), 10);
  Counts counts;
  std::vector<char> names(65535);
  char value[256];
  for (auto _ : state) {
    counts = Counts();
    for (const std::string& file : package.HostFiles()) {
      std::string bytes;
      ReadInto(file, bytes);
      const profile::ProfileParser parser = profile::ProfileParser::Parse(std::move(bytes));
      const std::uint32_t length = parser.GetSectionNames(names.data(), 65535);
      ++counts.calls;
      for (std::uint32_t start = 0; start < length;) {
        const std::string section(names.data() + start);
        start += static_cast<std::uint32_t>(section.size()) + 1;
        ++counts.sections;
        counts.calls += ReadDescriptionSection(
            [&](const std::string& key) {
              return parser.GetString(section.c_str(), key.c_str(), "", value, sizeof(value));
            },
            [&](const std::string& key) { return parser.GetInt(section.c_str(), key.c_str(), 0); });
      }
    }
  }
  SetCounters(state, counts, package.Bytes());
}
BENCHMARK(BM_ProfileParser_Package)->Args({100, 100})->Unit(benchmark::kMillisecond);

// The floor: the same files' bytes read from disk (the page cache), nothing
// else. Each file goes into memory of its own, as the reader keeps it; with
// one buffer used again for every file, no fresh memory is touched (the
// lowest floor).
void BM_ReadBytesOnly_Package(benchmark::State& state) {
  const DescriptionPackage package(static_cast<unsigned>(state.range(0)),
                                   static_cast<unsigned>(state.range(1)), 10);
  const bool oneBuffer = state.range(2) != 0;
  const bool fromDisk = state.range(3) != 0;
  std::string reused;
  for (auto _ : state) {
    FromDiskIfAsked(state, package, fromDisk);
    for (const std::string& file : package.HostFiles()) {
      std::string own;
      std::string& bytes = oneBuffer ? reused : own;
      ReadInto(file, bytes);
      benchmark::DoNotOptimize(bytes.data());
    }
  }
  Counts counts;
  counts.sections = static_cast<std::size_t>(state.range(0) * state.range(1));
  SetCounters(state, counts, package.Bytes());
}
BENCHMARK(BM_ReadBytesOnly_Package)
    ->ArgNames({"files", "sections", "one_buffer", "from_disk"})
    ->Args({100, 100, 0, 0})
    ->Args({100, 100, 1, 0})
    ->Args({100, 100, 0, 1})
    ->Unit(benchmark::kMillisecond);

// A file of a million comment lines (lines without '='), then a section with
// one key: its bytes read and parsed, and the section list and that key read
// from it. Beside it the floor: the same bytes read into memory of their own,
// as the reader keeps them.
constexpr unsigned kCommentLines = 1000000;

void BM_ProfileParser_CommentLines(benchmark::State& state) {
  const DescriptionPackage package({MakeCommentLinesFile(kCommentLines)});
  std::vector<char> names(65535);
  char value[256];
  for (auto _ : state) {
    std::string bytes;
    ReadInto(package.HostFiles().front(), bytes);
    const profile::ProfileParser parser = profile::ProfileParser::Parse(std::move(bytes));
    benchmark::DoNotOptimize(parser.GetSectionNames(names.data(), 65535));
    benchmark::DoNotOptimize(parser.GetString("LAST", "k", "", value, sizeof(value)));
  }
  SetCounters(state, Counts{2, 2}, package.Bytes());
}
BENCHMARK(BM_ProfileParser_CommentLines)->Unit(benchmark::kMillisecond);

void BM_ReadBytesOnly_CommentLines(benchmark::State& state) {
  const DescriptionPackage package({MakeCommentLinesFile(kCommentLines)});
  for (auto _ : state) {
    std::string bytes;
    ReadInto(package.HostFiles().front(), bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  SetCounters(state, Counts{1, 0}, package.Bytes());
}
BENCHMARK(BM_ReadBytesOnly_CommentLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
