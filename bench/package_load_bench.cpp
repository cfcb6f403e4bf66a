// The wizard's package stage on a generated package: every section of every
// description file read by the loader, and the --inspect report over it.
#include "app/Inspect.h"
#include "install/PackageScan.h"
#include "package/SectionLoader.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A package folder of files x sections descriptions of a typical size.
class GeneratedPackage {
 public:
  // Writes files description files named pkg0.bif onward into a randomly named temp folder. Each
  // file holds sections sections, "Coupler 0" onward, with CRLF line ends and the same keys. For
  // {4, 64}, that is four files of 64 identically named sections.
  GeneratedPackage(int files, int sections) {
    std::random_device random;
    m_folder = fs::temp_directory_path() / ("tolvane-load-bench-" + std::to_string(random()));
    fs::create_directories(m_folder);
    for (int f = 0; f < files; ++f) {
      std::ofstream out(m_folder / ("pkg" + std::to_string(f) + ".bif"), std::ios::binary);
      for (int s = 0; s < sections; ++s) {
        out << "[Coupler " << s << "]\r\n"
            << "HW=HW-" << s << "\r\nPSN=750-" << s << "\r\nDESCR=Firmware " << s
            << " ; generated\r\nBOOTMODE=2\r\nFW_BOOT_DELAY=500\r\n"
            << "FASTCODE=0x100,0x80,5\r\nFWL=.\\bus\\ab-" << s << "\\fwl\\loader.hex\r\n"
            << "FW_VERSION=V 1.0\r\nFW=.\\bus\\ab-" << s << "\\fw\\app.hex\r\n"
            << "FW_00=.\\bus\\ab-" << s << "\\fw\\app2.hex\r\n"
            << "PARAM=.\\bus\\ab-" << s << "\\param\\set.bpf\r\n"
            << "BOOTACK_00=ACK\r\nCODEROM_00=0x0000,1,2,0x8000,300\r\n"
            << "CODEROM_01=0x0000,1,2,0x8000,200\r\nRAM_00=0x1000,0x2000\r\n"
            << "NOVRAM_00=0x3000,0x100\r\nNOFWSTART=0\r\n\r\n";
      }
    }
  }
  // The folder is removed with its files; errors are ignored.
  ~GeneratedPackage() {
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
  }
  GeneratedPackage(const GeneratedPackage&) = delete;
  GeneratedPackage& operator=(const GeneratedPackage&) = delete;

  std::string Folder() const { return m_folder.string(); }

 private:
  fs::path m_folder;
};

void BM_LoadBifSections(benchmark::State& state) {
  const GeneratedPackage package(static_cast<int>(state.range(0)),
                                 static_cast<int>(state.range(1)));
  std::vector<std::string> bifFiles;
  // The pattern uses a backslash, the program's own path form; the count found is passed to the
  // loader as is.
  const int fileCount = FindFilePaths(package.Folder() + "\\*.bif", bifFiles);
  std::vector<std::string> sectionNames;
  CBifSectionList sections;
  // Each iteration loads into the same sectionNames and sections; the sections are released once,
  // after the loop.
  for (auto _ : state) {
    benchmark::DoNotOptimize(LoadBifSections(bifFiles, fileCount, sectionNames, sections));
  }
  DeleteAllSections(sections);
  // The rate uses the size of sectionNames as the last load left it, times the iterations.
  state.counters["sections"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(sectionNames.size()),
      benchmark::Counter::kIsRate);
}
// Each pair is files, then sections per file.
BENCHMARK(BM_LoadBifSections)->Args({1, 1})->Args({1, 16})->Args({4, 64})->Args({1, 256});

void BM_InspectReport(benchmark::State& state) {
  const GeneratedPackage package(static_cast<int>(state.range(0)),
                                 static_cast<int>(state.range(1)));
  // The whole report, folder scan included, is built anew on every iteration.
  for (auto _ : state) benchmark::DoNotOptimize(BuildInspectReport(package.Folder()));
}
BENCHMARK(BM_InspectReport)->Args({4, 64});

}  // namespace

BENCHMARK_MAIN();
