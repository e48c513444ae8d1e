// Temperature conversions of channel codes: cold-junction choice and compensation, units,
// platinum probes with their leads on each board kind, the 3-wire correction and its divisor,
// the publication of values into codes, and the temperature and gauge rows of the calibers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "acquisition/filtrage.h"
#include "acquisition/soudure_froide.h"
#include "acquisition/temperature.h"
#include "acquisition/thermocouple.h"
#include "acquisition/vareepr.h"
#include "chaine_fixture.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "reference_temperature.h"
#include "support/boards.h"

namespace {

constexpr double kVoltsParCode = 2e-6;

class TemperatureTest : public ChaineTest {
 protected:
  void SetUp() override {
    ChaineTest::SetUp();
    Coefs();
  }
  // Calibration records cleared; every input 2 uV per code about 32768.
  void Coefs() {
    std::memset(CoefEnt, 0, sizeof CoefEnt);
    std::memset(Coeff_PT200, 0, sizeof Coeff_PT200);
    std::memset(Mesure3F, 0, sizeof Mesure3F);
    for (int ch = 0; ch < 72; ++ch) {
      CoefGainReel[ch] = static_cast<float>(kVoltsParCode);
      DecalCANReel[ch] = 32768;
    }
  }
  // Code of a voltage on channel ch's real coefficients (offset 32768).
  static uint16_t Code(int ch, double volts) {
    return static_cast<uint16_t>(std::lround(32768 + volts / CoefGainReel[ch]));
  }
  // A type-K channel.
  static void VoieK(int ch, char compense) {
    Config.TypeEntree[ch] = cThermocouple;
    Config.Thermocouple[ch] = 1;
    Config.Compense[ch] = compense;
  }
};

TEST_F(TemperatureTest, ColdJunctionIsTheChannelsOwnTheFirstValidOrTwentyThree) {
  VoieK(0, 0);
  struct Cas {
    float propre, autre, capteur;
    double soudure;
  } const cas[] = {
      {25.0f, 30.0f, 0, 25.0},    // its own reading
      {-20.0f, 30.0f, 0, 30.0},   // none yet: the first channel with a valid one
      {-10.0f, -15.0f, 0, 23.0},  // none anywhere: 23 degC
      {25.0f, 30.0f, 150, 26.5},  // board sensor correction, hundredths
  };
  for (const Cas& k : cas) {
    for (float& s : SoudureFroide) s = -20;
    SoudureFroide[0] = k.propre;
    SoudureFroide[4] = k.autre;
    CoefEnt[0].Capteur = static_cast<int16_t>(k.capteur);
    const double e = (reference::EmfMv('K', 500) - reference::EmfMv('K', k.soudure)) / 1000;
    EXPECT_NEAR(CAL_THERMOCOUPLE(0, Code(0, e)), 500, 0.3) << k.propre << " " << k.autre;
  }
  // Without internal compensation the voltage is read as it is.
  VoieK(0, 1);
  EXPECT_NEAR(CAL_THERMOCOUPLE(0, Code(0, reference::EmfMv('K', 500) / 1000)), 500, 0.3);
}

// Type B gives almost no EMF near room temperature: a cold junction at 25 degC must not move
// the reading of the hot end (its table starts at 200 degC).
TEST_F(TemperatureTest, TypeBColdJunctionNearRoomTemperatureAddsItsTinyEmf) {
  Config.TypeEntree[0] = cThermocouple;
  Config.Thermocouple[0] = 4;
  Config.Compense[0] = 0;
  for (float& s : SoudureFroide) s = -20;
  for (double t : {200.0, 400.0, 600.0, 1000.0, 1695.0}) {
    SCOPED_TRACE(t);
    // A code step far below a tenth of a degree at this EMF.
    CoefGainReel[0] = static_cast<float>(reference::EmfMv('B', t) / 1000 / 20000);
    SoudureFroide[0] = 0;
    const float aZero = CAL_THERMOCOUPLE(0, Code(0, reference::EmfMv('B', t) / 1000));
    EXPECT_NEAR(aZero, t, 0.5);
    SoudureFroide[0] = 25;
    const double v = (reference::EmfMv('B', t) - reference::EmfMv('B', 25)) / 1000;
    EXPECT_NEAR(CAL_THERMOCOUPLE(0, Code(0, v)), aZero, 0.5);
  }
  // Below the table: the reference function, about 0 mV over 0..50 degC.
  for (double t : {0.0, 25.0, 50.0, 150.0})
    EXPECT_NEAR(RECUP_TENSION_DU_THERMOCOUPLE(static_cast<float>(t), 4) * 1000, reference::EmfMv('B', t), 0.003) << t;
  // The table's own points are untouched.
  EXPECT_NEAR(RECUP_TENSION_DU_THERMOCOUPLE(200, 4), TabTensionThermo[4][0] / 2e7, 1e-9);
}

TEST_F(TemperatureTest, UnitsOfTheValue) {
  VoieK(0, 1);
  const uint16_t code = Code(0, reference::EmfMv('K', 250) / 1000);
  const float c = CAL_THERMOCOUPLE(0, code);
  EXPECT_NEAR(c, 250, 0.3);
  Config.TypeTemperature[0] = 2;
  EXPECT_FLOAT_EQ(CAL_THERMOCOUPLE(0, code), c + 273.15f);
  Config.TypeTemperature[0] = 1;
  EXPECT_FLOAT_EQ(CAL_THERMOCOUPLE(0, code), c * 1.8f + 32);
  EXPECT_FLOAT_EQ(ResistanceLu[0], c);   // a thermocouple has no resistance: its temperature
}

TEST_F(TemperatureTest, PlatinumProbesWithTheirLeadsOnATwelveChannelBoard) {
  Prepare({2});
  Coefs();
  struct Cas {
    char type;
    int nominal;
    int16_t k;   // Coeff_PT200 correction, added to 50000
    double t;
  } const cas[] = {{cPT100, 100, 0, -100}, {cPT100, 100, 0, 400}, {cPT200, 200, 0, 150},
                   {cPT500, 500, 0, -50},  {cPT1000, 1000, 0, 20}, {cPT200, 200, 500, 80}};
  for (const Cas& k : cas) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(k.type) << " " << k.t);
    const int ch = 3;
    CoefGainReel[ch] = 1e-5f;   // +-0.33 V
    Config.TypeEntree[ch] = k.type;
    Config.PT100_123[ch] = 0;
    Config.ResisPT100_New[ch] = 149;   // 1.49 ohm per wire, 2.98 ohm loop
    const int j = k.type == cPT200 ? 0 : (k.type == cPT500 ? 1 : 2);
    Coeff_PT200[ch * 4 + j] = k.k;
    const double s = k.nominal / 100.0;
    // A board whose probe reads k hundredths of a percent low: the correction brings it back.
    const double r = reference::Pt100Ohms(k.t) * s / ((k.k + 50000.0) / 50000.0);
    const double v = (100 - (r + 2.98) / s) / 1000;
    EXPECT_NEAR(CAL_THERMOCOUPLE(ch, Code(ch, v)), k.t, 0.1 + 0.001 * std::fabs(k.t) + 0.01);
    Config.TypeTemperature[ch] = 3;
    EXPECT_NEAR(CAL_THERMOCOUPLE(ch, Code(ch, v)), reference::Pt100Ohms(k.t) * s, 0.02 * s);
    Config.TypeTemperature[ch] = 0;
    Coeff_PT200[ch * 4 + j] = 0;
  }
}

TEST_F(TemperatureTest, ThreeWireCorrectionOnlyWithAValidDivisor) {
  Prepare({2});
  Coefs();
  const int ch = 2;
  CoefGainReel[ch] = 1e-5f;
  Config.TypeEntree[ch] = cPT100;
  Config.PT100_123[ch] = 1;
  Mesure3F[ch] = -900;   // -900 x 0.1 / 30000 = -3 mV: 3 ohms of leads taken off
  const double r = reference::Pt100Ohms(100);
  const uint16_t code = Code(ch, (100 - (r + 3)) / 1000);
  CoefEnt[ch].OffsetPt100_3f[0] = 30000;
  EXPECT_NEAR(CAL_THERMOCOUPLE(ch, code), 100, 0.2);
  for (int16_t faux : {int16_t(0), int16_t(24999), int16_t(32001), int16_t(-5)}) {
    CoefEnt[ch].OffsetPt100_3f[0] = faux;
    EXPECT_NEAR(CAL_THERMOCOUPLE(ch, code), CALCUL_TEMP_PT100(static_cast<float>(r + 3)), 0.05) << faux;
  }
}

TEST_F(TemperatureTest, GaugeBoardProbeReadsOnItsProbeGain) {
  Prepare({3});
  Coefs();
  const int ch = 1;
  CoefGainReel[ch] = 1e-5f;
  Config.TypeEntree[ch] = cPT100;
  Config.PT100_123[ch] = 0;
  Config.ResisPT100_New[ch] = 500;   // 10 ohm loop, taken at a tenth on this board
  VraiCalibreEntree[ch] = 6;          // GainPt100[2]
  CoefEnt[ch].GainPt100[2] = 52428 * 11 / 10;
  const double r = reference::Pt100Ohms(200);
  // The board measures R / 1000 V scaled by its probe gain.
  const double v = (r + 1.0) / 1000 * (52428 * 11 / 10) / 52428.0;
  EXPECT_NEAR(CAL_THERMOCOUPLE(ch, Code(ch, v)), 200, 0.3);
  // Other probe kinds read on 52428 + their probe offset.
  Config.TypeEntree[ch] = cPT1000;
  CoefEnt[ch].OffsetPt100[2] = 5242;
  const double v2 = (r + 1.0) / 1000 * (52428 + 5242) / 52428.0;
  Config.TypeTemperature[ch] = 3;
  EXPECT_NEAR(CAL_THERMOCOUPLE(ch, Code(ch, v2)), r * 10, 1.0);
}

TEST_F(TemperatureTest, PublishedValuesAreLimitedAndNanGivesZero) {
  CoefGainDirect[5] = 0.5f;
  DecalCANDirect[5] = 1000;
  struct Cas {
    double valeur;
    uint16_t code;
  } const cas[] = {{0, 1000},       {100.6, 1201},      {-600, 0},        {40000, 65535},
                   {std::nan(""), 0}, {INFINITY, 65535}, {-INFINITY, 0},  {32267.4, 65534}};
  for (const Cas& k : cas) {
    SAV_TAB_ENTREE(5, k.valeur);
    EXPECT_EQ(TabLecEntree[5], k.code) << k.valeur;
  }
}

TEST_F(TemperatureTest, TemperatureChannelsArePublishedOnTheirScale) {
  VoieK(0, 1);
  Config.TypeEntree[1] = cTension;
  CoefGainDirect[0] = 1000.0f / 65536;
  DecalCANDirect[0] = 32768;
  TabLecAvantCalcul[0] = Code(0, reference::EmfMv('K', 300) / 1000);
  TabLecEntree[1] = 4444;
  CALCUL_THERMOCOUPLE_DIRECT();
  EXPECT_NEAR(TemperatureDMM[0], 300, 0.4);   // the table within 0.31 degC, a code step
  EXPECT_NEAR((TabLecEntree[0] - 32768) * 1000.0 / 65536, 300, 0.4);
  EXPECT_EQ(TabLecEntree[1], 4444);
}

// The temperature and gauge rows of the calibers.
class CalibreTemperatureTest : public TemperatureTest {
 protected:
  void Voie(int ch, char type, float range, float zero) {
    Config.TypeEntree[ch] = type;
    Config.RangVoie[ch] = range;
    Config.ZerPosVoie[ch] = zero;
    Config.PositionEcran[ch] = 0;
    Config.CoeffFoncA[ch] = 1;
    Config.Thermocouple[ch] = 1;
  }
};

TEST_F(CalibreTemperatureTest, ThermocoupleStreamGainCountsFortyDegreesOfMargin) {
  Voie(0, cThermocouple, 900, 0);   // -450..450
  CALCUL_FLOAT(0);
  EXPECT_FLOAT_EQ(CoefGainDirect[0], 1000.0f / 65536);
  EXPECT_EQ(DecalCANDirect[0], 32768);
  Voie(0, cThermocouple, 940, 0);   // -470..470: 510 with the margin
  CALCUL_FLOAT(0);
  EXPECT_FLOAT_EQ(CoefGainDirect[0], 5000.0f / 65536);
  // The span is the table's EMF at the peak plus 40 degC.
  const double hi = RECUP_TENSION_DU_THERMOCOUPLE(510, 1);
  EXPECT_GE(TabCalNorm[static_cast<int>(VraiCalibreEntree[0])], 2 * hi * 0.9999);
}

TEST_F(CalibreTemperatureTest, PlatinumProbeOnATwelveChannelBoardUsesItsProbeCalibration) {
  Prepare({2});
  Coefs();
  for (int i = 0; i < 7; ++i) {
    CoefEnt[0].GainPt100[i] = static_cast<uint16_t>(50000 + 100 * i);
    CoefEnt[0].OffsetPt100[i] = static_cast<int16_t>(10 * i);
  }
  struct Cas {
    float range, zero;
  } const cas[] = {{20, 0}, {100, 50}, {1000, 300}};
  for (const Cas& k : cas) {
    Voie(0, cPT100, k.range, k.zero);
    CALCUL_FLOAT(0);
    const int i = VraiCalibreEntree[0];
    ASSERT_GE(i, 4) << k.range;
    EXPECT_FLOAT_EQ(CoefGainReel[0], TabCalNorm[i] / (50000.0f + 100 * (i - 4))) << k.range;
    EXPECT_FLOAT_EQ(DecalCANReel[0], 10 * (i - 4) + 32768.0f) << k.range;   // symmetric span
  }
}

TEST_F(CalibreTemperatureTest, ThreeWireLeadEntersTheSpanOnlyWithAValidDivisor) {
  Prepare({2});
  Coefs();
  Voie(0, cPT100, 20, 0);
  Config.PT100_123[0] = 1;
  Mesure3F[0] = -30000;   // 0.1 V of lead with a divisor of 30000
  CoefEnt[0].OffsetPt100_3f[0] = 30000;
  CALCUL_FLOAT(0);
  const int avec = VraiCalibreEntree[0];
  CoefEnt[0].OffsetPt100_3f[0] = 1;   // out of range: would give 3000 V of lead
  CALCUL_FLOAT(0);
  const int sans = VraiCalibreEntree[0];
  CoefEnt[0].OffsetPt100_3f[0] = 30000;
  Mesure3F[0] = 0;
  CALCUL_FLOAT(0);
  EXPECT_EQ(sans, VraiCalibreEntree[0]);
  EXPECT_GT(avec, sans);
}

TEST_F(CalibreTemperatureTest, GaugeCoefficientsCountTheExcitationAndGaugeFactor) {
  Prepare({3});
  Coefs();
  for (int k = 0; k < 19; ++k) CoefEnt[2].Gain[k] = static_cast<uint16_t>(50000 + 37 * k);
  for (char cinq : {0, 1}) {
    Voie(2, cJauge, 2000, 0);
    Config.ExcitationJauge[2] = cinq;
    Config.CoeffCalibreJauge[2] = 100;   // gauge factor 2.1
    CALCUL_FLOAT(2);
    const int i = VraiCalibreEntree[2];
    const double excitation = cinq ? 5 : 2;
    const double g = (50000.0 + 37 * (i - 1)) * (cinq ? (50000.0 + 37 * 16) / (50000.0 + 37 * 11)
                                                      : (50000.0 + 37 * 15) / (50000.0 + 37 * 10));
    EXPECT_NEAR(CoefGainReel[2], TabCalNorm[i] * 4e9 / (2100 * g * excitation), 1e-6 * CoefGainReel[2]);
    EXPECT_FLOAT_EQ(CoefGainDirect[2], CoefGainReel[2]);
    // 1000 microstrain at 2.1 is Vexc x 2.1 x 1e-3 / 4 V: the span at least covers it.
    EXPECT_GE(TabCalNorm[i], 2 * excitation * 2.1e-3 / 4 * 0.9999);
  }
}

}  // namespace
