// Two-point sensor calibration against the simulated boards in virtual time: the raw values at
// the minimum and maximum become X1 and X2, the channel's set-up comes back, the auto-range
// walks by fives up to the board's ceiling, and the settling waits follow the offset DAC.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "acquisition/board_tables.h"
#include "acquisition/echelle_calcul.h"
#include "acquisition/temps_reel.h"
#include "app/demarrage.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "app/ticks.h"
#include "core/varconf.h"
#include "platform/clock.h"
#include "settings/etal_deux_points.h"
#include "settings/services.h"
#include "etal_fixture.h"
#include "ui/fenetres.h"
#include "ui/message_text.h"
#include "ui/messages.h"

namespace {

// The waits of the measurement (slices of 100 ms and the remainder of the DAC settling; the
// board set-up's relay pulses are not among them here: none is a 100 ms slice).
int64_t TotalMs() {
  int64_t t = 0;
  for (int64_t s : ManualSleeps())
    if (s == 100000) t += s;
  return t / 1000;
}

class DeuxPointsTest : public EtalSimuleTest {
 protected:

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
    DemarrerEnTempsVirtuel();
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

// The settling a measurement of channel ch adds: the offset DAC's centre before it and at the
// first range of the search (0.1, zero 0, no function, filter 3, position 0).
int Reglage(int ch) {
  const float avant = VraiDecalagePWM[ch];
  const tConfig_7381_1 sauve = Config;
  Config.RangVoie[ch] = 0.1f;
  Config.ZerPosVoie[ch] = 0;
  Config.TypeFonction[ch] = cSansFonction;
  Config.TabFiltre[ch] = 3;
  Config.PositionEcran[ch] = 0;
  MOD_TOTAL_ENTREE(static_cast<char>(ch));
  const float apres = VraiDecalagePWM[ch];
  Config = sauve;
  MOD_TOTAL_ENTREE(static_cast<char>(ch));
  return ATTENTE_PWM_MS(avant, apres);
}

// 100 ms slices of the last run, and whether a remainder of `reste` ms was slept.
int64_t Tranches(int reste, bool* vu) {
  int64_t n = 0;
  *vu = reste == 0;
  for (int64_t s : ManualSleeps()) {
    n += s == 100000;
    *vu = *vu || s == reste * 1000;
  }
  return n;
}

// Codes held by the board whatever the range: the window of accepted codes and the walk by
// fives (the ranges the board was asked for while the source answered).
TEST_F(DeuxPointsTest, AcceptedCodesAndTheRangeWalk) {
  Demarre({kSimFast}, 1);
  const std::vector<float> marche = {0.1f, 0.5f, 2.5f, 12.5f, 62.5f, 312.5f};
  const struct {
    uint16_t code;
    size_t essais;
    bool stocke;
  } cas[] = {{999, 6, false}, {1000, 1, true}, {64000, 1, true}, {64001, 6, false}, {30000, 1, true}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.code);
    std::vector<float> vus;
    const uint16_t code = c.code;
    dev.SetCodeFunction(1, [&vus, code](int, int64_t) {
      const float r = Config.RangVoie[1];
      if (r != 10 && (vus.empty() || vus.back() != r)) vus.push_back(r);   // 10: the channel's own
      return code;
    });
    Config.CoeffFoncB[1] = 777;
    VALID_INIT_COEF();
    ASSERT_EQ(vus.size(), c.essais);
    for (size_t i = 0; i < vus.size(); ++i) EXPECT_FLOAT_EQ(vus[i], marche[i]);
    EXPECT_EQ(Config.CoeffFoncB[1] != 777, c.stocke);
    EXPECT_FLOAT_EQ(Config.RangVoie[1], 10);
    EXPECT_STREQ(DERNIER_MESSAGE_RETOUR(), POS_MESS(&M_AttenteEtal));
  }
}

// The offset DAC moves by the change of the channel's centre: its settling is added (4 ms for a
// change of 0.004 caliber, at most 10 s).
TEST_F(DeuxPointsTest, SettlingFollowsTheCentreOfTheOffsetDac) {
  Demarre({kSimFast}, 1);
  dev.SetCode(1, 30000);   // accepted at the first range
  for (float zero : {0.04f, 3.0f, 200.0f}) {
    SCOPED_TRACE(zero);
    Config.ZerPosVoie[1] = zero;
    MOD_TOTAL_ENTREE(1);
    const int reglage = Reglage(1);
    EXPECT_LE(reglage, 10000);
    ClearManualSleeps();
    VALID_INIT_COEF();
    bool vu;
    EXPECT_EQ(Tranches(reglage % 100, &vu), 20 + reglage / 100);
    EXPECT_TRUE(vu);
  }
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
