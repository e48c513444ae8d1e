// Calibration against the simulated boards in virtual time: every sleep of a run steps the
// device and the sample chain by the slept time, so the codes read after a wait are the settled
// live codes of the boards.
#pragma once

#include <cstdint>
#include <vector>

#include "acquisition/board_tables.h"
#include "acquisition/fpga_fixture.h"
#include "acquisition/temps_reel.h"
#include "core/demarrage.h"
#include "core/ticks.h"
#include "platform/clock.h"
#include "support/ticks.h"

class EtalFpgaTest : public FpgaTest {
 protected:
  void SetUp() override {
    FpgaTest::SetUp();
    sim_ = &dev;
  }
  void TearDown() override {
    SetManualSleepHook(nullptr);
    ResetSampleStream();
    sim_ = nullptr;
    FpgaTest::TearDown();
  }

  // Starts the sample chain on the device for the boards and channels set up, the run's sleeps
  // stepping them from then on.
  void LanceChaine() {
    ResetSampleStream();
    DEMARRAGE_IT();
    for (int s = 0; s < 6; ++s) Mal_IT200->CartePresente[s] = PresenceCarte[s];
    INIT_LEC_TEMPS_REEL();
    Mal_IT200->DemarrageIT.store(1);
    SetManualSleepHook(PasSimule);
  }

  // Total of the run's calibration waits (its 100 ms steps; the board set-up's relay pulses
  // sleep apart), in milliseconds.
  static int64_t TotalMs(const std::vector<int64_t>& sleeps) {
    int64_t t = 0;
    for (int64_t s : sleeps)
      if (s == 100000) t += s;
    return t / 1000;
  }

 private:
  // A sleep of the run: the device and the chain go on in 10 ms slices.
  static void PasSimule(int64_t us) {
    while (us > 0) {
      const int64_t tranche = us < 10000 ? us : 10000;
      AdvanceManualClock(tranche);
      sim_->Advance(tranche);
      PROCESS_IT_RAPIDE();
      us -= tranche;
    }
  }
  inline static SimFpga* sim_ = nullptr;
};
