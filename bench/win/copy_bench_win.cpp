// Copying a package of 20 files of 10 MB into one firmware root through the
// real shell (SHFileOperationA, silent), as Setup makes it without the pauses
// of the ticks; the same with every copy checked against its source; and the
// platform's plain CopyFileA of the same files for reference.
//
//   copy_bench_win.exe [rounds]
//
// Each way is timed over the rounds (default 5, after one warm-up round) and
// reported in ms per round, MB/s and relative to the other ways.
#include "install/FileReplacer.h"
#include "install/InstallRules.h"
#include "kit/FileSystem.h"

#include "platform/win32/win32.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFileCount = 20;
constexpr std::size_t kFileSize = 10 * 1000 * 1000;

std::string BenchFolder() {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  return std::string(temp) + "tolvane-copy-bench-" + std::to_string(GetCurrentProcessId());
}

bool WriteFileBytes(const std::string& path, const std::vector<char>& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

std::string Name(int f) { return "fw" + std::to_string(100 + f).substr(1) + ".hex"; }

// Milliseconds per round, after one round to warm the caches.
double MsPerRound(const std::function<bool()>& round, int rounds) {
  if (!round()) return -1;
  const Clock::time_point start = Clock::now();
  for (int r = 0; r < rounds; ++r) {
    if (!round()) return -1;
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / rounds;
}

// Removes the folder and everything in it (the shell's delete, silent).
void RemoveFolder(const std::string& folder) {
  std::vector<char> from(folder.begin(), folder.end());
  from.push_back('\0');
  from.push_back('\0');
  SHFILEOPSTRUCTA operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.data();
  operation.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
  SHFileOperationA(&operation);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  const std::string folder = BenchFolder();
  const std::string package = folder + "\\FWSetup";
  CreateDirectoryA(folder.c_str(), nullptr);
  CreateDirectoryA(package.c_str(), nullptr);
  std::mt19937_64 random(42);
  std::vector<char> bytes(kFileSize);
  for (int f = 0; f < kFileCount; ++f) {
    for (char& value : bytes) value = static_cast<char>(random());
    if (!WriteFileBytes(package + "\\" + Name(f), bytes)) {
      std::fprintf(stderr, "cannot write the package in %s\n", package.c_str());
      return 1;
    }
  }

  // One plan per file into the firmware folder of a root named for the way.
  const auto plans = [&](const char* root) {
    std::vector<FileCopyPlan> list;
    for (int f = 0; f < kFileCount; ++f) {
      FileCopyPlan plan;
      plan.rowName = Name(f);
      plan.source = package + "\\" + plan.rowName;
      plan.destinations.push_back(folder + "\\" + root + "\\bus\\ab-12\\firmware\\" + plan.rowName);
      list.push_back(plan);
    }
    return list;
  };
  const std::vector<FileCopyPlan> plain = plans("plain");
  const std::vector<FileCopyPlan> shell = plans("shell");
  const std::vector<FileCopyPlan> verified = plans("verified");
  const std::vector<FileCopyPlan> direct = plans("direct");
  const std::string plainFolder = folder + "\\plain\\bus\\ab-12\\firmware";
  SHCreateDirectoryExA(nullptr, plainFolder.c_str(), nullptr);

  const double plainMs = MsPerRound(
      [&] {
        for (const FileCopyPlan& plan : plain) {
          if (!CopyFileA(plan.source.c_str(), plan.destinations[0].c_str(), FALSE)) return false;
        }
        return true;
      },
      rounds);
  const double shellMs = MsPerRound(
      [&] {
        for (const FileCopyPlan& plan : shell) {
          if (!ShellCopyFiles(plan.source, plan.destinations[0], ShellCopyMode::Silent).Succeeded())
            return false;
        }
        return true;
      },
      rounds);
  CFileReplacer shellReplacer(CopyMethod::ShellSilent);
  const double verifiedMs = MsPerRound(
      [&] {
        for (const FileCopyPlan& plan : verified) {
          if (!shellReplacer.Replace(plan.source, plan.destinations[0]).Succeeded()) return false;
        }
        return true;
      },
      rounds);
  CFileReplacer directReplacer(CopyMethod::Direct);
  const double directMs = MsPerRound(
      [&] {
        for (const FileCopyPlan& plan : direct) {
          if (!directReplacer.Replace(plan.source, plan.destinations[0]).Succeeded()) return false;
        }
        return true;
      },
      rounds);
  RemoveFolder(folder);
  if (plainMs < 0 || shellMs < 0 || verifiedMs < 0 || directMs < 0) {
    std::fprintf(stderr, "a copy failed\n");
    return 1;
  }

  const double megabytes = kFileCount * static_cast<double>(kFileSize) / 1e6;
  std::printf("package: %d files of %.0f MB, %d round(s)\n", kFileCount,
              static_cast<double>(kFileSize) / 1e6, rounds);
  std::printf("%-34s %10s %10s\n", "way", "ms/round", "MB/s");
  const auto row = [&](const char* name, double ms) {
    std::printf("%-34s %10.1f %10.1f\n", name, ms, megabytes / (ms / 1000.0));
  };
  row("CopyFileA (reference)", plainMs);
  row("shell copy (SHFileOperationA)", shellMs);
  row("shell copy + check", verifiedMs);
  row("direct copy + check", directMs);
  std::printf("shell copy speed / CopyFileA speed: %.2f\n", plainMs / shellMs);
  std::printf("copy + check time / copy time: %.2f\n", verifiedMs / shellMs);
  return 0;
}
