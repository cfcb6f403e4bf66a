// The crash harness: runs packages at the edges of the description format,
// folders of special files, and the fuzz corpora through the real
// Tolvane.exe, as `--inspect FOLDER` and as `/S`, under Wine, and fails when
// a run crashes, hangs, ends with an exit code the README does not list, or
// ends without its complete report (a crash can end a process with exit
// code 0).
//
//   tolvane_crash_harness.exe --work DIR [--seconds N] [--all]
//                             [--corpus DIR]... [--special DIR]...
//
// --work      a folder of the harness's own (emptied first)
// --seconds   the time the fuzz corpora may take, after the rest (default 60)
// --all       every corpus file, and the slow extremes; no time limit
// --corpus    a folder of inputs, each run as a description file
// --special   a folder whose subfolders each hold a package (FWSetup) that
//             only the host can make: pipes, devices, links, odd names
//
// It sets the update tool's registry values itself, so it belongs in a
// throwaway prefix (scripts/crash-harness.sh makes one). Exit code 0 when
// every run ended well, 1 otherwise, 64 on bad usage.
#include "tests/e2e/FileTree.h"
#include "tests/e2e/TolvaneProcess.h"
#include "tests/harness/ExtremePackages.h"
#include "tests/support/FileAge.h"
#include "tests/support/LogStamp.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* kKbrKey = "Software\\ZELK Software\\ZELK-KBR-Update\\Common";
// The exit codes the README lists; 70 (a crash) is a failure here.
const std::set<DWORD> kDocumentedExitCodes = {0, 1, 2, 3, 4, 5, 6, 7, 64, 1618};
constexpr DWORD kExitLogFailed = 4;

struct Options {
  std::string work;
  double seconds = 60;
  bool all = false;
  std::vector<std::string> corpora;
  std::vector<std::string> specials;
};

// A package to run: TEMP is `temp`, the package folder temp\FWSetup.
struct Run {
  std::string name;
  std::string temp;
};

std::wstring Wide(const std::string& ansi) {
  const int length = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, wide.data(), length);
  wide.resize(wide.size() - 1);
  return wide;
}

// Writes through the wide functions with the "\\?\" prefix, so that paths
// beyond MAX_PATH can be made too; gives the file an old time stamp (the
// platform parses a recent file again on every read).
bool WriteOldFile(const std::string& path, const std::string& bytes) {
  const std::wstring wide = L"\\\\?\\" + Wide(path);
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = true;
  for (std::size_t at = 0; ok && at < bytes.size(); at += written) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - at, 1u << 24));
    ok = WriteFile(file, bytes.data() + at, chunk, &written, nullptr) != FALSE && written > 0;
  }
  SetWrittenAnHourAgo(file);
  CloseHandle(file);
  return ok;
}

void SetString(const char* key, const char* name, const std::string& value) {
  HKEY handle = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_WRITE, nullptr, &handle,
                      nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(handle);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  while (start < text.size()) {
    std::string::size_type end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.push_back(data.cFileName);
  } while (FindNextFileA(find, &data));
  FindClose(find);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> FoldersIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = data.cFileName;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && name != "." && name != "..")
      names.push_back(name);
  } while (FindNextFileA(find, &data));
  FindClose(find);
  std::sort(names.begin(), names.end());
  return names;
}

class Harness {
 public:
  explicit Harness(Options options) : m_options(std::move(options)) {}

  int Main() {
    m_started = GetTickCount64();
    RemoveTree(m_options.work);
    if (!MakeFolders(m_options.work)) {
      std::printf("cannot make %s\n", m_options.work.c_str());
      return 1;
    }
    const std::string root = m_options.work + "\\root";
    SetString(kKbrKey, "AppPath", m_options.work + "\\tool");
    SetString(kKbrKey, "BusRoot", root);

    int number = 0;
    for (const ExtremePackage& package : ExtremePackages(m_options.all)) {
      const Run run = Prepare(package, ++number);
      if (!run.temp.empty()) Check(run);
    }
    for (const std::string& special : m_options.specials) {
      for (const std::string& folder : FoldersIn(special))
        Check({"special-" + folder, special + "\\" + folder});
    }
    RunCorpora(number);

    std::printf("crash harness: %d runs in %.0f s, %d failed\n", m_runs, Elapsed(), m_failed);
    return m_failed == 0 ? 0 : 1;
  }

 private:
  double Elapsed() const { return static_cast<double>(GetTickCount64() - m_started) / 1000.0; }

  Run Prepare(const ExtremePackage& package, int number) {
    std::string temp = m_options.work + "\\case" + std::to_string(number);
    if (package.folderLength > 0) {
      // temp\FWSetup of the given length, "\FWSetup" being 8 characters.
      const std::size_t length = package.folderLength - 8;
      if (temp.size() + 2 > length) {
        Fail(package.name, "setup", "the work folder is too long for this case");
        return {};
      }
      temp += "\\" + std::string(length - temp.size() - 1, 'p');
    }
    const std::string folder = temp + "\\FWSetup";
    if (!MakeFolders(folder)) {
      Fail(package.name, "setup", "cannot make " + folder);
      return {};
    }
    for (const PackageFile& file : package.files) {
      if (!WriteOldFile(folder + "\\" + file.name, file.bytes)) {
        Fail(package.name, "setup", "cannot write " + file.name);
        return {};
      }
    }
    return {package.name, temp};
  }

  // Corpus inputs, a batch of them per package. A short run takes batches
  // spread over the corpora until its time is up.
  void RunCorpora(int& number) {
    std::vector<std::string> inputs;
    for (const std::string& corpus : m_options.corpora) {
      for (const std::string& name : FilesIn(corpus)) inputs.push_back(corpus + "\\" + name);
    }
    if (inputs.empty()) return;
    const std::size_t batch = m_options.all ? 8 : 12;
    std::vector<std::size_t> starts;
    for (std::size_t start = 0; start < inputs.size(); start += batch) starts.push_back(start);
    // The same spread order every run: halves, then quarters, ...
    std::vector<std::size_t> order;
    std::vector<bool> taken(starts.size(), false);
    for (std::size_t step = starts.size(); step >= 1; step /= 2) {
      for (std::size_t i = 0; i < starts.size(); i += step) {
        if (!taken[i]) order.push_back(i);
        taken[i] = true;
      }
      if (step == 1) break;
    }
    std::size_t done = 0;
    const double start = Elapsed();
    for (const std::size_t index : order) {
      if (!m_options.all && Elapsed() - start > m_options.seconds) break;
      ExtremePackage package;
      const std::size_t first = starts[index];
      const std::size_t last = std::min(first + batch, inputs.size());
      package.name = "corpus-" + std::to_string(first) + "-" + std::to_string(last - 1);
      for (std::size_t i = first; i < last; ++i) {
        const std::optional<std::string> bytes = ReadBytes(inputs[i]);
        char name[16];
        std::snprintf(name, sizeof(name), "%04zu.bif", i);
        package.files.push_back({name, bytes.value_or("")});
      }
      const Run run = Prepare(package, ++number);
      if (!run.temp.empty()) Check(run);
      done += last - first;
    }
    std::printf("corpus: %zu of %zu inputs run\n", done, inputs.size());
  }

  void Check(const Run& run) {
    CheckInspect(run);
    CheckUnattended(run);
  }

  struct Ended {
    std::string startError;  // "" when the program started
    bool ended = false;
    DWORD exitCode = STILL_ACTIVE;
    double seconds = 0;
    std::string output;
  };

  Ended Start(const Run& run, const char* output, const std::vector<std::string>& args) {
    Ended result;
    StartOptions options;
    options.args = args;
    // A file of each run's own: after a crash, the system's debugger may
    // still hold the one of the run before.
    options.outputFile = run.temp + "\\" + output;
    std::string error;
    const ULONGLONG started = GetTickCount64();
    const std::unique_ptr<TolvaneProcess> process = TolvaneProcess::Start(
        DriverFolder() + "\\Tolvane.exe", {{"TEMP", run.temp}}, error, options);
    if (!process) {
      result.startError = error.empty() ? "cannot start Tolvane.exe" : error;
      return result;
    }
    const DWORD timeout = m_options.all ? 900000 : 120000;
    result.ended = process->WaitForExit(timeout);
    if (!result.ended) process->Kill();
    result.exitCode = process->ExitCode();
    result.seconds = static_cast<double>(GetTickCount64() - started) / 1000.0;
    result.output = ReadBytes(options.outputFile).value_or("");
    return result;
  }

  // Whether the run ended by itself with a documented exit code; says why not.
  bool EndedWell(const Run& run, const char* mode, const Ended& ended) {
    ++m_runs;
    if (!ended.startError.empty()) {
      Fail(run.name, mode, ended.startError);
      return false;
    }
    if (!ended.ended) {
      char seconds[32];
      std::snprintf(seconds, sizeof(seconds), "%.1f", ended.seconds);
      Fail(run.name, mode, std::string("did not end in ") + seconds + " s (killed)");
      return false;
    }
    if (kDocumentedExitCodes.count(ended.exitCode) == 0) {
      Fail(run.name, mode,
           "ended with exit code " + std::to_string(ended.exitCode) + Tail(ended.output));
      return false;
    }
    return true;
  }

  void CheckInspect(const Run& run) {
    const Ended ended = Start(run, "inspect.txt", {"--inspect", run.temp + "\\FWSetup"});
    if (!EndedWell(run, "--inspect", ended)) return;
    // A whole report ends with the closing brace of its object.
    const std::string& out = ended.output;
    if (ended.exitCode == 0 && (out.size() < 2 || out.compare(out.size() - 2, 2, "}\n") != 0)) {
      Fail(run.name, "--inspect", "exit code 0, but the report is cut off" + Tail(out));
      return;
    }
    Passed(run.name, "--inspect", ended);
  }

  void CheckUnattended(const Run& run) {
    const std::string log = run.temp + "\\install.log";
    const Ended ended = Start(run, "unattended.txt", {"/S", "/LOG=" + log});
    if (!EndedWell(run, "/S", ended)) return;
    if (ended.exitCode != kExitLogFailed) {
      // A whole log ends with its exit code and its own path.
      std::vector<std::string> lines = Lines(ReadBytes(log).value_or(""));
      // Each line of the log file begins with its time stamp.
      for (std::string& line : lines)
        if (BeginsWithLogStamp(line)) line = WithoutLogStamp(line);
      const bool whole = lines.size() >= 2 && lines.back() == "Log: " + log &&
                         lines[lines.size() - 2] == "Exit code " + std::to_string(ended.exitCode);
      if (!whole) {
        Fail(run.name, "/S",
             "exit code " + std::to_string(ended.exitCode) + ", but the log is not whole" +
                 (lines.empty() ? std::string(" (empty)") : ": its last line is " + lines.back()));
        return;
      }
    }
    Passed(run.name, "/S", ended);
  }

  static std::string Tail(const std::string& output) {
    const std::vector<std::string> lines = Lines(output);
    std::string tail;
    for (std::size_t i = lines.size() > 3 ? lines.size() - 3 : 0; i < lines.size(); ++i)
      tail += "\n      | " + lines[i].substr(0, 200);
    return tail;
  }

  void Passed(const std::string& name, const char* mode, const Ended& ended) {
    std::printf("ok     %-44s %-9s exit %lu, %.1f s\n", name.c_str(), mode,
                static_cast<unsigned long>(ended.exitCode), ended.seconds);
    std::fflush(stdout);
  }

  void Fail(const std::string& name, const char* mode, const std::string& why) {
    ++m_failed;
    std::printf("FAILED %-44s %-9s %s\n", name.c_str(), mode, why.c_str());
    std::fflush(stdout);
  }

  Options m_options;
  ULONGLONG m_started = 0;
  int m_runs = 0;
  int m_failed = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--work" && hasValue) {
      options.work = argv[++i];
    } else if (arg == "--seconds" && hasValue) {
      options.seconds = std::atof(argv[++i]);
    } else if (arg == "--corpus" && hasValue) {
      options.corpora.push_back(argv[++i]);
    } else if (arg == "--special" && hasValue) {
      options.specials.push_back(argv[++i]);
    } else if (arg == "--all") {
      options.all = true;
    } else {
      std::printf("unknown argument: %s\n", arg.c_str());
      return 64;
    }
  }
  if (options.work.empty()) {
    std::printf("--work DIR is needed\n");
    return 64;
  }
  return Harness(std::move(options)).Main();
}
