// Console tone device and its recording test backing. The extra thread plays the beeps; tests
// call the same functions synchronously. The recorder's lists are guarded by one mutex.
#include "platform/tone.h"

#include <fcntl.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include "platform/clock.h"
#include "platform/root.h"
#include "platform/sysio.h"

namespace {

std::atomic<bool> g_enregistre{false};
std::mutex g_mutex;   // guards the recorded lists
std::vector<unsigned long> g_requetes;
std::vector<int> g_attentes;
int g_fd = -1;        // device descriptor (extra thread only)

}  // namespace

bool ToneOpen() {
  if (g_enregistre.load()) return true;
  if (!RootIsSystem()) return false;   // never the host's console from a sandbox root
  g_fd = sys_open("/dev/tty1", O_WRONLY | O_NONBLOCK);
  return g_fd >= 0;
}

void ToneRequest(unsigned long value) {
  if (g_enregistre.load()) {
    std::lock_guard<std::mutex> l(g_mutex);
    g_requetes.push_back(value);
    return;
  }
  if (g_fd >= 0) ioctl(g_fd, KDMKTONE, value);
}

void ToneWait(int ms) {
  if (g_enregistre.load()) {
    std::lock_guard<std::mutex> l(g_mutex);
    g_attentes.push_back(ms);
  }
  SleepMicros(static_cast<int64_t>(ms) * 1000);
}

void ToneClose() {
  if (g_fd >= 0) sys_close(g_fd);
  g_fd = -1;
}

void InstallToneRecorder() {
  ClearRecordedTones();
  g_enregistre.store(true);
}

void InstallDeviceTone() { g_enregistre.store(false); }

std::vector<unsigned long> RecordedToneRequests() {
  std::lock_guard<std::mutex> l(g_mutex);
  return g_requetes;
}

std::vector<int> RecordedToneWaits() {
  std::lock_guard<std::mutex> l(g_mutex);
  return g_attentes;
}

void ClearRecordedTones() {
  std::lock_guard<std::mutex> l(g_mutex);
  g_requetes.clear();
  g_attentes.clear();
}
