// CAN/LIN test fixture: the simulated FPGA started as the acquisition tests start it, the
// settings record zeroed, the CAN/LIN state idle, and helpers to start the mode and to run the
// fast-thread request and the 5 ms read.
#pragma once

#include <string>
#include <vector>

#include "buses/canlin.h"
#include "fpga_fixture.h"

class CanLinTest : public FpgaTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // initCAN and the configuration, as the mode start does, then the mode marked running.
  void Demarrer();
  // Request then fetch, after `us` of virtual time; the merged frames the lists received.
  std::vector<TRAMECAN> Lire(int64_t us = 300000);
  // The packets the device took, by tag.
  std::vector<SimCanPacket> Paquets(uint32_t tag) const;
};
