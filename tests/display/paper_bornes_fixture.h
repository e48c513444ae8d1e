// Fixture of the paper scale tests: a sandbox root, the simulated FPGA with its head model on
// the bus, the engine at rest, and a synthetic paper font whose column k of code c is the word
// (c << 8) | (k + 1), so that every glyph column printed names its character and column.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/fpga_sim.h"
#include "platform/fpga_sim_tete.h"
#include "support/temproot.h"

class PaperScaleTest : public TempRootTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  static uint32_t Glyphe(int c, int k) { return (static_cast<uint32_t>(c) << 8) | static_cast<uint32_t>(k + 1); }
  // 32 dots of a bitmap row from dot d (bits past dot 2047 read 0).
  static uint32_t Mot(int row, int d);
  static bool Point(int row, int d);
  // Characters written along the paper from (row, dot): column 0 of each glyph names it.
  static std::string TexteLe(int row, int dot, int n);
  // n head ticks.
  static void Ticks(int n);

  SimFpga dev;

 private:
  uint32_t* anciennePolice_ = nullptr;
  size_t ancienneTaille_ = 0;
  std::vector<uint32_t> police_;
};
