// The recorder program run by end-to-end tests: started in a sandbox root on a test display
// with the status file on, its status read back, and the wait for the end of its start-up.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "xharness/process.h"

class RecorderProcess {
 public:
  RecorderProcess() = default;
  RecorderProcess(const RecorderProcess&) = delete;
  RecorderProcess& operator=(const RecorderProcess&) = delete;
  ~RecorderProcess();   // stops the program when it still runs

  // Starts <build>/vkr7395 with the letters, VKR_ROOT = rootHost, DISPLAY = display and
  // VKR_STATUS_FILE = "/var/log/vkr-status"; extraEnv adds "NAME=value" entries. Standard error
  // goes to <rootHost>.stderr.
  bool Start(const std::string& display, const std::string& rootHost,
             const std::string& letters = "DW", const std::vector<std::string>& extraEnv = {});
  // True once the program has ended (reaped); waits up to timeout_ms.
  bool Wait(int timeout_ms);
  void Stop();
  bool Running();

  // Key/value lines of the status file ({} when it is not there yet).
  std::map<std::string, std::string> Statut() const;
  // A status value as a number (-1 when missing).
  long long StatusNumber(const std::string& key) const;
  std::string Stderr() const;

  xh::Proc& proc() { return proc_; }
  const std::string& root() const { return root_; }

 private:
  xh::Proc proc_;
  std::string root_;
};

// Polls the status file every 50 ms for fin_demarrage=1; false on time-out or when the program
// has ended.
bool WaitStarted(RecorderProcess& proc, int timeout_ms);
