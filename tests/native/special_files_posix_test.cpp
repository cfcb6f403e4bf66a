// Description files that are no regular files, as the host makes them: a
// pipe, a socket, a link to a device, a link to nothing and a loop of links.
// The check refuses each at once (a pipe would make a plain read wait for a
// writer for ever), and the loader reads none of them.
#include "package/DescriptionCheck.h"
#include "package/BifSectionList.h"
#include "package/SectionLoader.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

class SocketFile {
 public:
  explicit SocketFile(const std::string& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    m_bound = ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  }
  ~SocketFile() { ::close(m_fd); }
  SocketFile(const SocketFile&) = delete;
  SocketFile& operator=(const SocketFile&) = delete;
  bool Bound() const { return m_bound; }

 private:
  int m_fd;
  bool m_bound = false;
};

TEST(DescriptionCheckOnTheHost, FilesThatAreNoRegularFilesAreRefusedAtOnce) {
  TempFolder dir;
  ASSERT_EQ(0, ::mkfifo(dir.HostPath("pipe.bif").c_str(), 0600));
  const SocketFile socket(dir.HostPath("socket.bif"));
  ASSERT_TRUE(socket.Bound());
  ASSERT_EQ(0, ::symlink("/dev/zero", dir.HostPath("zero.bif").c_str()));
  ASSERT_EQ(0,
            ::symlink(dir.HostPath("nothing.bif").c_str(), dir.HostPath("dangling.bif").c_str()));
  ASSERT_EQ(0, ::symlink(dir.HostPath("loop2.bif").c_str(), dir.HostPath("loop1.bif").c_str()));
  ASSERT_EQ(0, ::symlink(dir.HostPath("loop1.bif").c_str(), dir.HostPath("loop2.bif").c_str()));

  const struct {
    const char* name;
    DescriptionRefusalKind kind;
  } cases[] = {
      {"pipe.bif", DescriptionRefusalKind::NotRegularFile},
      {"socket.bif", DescriptionRefusalKind::NotRegularFile},
      {"zero.bif", DescriptionRefusalKind::NotRegularFile},
      {"dangling.bif", DescriptionRefusalKind::Unreadable},
      {"loop1.bif", DescriptionRefusalKind::Unreadable},
  };
  std::vector<std::string> files;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<DescriptionRefusal> refusal = CheckDescriptionFile(dir.WinPath(c.name));
    ASSERT_TRUE(refusal);
    EXPECT_EQ(c.kind, refusal->kind) << refusal->reason;
    files.push_back(dir.WinPath(c.name));
  }

  dir.WriteFile("good.bif", "[G]\nHW=good\n");
  files.push_back(dir.WinPath("good.bif"));
  std::vector<std::string> names;
  CBifSectionList sections;
  EXPECT_EQ(1, LoadBifSections(files, static_cast<int>(files.size()), names, sections));
  EXPECT_EQ(std::vector<std::string>{"G"}, names);
  DeleteAllSections(sections);
}

}  // namespace
