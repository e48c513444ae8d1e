// Register bus: every FPGA register, window word, DDR word and print-head word. Offsets are
// bytes from the start of the 1 MB mapping (BAR0), 0..0xFFFFF, multiples of 4.
#pragma once
#include <cstdint>

struct RegisterBus {
  virtual ~RegisterBus() = default;
  virtual uint32_t Read32(uint32_t offset) = 0;
  virtual void Write32(uint32_t offset, uint32_t value) = 0;
  // n reads of one word in a row (a window's data port): destination[i] is the i-th read.
  virtual void ReadRepeat32(uint32_t offset, uint32_t n, uint32_t* destination) {
    for (uint32_t i = 0; i < n; ++i) destination[i] = Read32(offset);
  }
};

constexpr uint32_t BUS_SIZE = 0x100000;

uint32_t BusRead32(uint32_t offset);
// n successive reads of one word (the same as n BusRead32 calls).
void BusReadRepeat32(uint32_t offset, uint32_t n, uint32_t* destination);
void BusWrite32(uint32_t offset, uint32_t value);
// Installs a backing (nullptr = the emulation block). The caller keeps ownership.
void SetRegisterBus(RegisterBus* bus);
RegisterBus* CurrentRegisterBus();
// The program's own emulation block: zero-filled 1 MB, a read returns the last value written.
RegisterBus* EmulationBus();
void ResetEmulationBus();
// Out-of-range or unaligned accesses (>= BUS_SIZE or not a multiple of 4): a read gives 0, a
// write does nothing; each is counted here (whatever the backing) and the first one is shown
// on standard error. ResetEmulationBus zeroes the block and this count.
long BusErrorCount();
