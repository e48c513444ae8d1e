#include "support/client_tcp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "support/recorder.h"
#include "support/temproot.h"

ClientTcp::~ClientTcp() {
  if (fd_ >= 0) close(fd_);
}

bool ClientTcp::Connect(int port) {
  if (fd_ >= 0) close(fd_);
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return true;
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  return false;
}

bool ClientTcp::Connect(int port, int timeout_ms) {
  return WaitUntil([&] { return Connect(port); }, timeout_ms);
}

bool ClientTcp::Send(const std::string& line) {
  const std::string t = line + "\n";
  return fd_ >= 0 && send(fd_, t.data(), t.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(t.size());
}

std::string ClientTcp::Line() {
  // Long enough for a loaded machine: a reply given up on would answer the next query.
  const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (fd_ >= 0) {
    const size_t n = buf_.find('\n');
    if (n != std::string::npos) {
      std::string l = buf_.substr(0, n);
      buf_.erase(0, n + 1);
      return l;
    }
    if (std::chrono::steady_clock::now() >= fin) break;
    pollfd p = {fd_, POLLIN, 0};
    if (poll(&p, 1, 100) == 1) {
      char b[512];
      const ssize_t r = recv(fd_, b, sizeof b, 0);
      if (r <= 0) return "";
      buf_.append(b, static_cast<size_t>(r));
    }
  }
  return "";
}

std::string ClientTcp::Ask(const std::string& query) {
  return Send(query) ? Line() : "";
}

int PortOfRoot(const std::string& root) {
  const std::string o = ReadHostFile(root + "/root/vkr7395/conf/option.dat");
  const size_t p = o.find("PORT=");
  return p == std::string::npos ? -1 : std::atoi(o.c_str() + p + 5);
}

bool RecordAndTrigger(ClientTcp& client, RecorderProcess& proc, std::string* why) {
  if (!client.Send("RECord ON") || !WaitUntil([&] { return proc.StatusNumber("acquis_trans") > 0; }, 60000)) {
    if (why) *why = "no acquisition";
    return false;
  }
  if (!WaitUntil(
          [&] {
            client.Send("RECord TRIG");
            return WaitUntil([&] { return proc.StatusNumber("acquis_trans") == 3; }, 3000);
          },
          90000)) {
    if (why) *why = "no trigger";
    return false;
  }
  return true;
}
