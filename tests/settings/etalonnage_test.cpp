// Electrical self-calibration against the simulated boards in virtual time: every sleep of a run
// steps the device and the sample chain by the slept time, so the codes read after a wait are
// the settled live codes of the boards' true behaviour (set apart from their EEPROM words).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "acquisition/board_tables.h"
#include "acquisition/coef_ent.h"
#include "acquisition/echelle_calcul.h"
#include "acquisition/etat_partage.h"
#include "acquisition/temps_reel.h"
#include "acquisition/vareepr.h"
#include "app/coherence.h"
#include "app/demarrage.h"
#include "app/ticks.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "platform/clock.h"
#include "settings/etalonnage.h"
#include "etal_fixture.h"
#include "support/boards.h"
#include "support/temproot.h"
#include "acquisition/filtrage.h"

namespace {

// Total of the run's calibration waits (its 100 ms steps; the board set-up's relay pulses
// sleep apart), in milliseconds.
int64_t TotalMs(const std::vector<int64_t>& sleeps) {
  int64_t t = 0;
  for (int64_t s : sleeps)
    if (s == 100000) t += s;
  return t / 1000;
}

class EtalonnageTest : public EtalSimuleTest {
 protected:

  // Boards of these kinds, every input a 10 V voltage channel in the recording set, the
  // sample chain running on the device.
  void Demarre(std::initializer_list<int> kinds) {
    Boards(kinds, 0.02);
    Start();
    INIT_ATTENUATEUR();
    VIDE_ONOFF(&Config.OnOffPap);
    for (int ch = 0; ch < dev.ChannelCount(); ++ch) {
      VoieTension(ch, 10, 0, 0);
      MOD_TOTAL_ENTREE(static_cast<char>(ch));
      AJOUT_ONOFF(&Config.OnOffPap, ch);
      dev.SetVolts(ch, 0);
    }
    DemarrerEnTempsVirtuel();
    ClearManualSleeps();
    AncienDecalage = 0;   // as the calibration page leaves it
  }

  void Lance(uint8_t kind, uint8_t step, int seul = -1) {
    ChoixElecV = kind;
    TensionV = step;
    ChoixNbEntEtalonne = seul >= 0 ? 1 : 0;
    EntreeEtalonne = static_cast<uint8_t>(seul >= 0 ? seul : 0);
    ETAL_ENTREE();
  }
};

// Slots: 0 universal (inputs 0-5), 1 twelve-channel (6-17), 2 1000 V (18-23).
TEST_F(EtalonnageTest, OffsetPassStoresEveryRangesTrueOffsetInItsSlot) {
  Demarre({kSimFast, kSimTwelve, kSim1000V});
  const int canaux[] = {0, 5, 6, 17, 18, 23};
  // One true offset per caliber the board has (a universal board's 19 and 20 read 18's).
  for (int ch : canaux)
    for (int k = 0; k <= (ch < 18 ? 18 : 20); ++k) dev.SetTrueOffset(ch, k, 40 * k - 300 + ch);
  tCoefEnt avant[72];
  std::memcpy(avant, CoefEnt, sizeof avant);

  Lance(cEtalGain, 0);

  for (int ch : canaux) {
    SCOPED_TRACE(ch);
    const int type = PresenceCarte[CARTE_ENTREE(static_cast<uint8_t>(ch))];
    if (type == cCarteRapide) {
      for (int k = 0; k <= 18; ++k) EXPECT_NEAR(CoefEnt[ch].Offset[k], dev.TrueOffset(ch, k), 1) << k;
      // Slot 18 is range 18's, not overwritten by ranges 19 and 20.
      EXPECT_NEAR(CoefEnt[ch].Offset[18], 40 * 18 - 300 + ch, 1);
    } else if (type == cCarteLente) {
      for (int k = 0; k <= 14; ++k) EXPECT_NEAR(CoefEnt[ch].Offset[k], dev.TrueOffset(ch, k), 1) << k;
      for (int k = 16; k <= 18; ++k) EXPECT_EQ(CoefEnt[ch].Offset[k], avant[ch].Offset[k]) << k;
    } else {
      // Range 20 is measured into slot 18; below its lowest caliber (6) the board reads 6.
      for (int k = 6; k <= 20; ++k)
        EXPECT_NEAR(CoefEnt[ch].Offset[k - 2], dev.TrueOffset(ch, k), 1) << k;
      EXPECT_NEAR(CoefEnt[ch].Offset[18], 40 * 20 - 300 + ch, 1);
      EXPECT_NEAR(CoefEnt[ch].Offset[0], dev.TrueOffset(ch, 6), 1);
    }
    // The gains are not touched by the offset pass.
    EXPECT_EQ(std::memcmp(CoefEnt[ch].Gain, avant[ch].Gain, sizeof avant[ch].Gain), 0);
  }
  // Filter and wait rule: ranges 0..5 wait 20 s, 6..20 wait 2 s; no extra settling at shift 0.
  EXPECT_EQ(TotalMs(ManualSleeps()), 6 * 20000 + 15 * 2000);
}

TEST_F(EtalonnageTest, GainStepMeasuresTheTrueGainOfItsRange) {
  Demarre({kSimFast, kSim1000V});
  dev.SetTrueGain(1, 12, 50000);
  dev.SetTrueOffset(1, 12, 0);
  CoefEnt[1].Offset[12] = 0;
  dev.SetVolts(1, 5.0);
  Lance(cEtalGain, 13, 1);   // "5V": half of range 12 (10 V)
  EXPECT_NEAR(CoefEnt[1].Gain[12], 50000, 1);
  EXPECT_EQ(TotalMs(ManualSleeps()), 2000);

  // The operator's set-up reloaded: 5 V reads back through the scaling within one code.
  VoieTension(1, 10, 0, 0);
  Config.TabFiltre[1] = 0;
  MOD_TOTAL_ENTREE(1);
  ATTENTE_ETAL(500);
  const double code = 10.0 / 50000;
  EXPECT_NEAR((TabLecEntree[1] - DecalCANDirect[1]) * CoefGainDirect[1], 5.0, 2 * code);

  // Range 20 of the 1000 V board (inputs 6..11): four times the deviation in slot 18.
  const int ch = 7;
  CoefEnt[ch].Offset[18] = static_cast<int16_t>(dev.TrueOffset(ch, 20));
  dev.SetVolts(ch, 1000.0);
  Lance(cEtalGain, 21, ch);
  const double deviation = TabLecEntree[ch] - (COEFF_OFFSET(ch, 20) + 32768.0);
  EXPECT_NEAR(CoefEnt[ch].Gain[18], static_cast<uint16_t>(static_cast<int>(4 * deviation)), 8);
  // 1000 V on the 5000 V range is a fifth of the span: four times the deviation is the gain
  // the board shows on that range (its caliber-18 word x 1.25) x 0.8, its own word.
  EXPECT_NEAR(CoefEnt[ch].Gain[18], dev.TrueGain(ch, 20), 8);
}

TEST_F(EtalonnageTest, PwmRefinementFindsTheTrueDacGain) {
  Demarre({kSimFast});
  dev.SetTruePwmGain(2, 5200);
  CoefEnt[2].CoefGainPWM = 4800;
  Lance(cEtalPWM, 0, 2);
  EXPECT_NEAR(CoefEnt[2].CoefGainPWM, 5200, 1);
  // The first set-up at shift -0.5 settles 6 s; then 30 s and 10 s.
  EXPECT_EQ(TotalMs(ManualSleeps()), 6000 + 30000 + 10000);

  // No positive deviation (the input held at the reference's opposite): the gain stays.
  AncienDecalage = 0;
  dev.SetTrueOffset(2, 12, -20000);
  CoefEnt[2].CoefGainPWM = 4321;
  Lance(cEtalPWM, 0, 2);
  EXPECT_EQ(CoefEnt[2].CoefGainPWM, 4321);
}

TEST_F(EtalonnageTest, EmptySetTakesEveryWaitAndChangesNothing) {
  Demarre({kSimFast});
  VIDE_ONOFF(&Config.OnOffPap);
  tCoefEnt avant[72];
  std::memcpy(avant, CoefEnt, sizeof avant);
  Lance(cEtalGain, 0);
  EXPECT_EQ(TotalMs(ManualSleeps()), 6 * 20000 + 15 * 2000);
  Lance(cEtalJauge, 0);
  EXPECT_EQ(std::memcmp(avant, CoefEnt, sizeof avant), 0);
}

TEST_F(EtalonnageTest, GaugeStepStoresBothExcitationsAndWritesTheTable) {
  Demarre({kSimGauge});
  for (int e = 0; e <= 1; ++e) CoefEnt[3].Offset[10 + e] = static_cast<int16_t>(dev.TrueOffset(3, 10 + e));
  // The bridge supply on the input: 2 V at excitation 0, 5 V at excitation 1.
  dev.SetVoltsFunction(3, [](double) { return Config.ExcitationJauge[3] == 0 ? 2.0 : 5.0; });
  Lance(cEtalJauge, 0, 3);
  // The supply at the top of the window: the channel's true gain, within an offset-DAC step.
  for (int e = 0; e <= 1; ++e) EXPECT_NEAR(CoefEnt[3].Gain[15 + e], dev.TrueGain(3, 10 + e), 12) << e;
  struct stat st;
  ASSERT_EQ(stat((root() + "/root/vkr7395/coeffjauge").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 288);
  EXPECT_EQ(EtalEnCours, 0);
  // The shift 0.5 settles 6 s once, then 2 s per excitation.
  EXPECT_EQ(TotalMs(ManualSleeps()), 6000 + 2 * 2000);
}

}  // namespace

// ---- Clamps and sentinels of the stored corrections ----

TEST(EtalonnageCorrections, SensorAndResistanceClamps) {
  struct Cas {
    double c;
    int16_t attendu;
  } capteur[] = {{10.0 * 250 - 100.0 * 24.00, 100}, {1000.0, 1000},  {1000.5, 1001},
                 {-1000.0, -1000},                  {-1000.01, 1001}, {-1.0, 0},
                 {-1.9, 0},                         {-0.5, 0},        {NAN, 1001}};
  for (const Cas& c : capteur) EXPECT_EQ(CORRECTION_CAPTEUR(c.c), c.attendu) << c.c;

  struct CasR {
    double ohms;
    int16_t attendu;
  } resistance[] = {{9.99, 2001},  {100.0, 0},    {95.0, 2001}, {99.0, 505},
                    {102.0, -980}, {104.0, -1923}, {105.0, -2001},                  {100.003, 1}};
  for (const CasR& c : resistance) EXPECT_EQ(CORRECTION_RESISTANCE(c.ohms), c.attendu) << c.ohms;
}

// A Pt100 gain step: 2 x (raw - offset) kept in 16 bits (the board's offset pushes it past).
class EtalonnageSansCarte : public TempRootTest {};

TEST_F(EtalonnageSansCarte, Pt100GainWrapsInSixteenBits) {
  InstallManualClock(0, 0);
  SetBoards({cCarteLente});
  std::memset(&Config, 0, sizeof Config);
  AJOUT_ONOFF(&Config.OnOffPap, 0);
  CoefEnt[0].OffsetPt100[0] = -20000;
  CoefEnt[0].OffsetPt100[3] = 100;
  const struct {
    uint8_t step;
    int r;
    uint16_t raw, attendu;
  } cas[] = {{1, 0, 40000, static_cast<uint16_t>((2 * (40000 + 20000)) & 0xFFFF)},
             {4, 3, 33000, static_cast<uint16_t>(2 * (33000 - 100))}};
  for (const auto& c : cas) {
    TabLecAvantCalcul[0] = c.raw;
    ChoixElecV = cEtalPT100;
    TensionV = c.step;
    ChoixNbEntEtalonne = 1;
    EntreeEtalonne = 0;
    AncienDecalage = 0;
    ETAL_ENTREE();
    EXPECT_EQ(CoefEnt[0].GainPt100[c.r], c.attendu) << int(c.step);
    EXPECT_EQ(EtalEnCours, 0);
  }
  EXPECT_EQ(CoefEnt[0].GainPt100[0], 54464);
  SetBoards({});
  InstallRealClock();
}

TEST(EtalonnageCorrections, RecordWordsOnlyWithinTheRecord) {
  CoefEnt[4] = tCoefEnt{};
  EXPECT_TRUE(ECRIT_MOT_COEF(4, 35 + 14, 1234));
  uint16_t mot = 0;
  std::memcpy(&mot, reinterpret_cast<const char*>(&CoefEnt[4]) + 49 * 2, 2);
  EXPECT_EQ(mot, 1234);
  const tCoefEnt avant = CoefEnt[4];
  const tCoefEnt suivant = CoefEnt[5];
  EXPECT_FALSE(ECRIT_MOT_COEF(4, 58, 77));
  EXPECT_FALSE(ECRIT_MOT_COEF(4, 42 + 20, 77));
  EXPECT_EQ(std::memcmp(&avant, &CoefEnt[4], sizeof avant), 0);
  EXPECT_EQ(std::memcmp(&suivant, &CoefEnt[5], sizeof suivant), 0);
}
