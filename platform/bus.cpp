// Register bus: routes every FPGA register, window, DDR and print-head word to the installed
// backing; the default backing is the program's own emulation block (1 MB of words in memory).
// Any thread: the fast thread and the main thread both touch registers without a lock, as on
// the hardware, so the block is made of atomics.
#include "platform/bus.h"

#include <atomic>
#include <cstdio>

namespace {

constexpr uint32_t kWords = BUS_SIZE / 4;

std::atomic<long> g_errors{0};
std::atomic<bool> g_errorShown{false};

// Out of the 1 MB mapping or not word-aligned: counted, shown once on standard error.
bool BadOffset(uint32_t offset) {
  if (offset < BUS_SIZE && (offset & 3u) == 0) return false;
  g_errors.fetch_add(1, std::memory_order_relaxed);
  if (!g_errorShown.exchange(true))
    fprintf(stderr, "register bus: bad offset 0x%X\n", static_cast<unsigned>(offset));
  return true;
}

struct EmulationBlock : RegisterBus {
  std::atomic<uint32_t> words[kWords];   // static storage: zero-filled

  uint32_t Read32(uint32_t offset) override {
    if (BadOffset(offset)) return 0;
    return words[offset / 4].load(std::memory_order_relaxed);
  }
  void Write32(uint32_t offset, uint32_t value) override {
    if (BadOffset(offset)) return;
    words[offset / 4].store(value, std::memory_order_relaxed);
  }
};

EmulationBlock g_emulation;
std::atomic<RegisterBus*> g_bus{nullptr};   // nullptr = the emulation block

inline RegisterBus* Backing() {
  RegisterBus* b = g_bus.load(std::memory_order_acquire);
  return b ? b : &g_emulation;
}

}  // namespace

uint32_t BusRead32(uint32_t offset) {
  if (BadOffset(offset)) return 0;
  return Backing()->Read32(offset);
}

void BusReadRepeat32(uint32_t offset, uint32_t n, uint32_t* destination) {
  if (n == 0) return;
  if (BadOffset(offset)) {
    for (uint32_t i = 0; i < n; ++i) destination[i] = 0;
    return;
  }
  Backing()->ReadRepeat32(offset, n, destination);
}

void BusWrite32(uint32_t offset, uint32_t value) {
  if (BadOffset(offset)) return;
  Backing()->Write32(offset, value);
}

void SetRegisterBus(RegisterBus* bus) { g_bus.store(bus, std::memory_order_release); }

RegisterBus* CurrentRegisterBus() { return Backing(); }

RegisterBus* EmulationBus() { return &g_emulation; }

void ResetEmulationBus() {
  for (std::atomic<uint32_t>& w : g_emulation.words) w.store(0, std::memory_order_relaxed);
  g_errors.store(0);
  g_errorShown.store(false);
}

long BusErrorCount() { return g_errors.load(); }
