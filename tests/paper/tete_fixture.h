// Print-head test fixture: a sandbox root, the simulated FPGA on the bus with its head model
// cleared, the engine and motor at rest, and head ticks driven synchronously.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/fpga_sim.h"
#include "platform/fpga_sim_tete.h"
#include "support/temproot.h"

class TeteTest : public TempRootTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Starts the paper at a speed code (INIT_MOTEUR) with an F(t) trace.
  void Demarrer(int vitesse);
  // n head ticks (IT_625).
  void Ticks(int n);
  // Channel 0 at the constant code 32768 in the band 200..240 mm, traced at 10 mm/s for 220 dot
  // lines, the emulation strip drawn every 100 ticks as the periodic display does.
  void TracerBandeConstante();
  // The same for any band (millimetres across the paper) and constant code.
  void TracerBande(uint8_t mmMin, uint8_t mmMax, uint16_t code);
  // Dot d of a captured line.
  static bool Point(const SimTeteLigne& l, int d) { return ((l.mots[d / 32] >> (d % 32)) & 1u) != 0; }

  SimFpga dev;

 private:
  uint16_t grille_ = 0, rapport_ = 0;   // paper geometry of the run, put back after the test
};
