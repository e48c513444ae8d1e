// Two-point sensor calibration against the simulated boards in virtual time: the raw values at
// the minimum and maximum become X1 and X2, the channel's set-up comes back, the auto-range
// walks by fives up to the board's ceiling, and the settling waits follow the offset DAC.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "acquisition/board_tables.h"
#include "acquisition/fpga_fixture.h"
#include "acquisition/loop_hooks.h"
#include "acquisition/temps_reel.h"
#include "core/demarrage.h"
#include "core/echelle_voie.h"
#include "core/loop_hooks.h"
#include "core/onoff.h"
#include "core/ticks.h"
#include "core/varconf.h"
#include "platform/clock.h"
#include "settings/etal_deux_points.h"
#include "settings/services.h"
#include "support/ticks.h"

namespace {

SimFpga* g_dev = nullptr;

void PasSimule(int64_t us) {
  while (us > 0) {
    const int64_t tranche = us < 10000 ? us : 10000;
    AdvanceManualClock(tranche);
    g_dev->Advance(tranche);
    PROCESS_IT_RAPIDE();
    us -= tranche;
  }
}

// The waits of the measurement (slices of 100 ms and the remainder of the DAC settling; the
// board set-up's relay pulses are not among them here: none is a 100 ms slice).
int64_t TotalMs() {
  int64_t t = 0;
  for (int64_t s : ManualSleeps())
    if (s == 100000) t += s;
  return t / 1000;
}

class DeuxPointsTest : public FpgaTest {
 protected:
  void SetUp() override {
    FpgaTest::SetUp();
    g_dev = &dev;
  }
  void TearDown() override {
    SetManualSleepHook(nullptr);
    ResetSampleStream();
    g_dev = nullptr;
    FpgaTest::TearDown();
  }

  void Demarre(std::initializer_list<int> kinds, int ch) {
    Boards(kinds, 0.02);
    Start();
    INIT_ATTENUATEUR();
    VoieTension(ch, 10, 0, 0);
    Config.TypeFonction[ch] = cChangUnit;
    Config.CoeffFoncC[ch] = 0;
    Config.CoeffFoncD[ch] = 100;
    Config.TabFiltre[ch] = 0;
    MOD_TOTAL_ENTREE(static_cast<char>(ch));
    ResetSampleStream();
    DEMARRAGE_IT();
    for (int s = 0; s < 6; ++s) Mal_IT200->CartePresente[s] = PresenceCarte[s];
    INIT_LEC_TEMPS_REEL();
    Mal_IT200->DemarrageIT.store(1);
    SetManualSleepHook(PasSimule);
    Entree_Courante = static_cast<char>(ch);
  }
};

TEST_F(DeuxPointsTest, MinimumAndMaximumBecomeTheFunctionsRawPoints) {
  Demarre({kSimFast}, 2);
  const float range = Config.RangVoie[2], zero = Config.ZerPosVoie[2];
  const char fonction = Config.TypeFonction[2], filtre = Config.TabFiltre[2];
  const int8_t position = Config.PositionEcran[2];
  dev.SetVolts(2, 2.0);
  VALID_INIT_COEF();
  dev.SetVolts(2, 8.0);
  VALID_INIT_COEF_max();
  // 2 V and 8 V are read on the 12.5 V range (0.1, 0.5 and 2.5 saturate): one code is 12.5/65536.
  const double code = 12.5 / 65536;
  EXPECT_NEAR(Config.CoeffFoncB[2], 2.0, 2 * code + 0.005);
  EXPECT_NEAR(Config.CoeffFoncA[2], 8.0, 2 * code + 0.005);
  EXPECT_FLOAT_EQ(Config.RangVoie[2], range);
  EXPECT_FLOAT_EQ(Config.ZerPosVoie[2], zero);
  EXPECT_EQ(Config.TypeFonction[2], fonction);
  EXPECT_EQ(Config.TabFiltre[2], filtre);
  EXPECT_EQ(Config.PositionEcran[2], position);
}

TEST_F(DeuxPointsTest, SaturatedTwelveChannelBoardStopsAtItsCeiling) {
  Demarre({kSimTwelve}, 3);
  Config.CoeffFoncA[3] = 1234;
  Config.CoeffFoncB[3] = -5;
  dev.SetVolts(3, 45.0);   // beyond every range up to 12.5; 62.5 passes the ceiling of 50
  ClearManualSleeps();
  VALID_INIT_COEF_max();
  VALID_INIT_COEF();
  EXPECT_FLOAT_EQ(Config.CoeffFoncA[3], 1234);
  EXPECT_FLOAT_EQ(Config.CoeffFoncB[3], -5);
  // Per point: 2 s at 0.1, then 2 s at 0.5, 2.5 and 12.5 (no DAC centre change at zero 0).
  EXPECT_EQ(TotalMs(), 2 * 4 * 2000);
}

}  // namespace

TEST(DeuxPoints, CeilingsAndSettlingWaits) {
  const float plafonds[] = {1000, 1000, 50, 100, 2000, 100000, 1000};
  for (int t = 0; t <= 6; ++t) EXPECT_FLOAT_EQ(PLAFOND_RANGE(t), plafonds[t]) << t;
  EXPECT_EQ(ATTENTE_PWM_MS(0.0f, 0.004f), 4);
  EXPECT_EQ(ATTENTE_PWM_MS(0.0f, 20.0f), 10000);
  EXPECT_EQ(ATTENTE_PWM_MS(3.0f, -7.0f), 10000);
  EXPECT_EQ(ATTENTE_PWM_MS(1.0f, 1.0f), 0);
}
