// The shell's copy as the installer uses it: missing folders are made and
// existing files replaced without a question, paths of any length are handed
// over whole, and a copy that fails is reported as failed.
#include "platform/files.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include "platform/win32/win32.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// Watches for windows of this process while a copy runs: a question or an
// error box would block an unattended installation. Whatever appears is
// noted and closed so that the test ends.
class DialogWatch {
 public:
  DialogWatch() : m_thread([this] { Watch(); }) {}
  ~DialogWatch() { Seen(); }
  DialogWatch(const DialogWatch&) = delete;
  DialogWatch& operator=(const DialogWatch&) = delete;

  std::vector<std::string> Seen() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    return m_seen;
  }

 private:
  void Watch() {
    while (!m_stop) {
      ::EnumWindows(&DialogWatch::Check, reinterpret_cast<LPARAM>(this));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  static BOOL CALLBACK Check(HWND hwnd, LPARAM self) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(hwnd, &process);
    if (process != ::GetCurrentProcessId() || !::IsWindowVisible(hwnd)) return TRUE;
    char caption[256] = {};
    ::GetWindowTextA(hwnd, caption, sizeof(caption));
    reinterpret_cast<DialogWatch*>(self)->m_seen.push_back(caption);
    ::PostMessageA(hwnd, WM_CLOSE, 0, 0);
    return TRUE;
  }

  std::atomic<bool> m_stop{false};
  std::vector<std::string> m_seen;
  std::thread m_thread;
};

// Long paths need the extended form to be set up and checked; the copy
// itself gets the plain form, as the installer builds it.
std::wstring Extended(const std::string& path) {
  const int needed = ::MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), needed);
  wide.resize(wide.size() - 1);
  return L"\\\\?\\" + wide;
}

void MakeFolders(const std::string& path) {
  for (std::size_t slash = path.find('\\', 3); slash != std::string::npos;
       slash = path.find('\\', slash + 1))
    ::CreateDirectoryW(Extended(path.substr(0, slash)).c_str(), nullptr);
  ::CreateDirectoryW(Extended(path).c_str(), nullptr);
}

bool WriteAny(const std::string& path, const std::string& content) {
  const HANDLE file = ::CreateFileW(Extended(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = ::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written,
                              nullptr) != FALSE;
  ::CloseHandle(file);
  return ok && written == content.size();
}

// The file's content, or "<missing>".
std::string ReadAny(const std::string& path) {
  // The extended form takes a path as it is; the plain one folds doubled separators.
  const HANDLE file = path.size() < MAX_PATH
                          ? ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                          : ::CreateFileW(Extended(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  char buffer[4096];
  DWORD read = 0;
  ::ReadFile(file, buffer, sizeof(buffer), &read, nullptr);
  ::CloseHandle(file);
  return std::string(buffer, read);
}

// Removes a tree that may hold paths too long for the ordinary functions.
void RemoveTree(const std::wstring& extended) {
  WIN32_FIND_DATAW entry{};
  const HANDLE find = ::FindFirstFileW((extended + L"\\*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring child = extended + L"\\" + name;
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        RemoveTree(child);
      else
        ::DeleteFileW(child.c_str());
    } while (::FindNextFileW(find, &entry) != FALSE);
    ::FindClose(find);
  }
  ::RemoveDirectoryW(extended.c_str());
}

// A path of exactly `length` bytes below base, in folders of at most 200 bytes.
std::string PathOfLength(const std::string& base, std::size_t length, const std::string& name) {
  // Folders of 1 to 200 characters, each with its separator, fill the rest;
  // one character too few for a folder goes to the name instead.
  std::size_t rest = length - base.size() - 1 - name.size();
  if (rest == 1) return PathOfLength(base, length, "f" + name);
  std::string path = base;
  while (rest > 0) {
    std::size_t folder = rest < 201 ? rest : 201;
    if (rest - folder == 1) --folder;
    path += '\\' + std::string(folder - 1, 'd');
    rest -= folder;
  }
  path += '\\' + name;
  return path;
}

TEST(ShellCopy, MakesMissingFoldersAndReplacesFilesWithoutAsking) {
  TempFolder folder;
  folder.WriteFile("pkg/a.bif", "new description");
  folder.WriteFile("pkg/a.hex", "new firmware");
  folder.WriteFile("root/bus/ab-12/firmware/a.hex", "old firmware");

  struct CopyCase {
    const char* name;
    std::string source;
    std::string destination;
    const char* content;
  };
  const CopyCase cases[] = {
      {"new nested folders", folder.WinPath("pkg\\a.bif"),
       folder.WinPath("root\\bus\\AB-12\\info\\a.bif"), "new description"},
      {"existing file", folder.WinPath("pkg\\a.hex"),
       folder.WinPath("root\\bus\\ab-12\\firmware\\a.hex"), "new firmware"},
      {"doubled separators", folder.WinPath("pkg\\a.hex"),
       folder.WinPath("root\\\\bus\\ab-12\\firmware\\a.hex"), "new firmware"},
  };
  for (const CopyCase& copy : cases) {
    SCOPED_TRACE(copy.name);
    DialogWatch watch;
    const ShellCopyResult result = ShellCopy(copy.source, copy.destination);
    EXPECT_EQ(std::vector<std::string>{}, watch.Seen());
    EXPECT_EQ(0, result.shellResult);
    EXPECT_FALSE(result.aborted);
    EXPECT_TRUE(result.Succeeded());
    EXPECT_EQ(copy.content, ReadAny(copy.destination));
  }
}

TEST(ShellCopy, FailedCopiesAreReportedAsFailed) {
  TempFolder folder;
  folder.WriteFile("pkg/a.hex", "firmware");
  folder.WriteFile("root/bus", "a file where a folder must go");

  struct FailCase {
    const char* name;
    std::string source;
    std::string destination;
  };
  const FailCase cases[] = {
      {"file in the way of a folder", folder.WinPath("pkg\\a.hex"),
       folder.WinPath("root\\bus\\ab-12\\firmware\\a.hex")},
      {"missing source", folder.WinPath("pkg\\missing.hex"), folder.WinPath("out\\missing.hex")},
  };
  for (const FailCase& copy : cases) {
    SCOPED_TRACE(copy.name);
    DialogWatch watch;
    const ShellCopyResult result = ShellCopy(copy.source, copy.destination, ShellCopyMode::Silent);
    EXPECT_EQ(std::vector<std::string>{}, watch.Seen());
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ("<missing>", ReadAny(copy.destination));
  }
  EXPECT_EQ("a file where a folder must go", folder.ReadFile("root/bus"));
}

// The shell keeps each path in a buffer of MAX_PATH characters: a longer path,
// as source or as destination, is refused before it gets there and reported
// as a failed copy. Shorter ones are copied or fail, and say which.
TEST(ShellCopy, PathsOfMaxPathOrLongerAreRefused) {
  TempFolder folder;
  for (const std::size_t length : {259u, 260u, 262u, 300u, 600u}) {
    SCOPED_TRACE(length);
    const std::string content = "long " + std::to_string(length);
    const std::string longSource = PathOfLength(folder.WinPath("s"), length, "f.hex");
    const std::string longDestination = PathOfLength(folder.WinPath("t"), length, "f.hex");
    ASSERT_EQ(length, longSource.size());
    ASSERT_EQ(length, longDestination.size());
    MakeFolders(longSource.substr(0, longSource.rfind('\\')));
    ASSERT_TRUE(WriteAny(longSource, content));
    const std::string shortSource = folder.WinPath("short.hex");
    ASSERT_TRUE(WriteAny(shortSource, content));
    const std::string shortDestination = folder.WinPath("out\\" + std::to_string(length));

    struct Copy {
      const char* name;
      std::string source;
      std::string destination;
    };
    const Copy copies[] = {{"long source", longSource, shortDestination},
                           {"long destination", shortSource, longDestination}};
    for (const Copy& copy : copies) {
      SCOPED_TRACE(copy.name);
      DialogWatch watch;
      const ShellCopyResult result =
          ShellCopy(copy.source, copy.destination, ShellCopyMode::Silent);
      EXPECT_EQ(std::vector<std::string>{}, watch.Seen());
      if (length >= MAX_PATH) {
        EXPECT_FALSE(result.Succeeded());
        EXPECT_EQ(ERROR_FILENAME_EXCED_RANGE, result.shellResult);
      }
      EXPECT_EQ(result.Succeeded() ? content : "<missing>", ReadAny(copy.destination));
      EXPECT_EQ(content, ReadAny(copy.source));
    }
  }
  RemoveTree(Extended(folder.WinPath("s")));
  RemoveTree(Extended(folder.WinPath("t")));
}

}  // namespace
