// Physical-mode round trip: volts set on the simulated boards' inputs come back through the
// program's whole hardware path (discovery, EEPROMs, channel set-up, board words, stream,
// ring) and its scaling as the same physical value, within one offset-DAC step and two code
// steps. The boards' EEPROM coefficients are off nominal and differ per caliber and channel, so
// a nominal coefficient or another caliber's would miss.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "acquisition/board_tables.h"
#include "acquisition/echelle_calcul.h"
#include "acquisition/etat_partage.h"
#include "acquisition/temps_reel.h"
#include "app/demarrage.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "fpga_fixture.h"
#include "support/ticks.h"

namespace {

struct Ligne {
  const char* quoi;
  int ch;
  char entree;
  float range, zero;
  int position;
  char fonction;
  float a, b;
  float shunt;
  double volts;      // at the board input
  double physique;   // what the channel shows
};

class RoundTripTest : public FpgaTest {
 protected:
  void TearDown() override {
    ResetSampleStream();
    FpgaTest::TearDown();
  }
};

TEST_F(RoundTripTest, VoltsComeBackThroughTheScaling) {
  // Slots: 0 fast (0-5), 1 twelve-channel (6-17), 2 gauge (18-23), 3 fast (24-29), 4 1000 V (30-35).
  Boards({kSimFast, kSimTwelve, kSimGauge, kSimFast, kSim1000V}, 0.03);
  const Ligne lignes[] = {
      {"fast -5..5", 0, cTension, 10, 0, 0, 0, 0, 0, 0, 3.3, 3.3},
      {"fast 0..10", 1, cTension, 10, 0, -100, 0, 0, 0, 0, 7.1, 7.1},
      {"fast 90..100", 2, cTension, 10, 90, -100, 0, 0, 0, 0, 93, 93},
      {"fast 0..100", 3, cTension, 100, 0, -100, 0, 0, 0, 0, 42.5, 42.5},
      {"shunt", 4, cShunt, 4, 0, 0, 0, 0, 0, 0.5f, 0.65, 1.3},
      {"A x + B", 5, cTension, 10, 0, -100, cAXpB, 2, 1, 0, 1.5, 4.0},
      {"twelve-channel +-10", 9, cTension, 20, 0, 0, 0, 0, 0, 0, -6.2, -6.2},
      {"gauge board, voltage", 20, cTension, 0.04f, 0, 0, 0, 0, 0, 0, 0.0123, 0.0123},
      {"slot 3 after group 0", 26, cTension, 2, 0, 0, 0, 0, 0, 0, -0.77, -0.77},
      {"1000 V 0..1000", 31, cTension, 1000, 500, 0, 0, 0, 0, 0, 640, 640},
  };
  Start();
  INIT_ATTENUATEUR();
  for (const Ligne& l : lignes) {
    VoieTension(l.ch, l.range, l.zero, l.position);
    Config.TypeEntree[l.ch] = l.entree;
    Config.TypeFonction[l.ch] = l.fonction;
    Config.CoeffFoncA[l.ch] = l.a;
    Config.CoeffFoncB[l.ch] = l.b;
    if (l.shunt > 0) Config.Shunt_New[l.ch] = l.shunt;
    MOD_TOTAL_ENTREE(static_cast<char>(l.ch));
    dev.SetVolts(l.ch, l.volts);
  }
  ResetSampleStream();
  StartSampleStream();
  dev.AdvancePeriods(10);
  LEC_ENT_PCI_NEW();
  const int e = Mal_IT200->EcrTabIT.load();
  ASSERT_EQ(e, 10);

  for (const Ligne& l : lignes) {
    SCOPED_TRACE(l.quoi);
    const int slot = dev.ChannelSlot(l.ch);
    const int pos = dev.ChannelPosition(l.ch);
    const int k = VraiCalibreEntree[l.ch] - 1;
    ASSERT_EQ(dev.ChannelCaliber(l.ch), k);
    // The board's gain at that caliber, as its EEPROM defines it.
    const tCoefEnt& c = specs[slot].coefs[pos];
    auto gain = [&](int kk) {
      if (specs[slot].kind == kSim1000V) return c.Gain[kk > 2 ? kk - 2 : 0] * (kk == 20 ? 1.25 : 1.0);
      return 1.0 * c.Gain[kk];
    };
    const double t = TabCalNorm[k + 1];
    const double pasDac = specs[slot].kind == kSimTwelve ? 0 : t / (c.CoefGainPWM * gain(k) / gain(12));
    double tolerance = pasDac + 2 * t / gain(k);   // volts at the input
    if (l.entree == cShunt) tolerance /= l.shunt;
    if (l.fonction == cAXpB) tolerance *= std::fabs(l.a);

    const uint16_t code = Mal_IT200->TabLecCAN[e][l.ch];
    double v = (code - DecalCANDirect[l.ch]) * CoefGainDirect[l.ch];
    if (l.fonction != cSansFonction) v = CAL_FONCTION(static_cast<char>(l.ch), static_cast<float>(v));
    EXPECT_NEAR(v, l.physique, tolerance) << "code " << code;

    const unsigned short d = CALC_CONS_DIRECT(static_cast<char>(l.ch), code);
    const double pas = (MaxVoie[l.ch] - MinVoie[l.ch]) / 65536.0;
    EXPECT_NEAR(MinVoie[l.ch] + d * pas, l.physique, tolerance + pas);
  }
  EXPECT_EQ(dev.ChannelCaliber(2), 13);   // 90..100: the 20 V caliber ...
  EXPECT_NEAR(dev.ChannelCentre(2), 4.75, 0.001);   // ... centred at 4.75 calibers
  EXPECT_EQ(VraiCalibreEntree[31], 19);
  EXPECT_LT(dev.ChannelCentre(31), 0.51);
  EXPECT_GT(dev.ChannelCentre(31), 0.49);

  // Beyond the limits the display code saturates.
  dev.SetVolts(0, 6);
  dev.SetVolts(1, -0.5);
  dev.AdvancePeriods(2);
  LEC_ENT_PCI_NEW();
  const int f = Mal_IT200->EcrTabIT.load();
  EXPECT_EQ(CALC_CONS_DIRECT(0, Mal_IT200->TabLecCAN[f][0]), 65535);
  EXPECT_EQ(CALC_CONS_DIRECT(1, Mal_IT200->TabLecCAN[f][1]), 0);
}

}  // namespace
