// The recorder started while another program holds its remote port: no socket of the recorder
// listens anywhere (the kernel's TCP tables against the descriptors of the process), the status
// file reports the bind failure, and the screen still answers.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/recorder.h"
#include "support/temproot.h"
#include "xharness/xinput.h"

namespace {

namespace fs = std::filesystem;

// Socket inodes of the process's open descriptors.
std::set<std::string> SocketsOf(int pid) {
  std::set<std::string> s;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    const std::string cible = fs::read_symlink(e.path(), ec).string();
    if (!ec && cible.rfind("socket:[", 0) == 0) s.insert(cible.substr(8, cible.size() - 9));
  }
  return s;
}

// Inodes of the listening TCP sockets (state 0A) of the kernel's IPv4 and IPv6 tables.
std::set<std::string> ListeningInodes() {
  std::set<std::string> s;
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream f(table);
    std::string ligne;
    std::getline(f, ligne);   // heading
    while (std::getline(f, ligne)) {
      std::istringstream l(ligne);
      std::string sl, local, distant, etat, tx, tr, retr, uid, timeout, inode;
      l >> sl >> local >> distant >> etat >> tx >> tr >> retr >> uid >> timeout >> inode;
      if (etat == "0A") s.insert(inode);
    }
  }
  return s;
}

class RemotePortOccupe : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-remote-port"; }
};

TEST_F(RemotePortOccupe, ABindFailureLeavesNothingListeningAndTheRecorderRuns) {
  // Another program listens on the port of the option file.
  const int occupant = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);   // not inherited
  ASSERT_GE(occupant, 0);
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(occupant, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(occupant, 1), 0);
  socklen_t l = sizeof a;
  ASSERT_EQ(getsockname(occupant, reinterpret_cast<sockaddr*>(&a), &l), 0);
  ASSERT_TRUE(WriteHostFile(root_ + "/root/vkr7395/conf/name.dat", "QNRX\nVKR7395\n"));
  ASSERT_TRUE(WriteHostFile(root_ + "/root/vkr7395/conf/option.dat",
                            "PORT=" + std::to_string(ntohs(a.sin_port)) + "\n"));
  ASSERT_TRUE(GiveSerialNumber(root_));

  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  // The transport thread reports its start-up error once it has tried.
  for (int k = 0; k < 200 && prog_.StatusNumber("erreur_tcpip") != 2; ++k) usleep(50000);
  EXPECT_EQ(prog_.StatusNumber("erreur_tcpip"), 2);

  const std::set<std::string> ecoute = ListeningInodes();
  const std::set<std::string> siens = SocketsOf(prog_.proc().pid);
  for (const std::string& inode : siens) EXPECT_EQ(ecoute.count(inode), 0u) << "socket " << inode << " listens";
  close(occupant);

  // The screen still answers: Home ends a debug-mode run cleanly.
  xh::MovePointer(Injector(), 640, 400);
  ASSERT_TRUE(xh::TapKeycode(Injector(), 110));
  ASSERT_TRUE(prog_.Wait(20000)) << "still running after the quit key";
  EXPECT_EQ(prog_.proc().ExitCode(), 0) << prog_.Stderr();
}

}  // namespace
