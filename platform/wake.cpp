// Wake-up events over eventfd: the signal is a counter the kernel keeps, so a signal that comes
// before the wait is never lost. Any thread signals; the waiting thread drains the counter.
#include "platform/wake.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/clock.h"

bool OpenWakeEvent(tWakeEvent& e) {
  if (e.Fd.load() >= 0) return true;
  const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd < 0) return false;
  int vide = -1;
  if (!e.Fd.compare_exchange_strong(vide, fd)) close(fd);   // opened meanwhile by another thread
  return true;
}

bool WakeEventOpen(const tWakeEvent& e) { return e.Fd.load(std::memory_order_relaxed) >= 0; }

void SignalWakeEvent(tWakeEvent& e) {
  const int fd = e.Fd.load(std::memory_order_relaxed);
  if (fd < 0) return;
  const uint64_t un = 1;
  while (write(fd, &un, sizeof un) < 0 && errno == EINTR) {
  }
}

bool WaitWakeEvent(tWakeEvent& e, int64_t micros, const int* inputs, int n) {
  const int fd = e.Fd.load(std::memory_order_relaxed);
  if (fd < 0 || ManualClockInstalled()) {
    SleepMicros(micros);
    return false;
  }
  if (micros > 0) {
    struct pollfd p[8];
    nfds_t k = 0;
    p[k++] = {fd, POLLIN, 0};
    for (int i = 0; i < n && k < 8; ++i)
      if (inputs[i] >= 0) p[k++] = {inputs[i], POLLIN, 0};
    struct timespec ts;
    ts.tv_sec = static_cast<time_t>(micros / 1000000);
    ts.tv_nsec = static_cast<long>(micros % 1000000) * 1000;
    ppoll(p, k, &ts, nullptr);   // an interruption ends the wait early: the caller just passes again
  }
  uint64_t compte = 0;
  ssize_t lu;
  while ((lu = read(fd, &compte, sizeof compte)) < 0 && errno == EINTR) {
  }
  return lu == static_cast<ssize_t>(sizeof compte) && compte > 0;
}
