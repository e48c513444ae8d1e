// A raw line client of the recorder's remote port, as a test engineer's program would use it:
// commands end with LF, replies are read line by line.
#pragma once

#include <string>

class ClientTcp {
 public:
  ClientTcp() = default;
  ClientTcp(const ClientTcp&) = delete;
  ClientTcp& operator=(const ClientTcp&) = delete;
  ~ClientTcp();

  // Connects to the loopback port once; Connect(port, timeout_ms) retries until it answers.
  bool Connect(int port);
  bool Connect(int port, int timeout_ms);
  // Sends the line with LF; false when it was not sent whole.
  bool Send(const std::string& line);
  // The next reply line without its LF ("" after 60 s without one or when the peer closed).
  std::string Line();
  // Send then Line.
  std::string Ask(const std::string& query);

 private:
  int fd_ = -1;
  std::string buf_;
};

// The remote port written into a recorder root by GiveOwnPort.
int PortOfRoot(const std::string& root);

class RecorderProcess;
// "RECord ON" until the recorder's acquisition runs, then "RECord TRIG" again until it is past
// its trigger (acquis_trans 3; the pre-trigger may still be filling on a loaded machine).
// False, with why in *why, on time-out.
bool RecordAndTrigger(ClientTcp& client, RecorderProcess& proc, std::string* why);
