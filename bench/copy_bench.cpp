// Copying a package of 20 files of 10 MB into one firmware root: the shell's
// copy as Setup makes it (silent, without the pauses of the ticks), the same
// with every copy checked against its source (size, then content), and, for
// reference, cp and a plain read/write loop over the same files.
//
//   copy_bench [--benchmark_filter=...]
//
// Compare the rates (bytes_per_second): the shell's copy against cp, and the
// checked copy against the copy alone.
#include "install/CopyCheck.h"
#include "install/FileReplacer.h"
#include "install/InstallRules.h"
#include "kit/FileSystem.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kFileCount = 20;
constexpr std::size_t kFileSize = 10 * 1000 * 1000;

std::string WinPath(const fs::path& path) {
  std::string text = path.string();
  for (char& ch : text)
    if (ch == '/') ch = '\\';
  return text;
}

// The package and an empty firmware root for each way of copying.
class CopyPackage {
 public:
  CopyPackage() {
    std::random_device random;
    m_folder = fs::temp_directory_path() / ("tolvane-copy-bench-" + std::to_string(random()));
    fs::create_directories(Package());
    std::mt19937_64 bytes(42);
    std::vector<char> data(kFileSize);
    for (int f = 0; f < kFileCount; ++f) {
      for (std::size_t i = 0; i + 8 <= data.size(); i += 8) {
        const std::uint64_t value = bytes();
        std::memcpy(&data[i], &value, 8);
      }
      std::ofstream out(Package() / Name(f), std::ios::binary);
      out.write(data.data(), static_cast<std::streamsize>(data.size()));
    }
  }
  ~CopyPackage() {
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
  }
  CopyPackage(const CopyPackage&) = delete;
  CopyPackage& operator=(const CopyPackage&) = delete;

  static std::string Name(int f) { return "fw" + std::to_string(100 + f).substr(1) + ".hex"; }
  fs::path Package() const { return m_folder / "FWSetup"; }
  // Where Setup puts a FW file of type ab-12 under a root of this name.
  fs::path Destination(const char* root) const {
    const fs::path folder = m_folder / root / "bus" / "ab-12" / "firmware";
    fs::create_directories(folder);
    return folder;
  }

 private:
  fs::path m_folder;
};

CopyPackage& Package() {
  static CopyPackage package;
  return package;
}

void CountBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFileCount *
                          static_cast<std::int64_t>(kFileSize));
}

void BM_Cp(benchmark::State& state) {
  const CopyPackage& package = Package();
  const std::string command = "cp " + (package.Package() / "*.hex").string() + " " +
                              package.Destination("cp").string() + "/";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("cp failed");
  }
  CountBytes(state);
}

void BM_PlainReadWrite(benchmark::State& state) {
  const CopyPackage& package = Package();
  const fs::path destination = package.Destination("plain");
  std::vector<char> buffer(1 << 20);
  for (auto _ : state) {
    for (int f = 0; f < kFileCount; ++f) {
      const int in = ::open((package.Package() / CopyPackage::Name(f)).c_str(), O_RDONLY);
      const int out =
          ::open((destination / CopyPackage::Name(f)).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      for (ssize_t got; (got = ::read(in, buffer.data(), buffer.size())) > 0;) {
        if (::write(out, buffer.data(), static_cast<std::size_t>(got)) != got)
          state.SkipWithError("write failed");
      }
      ::close(in);
      ::close(out);
    }
  }
  CountBytes(state);
}

std::vector<FileCopyPlan> Plans(const char* root) {
  const CopyPackage& package = Package();
  const fs::path destination = package.Destination(root);
  std::vector<FileCopyPlan> plans;
  for (int f = 0; f < kFileCount; ++f) {
    FileCopyPlan plan;
    plan.rowName = CopyPackage::Name(f);
    plan.source = WinPath(package.Package() / plan.rowName);
    plan.destinations.push_back(WinPath(destination / plan.rowName));
    plans.push_back(plan);
  }
  return plans;
}

void BM_ShellCopy(benchmark::State& state) {
  const std::vector<FileCopyPlan> plans = Plans("shell");
  for (auto _ : state) {
    for (const FileCopyPlan& plan : plans) {
      if (!ShellCopyFiles(plan.source, plan.destinations[0], ShellCopyMode::Silent).Succeeded())
        state.SkipWithError("copy failed");
    }
  }
  CountBytes(state);
}

// The installer's copy: a temporary file beside the destination, checked
// against the source, then renamed over it.
void VerifiedCopies(benchmark::State& state, const char* root, CopyMethod method) {
  const std::vector<FileCopyPlan> plans = Plans(root);
  CFileReplacer replacer(method);
  for (auto _ : state) {
    for (const FileCopyPlan& plan : plans) {
      if (!replacer.Replace(plan.source, plan.destinations[0]).Succeeded())
        state.SkipWithError("copy or check failed");
    }
  }
  CountBytes(state);
}

void BM_ShellCopyVerified(benchmark::State& state) {
  VerifiedCopies(state, "verified", CopyMethod::ShellSilent);
}

void BM_DirectCopyVerified(benchmark::State& state) {
  VerifiedCopies(state, "direct", CopyMethod::Direct);
}

// The check alone, over copies already in place.
void BM_VerifyOnly(benchmark::State& state) {
  const std::vector<FileCopyPlan> plans = Plans("checked");
  CFileReplacer replacer(CopyMethod::Direct);
  for (const FileCopyPlan& plan : plans) replacer.Replace(plan.source, plan.destinations[0]);
  for (auto _ : state) {
    for (const FileCopyPlan& plan : plans) {
      if (CompareFiles(plan.source, plan.destinations[0]) != CopyCheck::Identical)
        state.SkipWithError("check failed");
    }
  }
  CountBytes(state);
}

}  // namespace

BENCHMARK(BM_Cp)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainReadWrite)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ShellCopy)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ShellCopyVerified)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DirectCopyVerified)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_VerifyOnly)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
