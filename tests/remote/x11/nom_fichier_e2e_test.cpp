// File names set by a remote client while the recorder runs in file mode: every recording after
// FILE:NAME takes the new base name at once, whatever its length, and a refused name changes
// nothing. Raw-socket client against the running program.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/recorder.h"
#include "support/temproot.h"

namespace {

namespace fs = std::filesystem;

// One connection to the remote port; lines end with LF.
class Client {
 public:
  bool Connect(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~Client() {
    if (fd_ >= 0) close(fd_);
  }
  void Send(const std::string& line) {
    const std::string t = line + "\n";
    ASSERT_EQ(send(fd_, t.data(), t.size(), MSG_NOSIGNAL), static_cast<ssize_t>(t.size()));
  }
  // The next reply line ("" after 10 s without one).
  std::string Line() {
    for (int k = 0; k < 500; ++k) {
      const size_t n = buf_.find('\n');
      if (n != std::string::npos) {
        std::string l = buf_.substr(0, n);
        buf_.erase(0, n + 1);
        return l;
      }
      pollfd p = {fd_, POLLIN, 0};
      if (poll(&p, 1, 20) == 1) {
        char b[512];
        const ssize_t r = recv(fd_, b, sizeof b, 0);
        if (r <= 0) return "";
        buf_.append(b, static_cast<size_t>(r));
      }
    }
    return "";
  }
  std::string Ask(const std::string& q) {
    Send(q);
    return Line();
  }

 private:
  int fd_ = -1;
  std::string buf_;
};

int PortOf(const std::string& root) {
  const std::string o = ReadHostFile(root + "/root/vkr7395/conf/option.dat");
  return std::atoi(o.c_str() + o.find("PORT=") + 5);
}

// Recording files under the root, by name.
std::set<std::string> Recordings(const std::string& root) {
  std::set<std::string> s;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root + "/var/ftp", ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string n = it->path().filename().string();
    if (n.size() > 4 && (n.substr(n.size() - 4) == ".rec" || n.substr(n.size() - 4) == ".REC")) s.insert(n);
  }
  return s;
}

class RemoteNomFichier : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-remote-nom"; }
  void SetUp() override {
    RecorderScreenTest::SetUp();
    ASSERT_TRUE(GiveOwnPort(root_));
    ASSERT_TRUE(GiveSerialNumber(root_));
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitUntil([&] { return c_.Connect(PortOf(root_)); }, 20000));
  }
  // RECORD ON then OFF once the new file is there; the name of that file ("" when none came).
  std::string UnEnregistrement() {
    const std::set<std::string> avant = Recordings(root_);
    c_.Send("RECORD ON");
    std::string nouveau;
    WaitUntil(
        [&] {
          for (const std::string& n : Recordings(root_))
            if (!avant.count(n)) nouveau = n;
          return !nouveau.empty();
        },
        20000);
    c_.Send("RECORD OFF");
    EXPECT_TRUE(WaitUntil([&] { return c_.Ask("RECORD ?") == ":RECORD OFF"; }, 20000)) << "still recording";
    return nouveau;
  }
  Client c_;
};

TEST_F(RemoteNomFichier, TheNextRecordingsTakeTheNewNameAtOnce) {
  c_.Send("MODE FILE");
  EXPECT_EQ(c_.Ask("MODE ?"), ":MODE FILE");
  const std::string premier = UnEnregistrement();
  ASSERT_FALSE(premier.empty()) << "no file written";

  c_.Send("FILE:NAME BIN,\"ABC\"");
  EXPECT_EQ(UnEnregistrement(), "ABC0001.rec");
  EXPECT_EQ(UnEnregistrement(), "ABC0002.rec");
  // The shortest and the longest names the command takes.
  c_.Send("FILE:NAME BIN,\"Q\"");
  EXPECT_EQ(UnEnregistrement(), "Q0001.rec");
  const std::string long22 = "ABCDEFGHIJKLMNOPQRSTUV";
  c_.Send("FILE:NAME BIN,\"" + long22 + "\"");
  EXPECT_EQ(UnEnregistrement(), long22 + "0001.rec");
  // Back to a name used before: numbering goes on past the files on the medium.
  c_.Send("FILE:NAME BIN,\"ABC\"");
  EXPECT_EQ(UnEnregistrement(), "ABC0003.rec");
  EXPECT_EQ(c_.Ask("FILE:NAME ?"), ":FILE:NAME BINary,'ABC'");
  // A name longer than the command takes is refused and changes nothing.
  c_.Send("FILE:NAME BIN,\"" + long22 + "W\"");
  EXPECT_EQ(c_.Ask("FILE:NAME ?"), ":FILE:NAME BINary,'ABC'");
  EXPECT_EQ(UnEnregistrement(), "ABC0004.rec");
}

}  // namespace
