// Measurements end to end on the simulated FPGA: signals set at the boards' inputs travel
// through discovery, the channel set-up, the stream, the ring and the per-sample chain (with the
// housekeeping's cold-junction reading) and come out as temperatures, strain, frequency and
// RMS within the tolerance of the tables and one or two code steps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "acquisition/board_tables.h"
#include "acquisition/echant_min.h"
#include "acquisition/echelle_calcul.h"
#include "acquisition/etat_partage.h"
#include "acquisition/filtrage.h"
#include "acquisition/frequence.h"
#include "acquisition/jauge.h"
#include "acquisition/reglage_entree.h"
#include "acquisition/soudure_froide.h"
#include "acquisition/temperature.h"
#include "acquisition/temps_reel.h"
#include "acquisition/vareepr.h"
#include "app/demarrage.h"
#include "core/echelle_voie.h"
#include "core/option_vars.h"
#include "app/ticks.h"
#include "core/varconf.h"
#include "fpga_fixture.h"
#include "reference_temperature.h"
#include "settings/services.h"
#include "support/ticks.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class DeviceMesuresTest : public FpgaTest {
 protected:
  void TearDown() override {
    ResetSampleStream();
    cPeriodeIT200 = 200;
    FpgaTest::TearDown();
  }
  // Discovery, then the channels set up by `reglage`, then the stream at `periode`.
  template <typename F>
  void Demarre(F reglage, int periode = 200) {
    dev.SetBasePeriodUs(periode);
    Start();
    cPeriodeIT200 = static_cast<uint8_t>(periode);
    FiltreValeurFreqMin = 10.0f;
    Thermo_Rapide = 0;
    INIT_ATTENUATEUR();
    std::memset(Coeff_RAZ, 0, sizeof Coeff_RAZ);
    reglage();
    ResetSampleStream();
    StartSampleStream();
    INIT_FREQ();
    INIT_SOUDURE_FROIDE();
    RESET_DERIVE_INTEGRALE();
  }
  // n base periods of the device, read and stepped as the fast thread does, with the
  // housekeeping's cold-junction reading when it is due.
  void Tourne(int n) {
    while (n > 0) {
      const int k = n < 1000 ? n : 1000;
      dev.AdvancePeriods(k);
      LEC_ENT_PCI_NEW();
      LANCER_5MSEC();
      if (AttenteSoudureFroide.load() == 0) LEC_SOUDURE();
      n -= k;
    }
  }
  // Re-fits slot 0 with its calibration records changed by `change`.
  template <typename F>
  void Recalibre(int slot, F change) {
    for (tCoefEnt& c : specs[slot].coefs) change(c);
    dev.FitBoard(slot, specs[slot].kind, SimBuildEeprom(specs[slot]));
  }
  static double Emf(double t) { return reference::EmfMv('K', t) / 1000; }
  // Channel 0 set as a frequency channel: a 1 kHz sine of 1 V peak (threshold 0) for 3 s.
  void Frequence1kHz(int periode) {
    EXPECT_EQ(DemandeCalculFreq[0], 1);
    dev.SetVoltsFunction(0, [](double s) { return std::sin(2 * kPi * 1000 * s); });
    Tourne(3 * 1000000 / periode);
    EXPECT_NEAR(FrequenceDMM[0], 1000, 1);
    EXPECT_NEAR(Valeur(0), 1000, 1 + CoefGainDirect[0]);
  }
  // Physical value of a channel's code through its stream coefficients.
  static double Valeur(int ch) { return (TabLecEntree[ch] - DecalCANDirect[ch]) * CoefGainDirect[ch]; }
};

TEST_F(DeviceMesuresTest, ThermocoupleWithInternalCompensation) {
  Boards({kSimFast});
  Demarre([] {
    for (int ch : {0, 1}) {
      Config.TypeEntree[ch] = cThermocouple;
      Config.Thermocouple[ch] = 1;   // K
      Config.RangVoie[ch] = 1500;
      Config.ZerPosVoie[ch] = 550;   // -200..1300 degC
      Config.CoeffFoncA[ch] = 1;
      Config.Compense[ch] = ch == 0 ? 0 : 1;
      MOD_TOTAL_ENTREE(static_cast<char>(ch));
    }
  });
  const double soudure = 421 - 5300.0 / 10000 * 751;   // 22.97 degC, the boards' default word
  for (double t : {-100.0, 0.0, 250.0, 800.0, 1200.0}) {
    dev.SetVolts(0, Emf(t) - Emf(soudure));
    dev.SetVolts(1, Emf(t));
    Tourne(3000);
    EXPECT_NEAR(SoudureFroide[0], soudure, 0.01);
    EXPECT_NEAR(TemperatureDMM[0], t, 0.6) << "compensated";
    EXPECT_NEAR(TemperatureDMM[1], t, 0.6) << "not compensated";
    EXPECT_NEAR(Valeur(0), t, 0.6 + CoefGainDirect[0]);
  }
}

TEST_F(DeviceMesuresTest, ThermocoupleWithoutAnyValidColdJunctionCompensatesAtTwentyThree) {
  Boards({kSimFast});
  dev.SetColdJunction(0, [](int64_t) { return 5300u; });   // high half 0: invalid
  Demarre([] {
    Config.TypeEntree[2] = cThermocouple;
    Config.Thermocouple[2] = 1;
    Config.RangVoie[2] = 1000;
    Config.ZerPosVoie[2] = 300;
    Config.CoeffFoncA[2] = 1;
    MOD_TOTAL_ENTREE(2);
  });
  dev.SetVolts(2, Emf(500) - Emf(23));
  ErreurLectureSoudure = 0;
  Tourne(20000);
  EXPECT_GT(ErreurLectureSoudure, 0);
  EXPECT_LE(SoudureFroide[2], -10.0f);
  EXPECT_NEAR(TemperatureDMM[2], 500, 0.6);
}

TEST_F(DeviceMesuresTest, PlatinumProbeOnATwelveChannelBoardWithTwoWires) {
  Boards({kSimTwelve});
  // A probe calibration of its own, away from the ranges' gains and offsets.
  Recalibre(0, [](tCoefEnt& c) {
    for (int i = 0; i < 7; ++i) {
      c.GainPt100[i] = static_cast<uint16_t>(51000 + 150 * i);
      c.OffsetPt100[i] = static_cast<int16_t>(-40 + 15 * i);
    }
  });
  Demarre([] {
    Config.TypeEntree[4] = cPT100;
    Config.PT100_123[4] = 0;
    Config.ResisPT100_New[4] = 149;   // 1.49 ohm per wire
    Config.RangVoie[4] = 600;
    Config.ZerPosVoie[4] = 150;       // -150..450 degC
    Config.CoeffFoncA[4] = 1;
    MOD_TOTAL_ENTREE(4);
  });
  const double pas = CoefGainReel[4] * 1000 / 0.385;   // one code step in degC
  for (double t : {-100.0, 0.0, 100.0, 400.0}) {
    dev.SetProbe(4, reference::Pt100Ohms(t), 2.98, 100);
    Tourne(2000);
    EXPECT_NEAR(TemperatureDMM[4], t, 0.1 + 0.001 * std::fabs(t) + pas) << t;
  }
  // Units: K, degF, ohms.
  dev.SetProbe(4, reference::Pt100Ohms(100), 2.98, 100);
  Config.TypeTemperature[4] = 2;
  Tourne(500);
  EXPECT_NEAR(TemperatureDMM[4], 373.15, 0.3);
  Config.TypeTemperature[4] = 1;
  Tourne(500);
  EXPECT_NEAR(TemperatureDMM[4], 212, 0.5);
  Config.TypeTemperature[4] = 3;
  Tourne(500);
  EXPECT_NEAR(TemperatureDMM[4], reference::Pt100Ohms(100), 0.1);
}

TEST_F(DeviceMesuresTest, LargerProbesReadTheirOwnResistance) {
  Boards({kSimTwelve});
  specs[0].pt200 = true;   // the board carries the probe block that allows them
  Recalibre(0, [](tCoefEnt&) {});
  struct Cas {
    int ch;
    char type;
    int nominal;
  } const cas[] = {{1, cPT200, 200}, {2, cPT500, 500}, {3, cPT1000, 1000}};
  Demarre([&] {
    for (const Cas& k : cas) {
      Config.TypeEntree[k.ch] = k.type;
      Config.PT100_123[k.ch] = 0;
      Config.ResisPT100_New[k.ch] = 100;
      Config.TypeTemperature[k.ch] = 3;
      Config.RangVoie[k.ch] = 300;
      Config.ZerPosVoie[k.ch] = 100;
      Config.CoeffFoncA[k.ch] = 1;
      MOD_TOTAL_ENTREE(static_cast<char>(k.ch));
    }
  });
  for (const Cas& k : cas) dev.SetProbe(k.ch, reference::Pt100Ohms(80) * k.nominal / 100, 2, k.nominal);
  Tourne(2000);
  for (const Cas& k : cas)
    EXPECT_NEAR(TemperatureDMM[k.ch], reference::Pt100Ohms(80) * k.nominal / 100, 0.05 * k.nominal / 100 + 0.1)
        << k.nominal;
}

TEST_F(DeviceMesuresTest, GaugesReadStrainAndZeroing) {
  Boards({kSimGauge});
  struct Cas {
    int ch;
    char cinqVolts;
    int16_t calibre;   // gauge factor (calibre + 2000) / 1000
  } const cas[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 100}, {3, 1, 100}};
  Demarre([&] {
    for (const Cas& k : cas) {
      Config.TypeEntree[k.ch] = cJauge;
      Config.ExcitationJauge[k.ch] = k.cinqVolts;
      Config.CoeffCalibreJauge[k.ch] = k.calibre;
      Config.DemiPontJauge[k.ch] = 0;
      Config.RangVoie[k.ch] = 2000;
      Config.ZerPosVoie[k.ch] = 0;   // -1000..1000 microstrain
      Config.CoeffFoncA[k.ch] = 1;
      MOD_TOTAL_ENTREE(static_cast<char>(k.ch));
    }
  });
  auto pont = [](const Cas& k, double micro) {
    return (k.cinqVolts ? 5.0 : 2.0) * (k.calibre + 2000) / 1000.0 * micro * 1e-6 / 4;
  };
  for (double micro : {-500.0, 300.0, 800.0}) {
    for (const Cas& k : cas) dev.SetVolts(k.ch, pont(k, micro));
    Tourne(500);
    for (const Cas& k : cas) EXPECT_NEAR(Valeur(k.ch), micro, 2 * CoefGainDirect[k.ch]) << k.ch << " " << micro;
  }
  // Zeroing at 300 microstrain: the gauge reads 0 and the file holds the offset.
  for (const Cas& k : cas) dev.SetVolts(k.ch, pont(k, 300));
  Tourne(500);
  Entree_Courante = 2;
  EXPECT_TRUE(APPEL_INIT_JAUGE_une());
  EXPECT_NEAR(Coeff_RAZ[2], 300, 2 * CoefGainDirect[2]);
  Tourne(500);
  // The new zero moves the offset DAC: one DAC step (about ten codes) and two code steps.
  EXPECT_NEAR(Valeur(2), 0, 12 * CoefGainDirect[2]);
  EXPECT_NEAR(Valeur(1), 300, 2 * CoefGainDirect[1]);   // the others untouched
  const std::string fichier = ReadHostFile(host("/root/vkr7395/coeffjauge"));
  ASSERT_EQ(fichier.size(), 288u);
  float lu;
  std::memcpy(&lu, fichier.data() + 8, 4);
  EXPECT_FLOAT_EQ(lu, Coeff_RAZ[2]);
  // A saturated gauge fails the zeroing and its zero goes back to 0.
  Config.ZerPosVoie[3] = 200;
  MOD_TOTAL_ENTREE(3);
  dev.SetVolts(3, 1.0);
  Tourne(500);
  EXPECT_GE(TabLecEntree[3], 65445);
  Entree_Courante = 3;
  EXPECT_FALSE(APPEL_INIT_JAUGE_une());
  EXPECT_EQ(Config.ZerPosVoie[3], 0);
  EXPECT_EQ(Coeff_RAZ[3], 0.0f);
  Entree_Courante = 0;
}

TEST_F(DeviceMesuresTest, FrequencyOfASineAt200us) {
  Boards({kSimFast});
  Demarre([] {
    Config.TypeEntree[0] = cFrequence;
    Config.TrigCompteur[0] = 0;
    Config.RangVoie[0] = 2000;
    Config.ZerPosVoie[0] = 1000;   // 0..2000 Hz
    Config.CoeffFoncA[0] = 1;
    MOD_TOTAL_ENTREE(0);
  }, 200);
  Frequence1kHz(200);
}

TEST_F(DeviceMesuresTest, FrequencyOfASineAt100us) {
  Boards({kSimFast});
  Demarre([] {
    Config.TypeEntree[0] = cFrequence;
    Config.TrigCompteur[0] = 0;
    Config.RangVoie[0] = 2000;
    Config.ZerPosVoie[0] = 1000;
    Config.CoeffFoncA[0] = 1;
    MOD_TOTAL_ENTREE(0);
  }, 100);
  Frequence1kHz(100);
}

TEST_F(DeviceMesuresTest, RmsOfASineOnAFastBoard) {
  Boards({kSimFast});
  Demarre([] {
    VoieTension(1, 4, 0);   // -2..2 V
    Config.Dc_Rms_DI[1] = 1;
    MOD_TOTAL_ENTREE(1);
  });
  dev.SetVoltsFunction(1, [](double s) { return 2 * std::sin(2 * kPi * 50 * s); });
  Tourne(15000);
  EXPECT_NEAR(FrequenceDMM[1], 50, 0.05);
  EXPECT_NEAR(ValRMSVoie[1], std::sqrt(2.0), 0.002 * std::sqrt(2.0));
  EXPECT_NEAR(Valeur(1), std::sqrt(2.0), 0.002 * std::sqrt(2.0) + CoefGainDirect[1]);
}

TEST_F(DeviceMesuresTest, BoardsCountCrossingsAndAnswerTheirMultiplexers) {
  Boards({kSimFast, kSimFast, kSimTwelve});
  // Code sources crossing 32768 upward every second record: 30000 -> 40000.
  dev.SetCodeFunction(2, [](int, int64_t n) { return static_cast<uint16_t>(n % 2 ? 40000 : 30000); });
  dev.SetCodeFunction(9, [](int, int64_t n) { return static_cast<uint16_t>(n % 4 == 3 ? 40000 : 30000); });
  dev.SetThreeWireSource(2, [](int step) { return static_cast<uint16_t>(1000 + step); });
  dev.SetColdJunctionTemperature(1, 2, 30.0);
  Demarre([] {});
  ENVOIE_XIL_ENTREE(1 << 2, 1, 1);   // multiplexer position 2 on slot 1
  ENVOIE_XIL_ENTREE(5, 2, 0);        // 3-wire step 5 on the twelve-channel board
  Tourne(601);
  const int e = Mal_IT200->EcrTabIT.load();
  const int ep = e - 1;
  // Channel 2: half 2 of slot 0's words; channel 9: slot 1 (rank 1), position 3: half 9.
  const uint16_t w = Mal_IT200->TabLecFreq[e][2], wp = Mal_IT200->TabLecFreq[ep][2];
  const uint16_t montant = (Mal_IT200->TabLecCAN[e][2] == 40000) ? w : wp;
  const uint16_t calme = (Mal_IT200->TabLecCAN[e][2] == 40000) ? wp : w;
  EXPECT_EQ(montant & 1, 1);
  EXPECT_EQ(calme & 1, 0);
  EXPECT_EQ(montant >> 8, 55);   // 2768 / 10000 of the period
  EXPECT_EQ(calme >> 8, 55);     // kept without an edge
  EXPECT_EQ(((montant >> 1) & 127), 300 % 128);
  EXPECT_EQ(((Mal_IT200->TabLecFreq[e][9] >> 1) & 127), 150 % 128);
  EXPECT_EQ(Mal_IT200->TabLecFreq[e][3], 0);   // a constant channel never crosses
  // The twelve-channel board's first word answers the step; cold junctions by position.
  EXPECT_EQ(Mal_IT200->TabLecFreq[e][12], 1005);
  EXPECT_EQ(static_cast<uint32_t>(Mal_IT200->LecCarteSoudure[1]), (10000u << 16) | 5206u);
  EXPECT_EQ(static_cast<uint32_t>(Mal_IT200->LecCarteSoudure[0]), kSimDefaultColdJunction);
}

}  // namespace
