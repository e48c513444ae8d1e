// Fixture of the FPGA tests: a sandbox root in sim mode (VKR_FPGA=sim) with a simulated device
// the mapper returns, the manual clock, canned lspci answers, dummy bitstreams, the program's
// FPGA, board and scaling globals reset, and at the end a check that the device saw no protocol
// error (tests that provoke one take it with TakeProtocolError).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/fpga_sim.h"
#include "platform/fpga_sim_eeprom.h"
#include "support/temproot.h"

class FpgaTest : public TempRootTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Fits boards of these kinds in slots 0.. (0 = empty slot) with EEPROMs from the builder
  // (coefficients off nominal by `spread`, different per slot and channel).
  void Boards(std::initializer_list<int> kinds, double spread = 0.02);
  // Writes the bitstream files: each holds the date field, then `size` bytes of pattern.
  void Bitstreams(size_t size = 600);
  // The canned lspci answers of one device 1597:0001 at 0xFE000000 (also what sim mode writes).
  void CannedLspci();
  // Bitstreams, canned answers, then XILINX with the DMA reader stand-in in `mode`.
  void Start(int readerMode = 0);
  // Asserts that the device logged exactly one protocol error containing `part`; clears it.
  void TakeProtocolError(const std::string& part);

  SimFpga dev;
  std::vector<SimEepromSpec> specs;   // per slot, as fitted
};

// A voltage channel: range, zero, screen position; no function, DC, no filter.
void VoieTension(int ch, float range, float zero, int position = 0);
