// Fixture of the calibration tests against the simulated boards in virtual time: every sleep
// of a run steps the device and the sample chain by the slept time, so the codes read after a
// wait are the settled live codes of the boards.
#pragma once

#include <cstdint>

#include "acquisition/fpga_fixture.h"
#include "app/ticks.h"
#include "platform/clock.h"
#include "support/ticks.h"

class EtalSimuleTest : public FpgaTest {
 protected:
  void SetUp() override {
    FpgaTest::SetUp();
    simule_ = &dev;
  }
  void TearDown() override {
    SetManualSleepHook(nullptr);
    ResetSampleStream();
    simule_ = nullptr;
    FpgaTest::TearDown();
  }

  // The sample stream started afresh on the fitted boards, the sleeps stepping it.
  static void DemarrerEnTempsVirtuel() {
    ResetSampleStream();
    StartSampleStream();
    SetManualSleepHook(PasSimule);
  }

  // A sleep: the device and the chain go on in 10 ms slices.
  static void PasSimule(int64_t us) {
    while (us > 0) {
      const int64_t tranche = us < 10000 ? us : 10000;
      AdvanceManualClock(tranche);
      simule_->Advance(tranche);
      PROCESS_IT_RAPIDE();
      us -= tranche;
    }
  }

 private:
  static inline SimFpga* simule_ = nullptr;
};
