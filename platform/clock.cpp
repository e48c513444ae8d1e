// Clock: monotonic and wall time and every sleep of the program. Tests install a manual clock
// whose sleeps advance it at once and are logged. Any thread may call it.
#include "platform/clock.h"
#include "platform/settle.h"

#include <atomic>
#include <cerrno>
#include <mutex>
#include <time.h>

namespace {

std::atomic<bool> g_manual{false};
std::atomic<int64_t> g_manualMono{0};
std::atomic<int64_t> g_manualWall{0};
std::mutex g_sleepsMutex;   // guards g_sleeps
std::vector<int64_t> g_sleeps;
std::atomic<ManualSleepHook> g_sleepHook{nullptr};
std::atomic<int64_t> g_wallOffset{0};
std::atomic<bool> g_virtualSettle{false};
std::atomic<int64_t> g_settleOffset{0};   // added to both real clocks
std::atomic<int64_t> g_settleTotal{0};

int64_t ReadClock(clockid_t id) {
  struct timespec ts;
  clock_gettime(id, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

void ManualSleep(int64_t n) {
  {
    std::lock_guard<std::mutex> lock(g_sleepsMutex);
    g_sleeps.push_back(n);
  }
  const ManualSleepHook hook = g_sleepHook.load();
  if (hook != nullptr) {
    hook(n);
    return;
  }
  g_manualMono.fetch_add(n);
  g_manualWall.fetch_add(n);
}

}  // namespace

int64_t MonoMicros() {
  return g_manual.load() ? g_manualMono.load() : ReadClock(CLOCK_MONOTONIC) + g_settleOffset.load();
}

int64_t WallMicros() {
  return (g_manual.load() ? g_manualWall.load() : ReadClock(CLOCK_REALTIME) + g_settleOffset.load()) +
         g_wallOffset.load();
}

void SetWallOffset(int64_t micros) { g_wallOffset.store(micros); }
int64_t WallOffset() { return g_wallOffset.load(); }

void SleepMicros(int64_t n) {
  if (n <= 0) return;
  if (g_manual.load()) {
    ManualSleep(n);
    return;
  }
  struct timespec ts;
  ts.tv_sec = static_cast<time_t>(n / 1000000);
  ts.tv_nsec = static_cast<long>(n % 1000000) * 1000;
  while (clock_nanosleep(CLOCK_MONOTONIC, 0, &ts, &ts) == EINTR) {
  }
}

void SleepUntilMono(int64_t t) {
  if (g_manual.load()) {
    int64_t now = g_manualMono.load();
    if (t > now) ManualSleep(t - now);
    return;
  }
  t -= g_settleOffset.load();   // the target on the real clock
  if (t <= 0) return;
  struct timespec ts;
  ts.tv_sec = static_cast<time_t>(t / 1000000);
  ts.tv_nsec = static_cast<long>(t % 1000000) * 1000;
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

void SleepSettleMicros(int64_t n) {
  if (n <= 0) return;
  g_settleTotal.fetch_add(n);
  if (!g_manual.load() && g_virtualSettle.load()) {
    g_settleOffset.fetch_add(n);
    return;
  }
  SleepMicros(n);
}

void SetVirtualSettle(bool on) { g_virtualSettle.store(on); }
bool VirtualSettle() { return g_virtualSettle.load(); }
int64_t VirtualSettleOffset() { return g_settleOffset.load(); }
int64_t SettleTotalMicros() { return g_settleTotal.load(); }

void InstallManualClock(int64_t monoStart, int64_t wallStart) {
  g_manualMono.store(monoStart);
  g_manualWall.store(wallStart);
  ClearManualSleeps();
  g_wallOffset.store(0);
  g_manual.store(true);
}

void InstallRealClock() {
  g_manual.store(false);
  g_sleepHook.store(nullptr);
  g_wallOffset.store(0);
}

void SetManualSleepHook(ManualSleepHook hook) { g_sleepHook.store(hook); }

bool ManualClockInstalled() { return g_manual.load(); }

void SetManualWall(int64_t wallMicros) { g_manualWall.store(wallMicros); }

void AdvanceManualClock(int64_t micros) {
  g_manualMono.fetch_add(micros);
  g_manualWall.fetch_add(micros);
}

std::vector<int64_t> ManualSleeps() {
  std::lock_guard<std::mutex> lock(g_sleepsMutex);
  return g_sleeps;
}

void ClearManualSleeps() {
  std::lock_guard<std::mutex> lock(g_sleepsMutex);
  g_sleeps.clear();
}

