// The recorder program for end-to-end tests.
#include "support/recorder.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string Programme() {
  const char* b = getenv("VKR_BUILD_DIR");
  return std::string(b && *b ? b : ".") + "/vkr7395";
}

}  // namespace

RecorderProcess::~RecorderProcess() { Stop(); }

bool RecorderProcess::Start(const std::string& display, const std::string& rootHost,
                            const std::string& letters, const std::vector<std::string>& extraEnv) {
  root_ = rootHost;
  xh::ProcSpec spec;
  spec.argv = {Programme(), letters};
  spec.env = {"DISPLAY=" + display, "VKR_ROOT=" + rootHost, "VKR_STATUS_FILE=/var/log/vkr-status"};
  for (const auto& e : extraEnv) spec.env.push_back(e);
  spec.stderr_path = rootHost + ".stderr";
  proc_ = xh::Proc();
  std::string err;
  return xh::Spawn(spec, &proc_, &err);
}

bool RecorderProcess::Wait(int timeout_ms) { return xh::WaitProc(&proc_, timeout_ms); }

void RecorderProcess::Stop() {
  if (proc_.pid > 0 && !proc_.exited) xh::StopProc(&proc_, 2000);
}

bool RecorderProcess::Running() { return proc_.pid > 0 && !xh::WaitProc(&proc_, 0); }

std::map<std::string, std::string> RecorderProcess::Statut() const {
  std::map<std::string, std::string> kv;
  std::ifstream f(root_ + "/var/log/vkr-status");
  std::string line;
  while (std::getline(f, line)) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos) kv[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return kv;
}

long long RecorderProcess::StatusNumber(const std::string& key) const {
  const auto kv = Statut();
  const auto it = kv.find(key);
  if (it == kv.end() || it->second.empty()) return -1;
  return std::atoll(it->second.c_str());
}

std::string RecorderProcess::Stderr() const {
  std::ifstream f(root_ + ".stderr");
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

bool WaitStarted(RecorderProcess& proc, int timeout_ms) {
  for (int t = 0; t <= timeout_ms; t += 50) {
    if (proc.StatusNumber("fin_demarrage") == 1) return true;
    if (!proc.Running()) return false;
    usleep(50000);
  }
  return false;
}
