// Filter stage: the low-pass filter against the bilinear transform, its bounds, priming and
// fixed kind, ground substitution, max-hold at both base periods, the numeric-page average,
// the second state set, the chain's order per record and the two ways of computing the scaled
// values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "acquisition/echant_min.h"
#include "acquisition/etat_partage.h"
#include "acquisition/filtrage.h"
#include "acquisition/reglage_entree.h"
#include "chaine_fixture.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/varconf.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class FiltreTest : public ChaineTest {
 protected:
  // Channel 0 filtered at fc with kind `kind`, primed at `code`.
  void Filtre(double fc, int kind = 4, uint16_t code = 32768) {
    Config.TabFiltre[0] = static_cast<char>(kind);
    Config.FiltrePasseBAS[0] = static_cast<float>(fc);
    Mal_IT200->TabLecCAN[Mal_IT200->LecTabIT.load()][0] = code;
    CALCUL_COEFFICIENT_BUTTHERWORTH(0);
  }
  // Settled gain of the filter for a sine of f Hz, amplitude 10,000 codes about 32768: the
  // output projected on sin and cos over one second (whole periods), after one second.
  double Gain(double f) {
    const int fs = 1000000 / cPeriodeIT200;
    double s = 0, c = 0;
    for (int n = 0; n < 2 * fs; ++n) {
      const double w = 2 * kPi * f * n / fs;
      const double y = FILTRE_BUTTERWORTH(0, static_cast<uint16_t>(std::lround(32768 + 10000 * std::sin(w))));
      if (n >= fs) {
        s += (y - 32768) * std::sin(w);
        c += (y - 32768) * std::cos(w);
      }
    }
    return 2 * std::hypot(s, c) / fs / 10000;
  }
};

TEST_F(FiltreTest, GainFollowsTheBilinearTransformWithoutPrewarping) {
  struct Cas {
    double fc;
    int fs;
  } const cas[] = {{100, 5000}, {100, 10000}, {1000, 5000}, {10, 10000}};
  for (const Cas& k : cas) {
    for (double facteur : {0.5, 1.0, 2.0}) {
      const double f = k.fc * facteur;
      Prepare({1}, 1000000 / k.fs);
      Filtre(k.fc);
      const double r = k.fs * std::tan(kPi * f / k.fs) / (kPi * k.fc);
      const double attendu = 1 / std::sqrt(1 + r * r * r * r);
      EXPECT_NEAR(Gain(f), attendu, 0.002 * attendu) << "fc " << k.fc << " fs " << k.fs << " f " << f;
    }
  }
  // The values that tell a pre-warped design apart.
  Prepare({1}, 200);
  Filtre(100);
  EXPECT_NEAR(Gain(100), 0.7062, 0.0015);
  Filtre(1000);
  EXPECT_NEAR(Gain(1000), 0.5989, 0.0012);
}

TEST_F(FiltreTest, FilterKindsBelowFourUseTheFixedHundredHertz) {
  Filtre(1000, 3);
  EXPECT_FLOAT_EQ(FrequenceCoupure[0], 100.0f);
  EXPECT_NEAR(Gain(100), 0.7062, 0.0015);
  Filtre(1000, 4);
  EXPECT_FLOAT_EQ(FrequenceCoupure[0], 1000.0f);
}

TEST_F(FiltreTest, ConstantPassesFromThePrimingSampleOnAndOutputStaysInRange) {
  FiltreEntree[0] = 0x80 | 2;
  Config.TabFiltre[0] = 4;
  Config.FiltrePasseBAS[0] = 50;
  PousseConstant(0, 40000);
  EXPECT_EQ(TabCalEntree[Derniere()][0], 40000);   // the (re)initialisation sample: raw code
  EXPECT_EQ(FiltreEntree[0], 2);
  for (int k = 0; k < 500; ++k) {
    PousseConstant(0, 40000);
    ASSERT_EQ(TabCalEntree[Derniere()][0], 40000) << k;
  }
  // A full-scale square wave overshoots: the output saturates instead of wrapping.
  Filtre(1000);
  for (int periode = 0; periode < 4; ++periode) {
    const uint16_t niveau = periode % 2 ? 0 : 65535;
    for (int k = 0; k < 200; ++k) {
      const uint16_t y = FILTRE_BUTTERWORTH(0, niveau);
      if (k >= 10) {
        if (niveau) EXPECT_GT(y, 60000) << periode << " " << k;
        else EXPECT_LT(y, 5535) << periode << " " << k;
      }
    }
  }
  // Once reinitialised the entry is the raw code again.
  FiltreEntree[0] = 0x80 | 9;
  PousseConstant(0, 1234);
  EXPECT_EQ(TabCalEntree[Derniere()][0], 1234);
  EXPECT_EQ(FiltreEntree[0], 7);
  EXPECT_DOUBLE_EQ(TabFiltrage[0], 1e6);
}

TEST_F(FiltreTest, GroundedChannelGivesItsCentreAndLeavesTheFilterAlone) {
  FiltreEntree[0] = 0x82;
  Config.TabFiltre[0] = 4;
  Config.FiltrePasseBAS[0] = 50;
  PousseConstant(0, 30000);
  PousseConstant(0, 31000, 10);
  double x[3], y[3];
  for (int i = 0; i < 3; ++i) x[i] = ButterwX[i][0], y[i] = ButterwY[i][0];
  Ground[0] = 1;
  CentreGround[0] = 32100;
  PousseConstant(0, 50000, 5);
  EXPECT_EQ(TabCalEntree[Derniere()][0], 32100);
  EXPECT_EQ(TabLecEntree[0], 32100);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ButterwX[i][0], x[i]);
    EXPECT_EQ(ButterwY[i][0], y[i]);
  }
  // Without a board behind the channel the substitution does not apply.
  Prepare({0, 1});
  Ground[0] = 1;
  CentreGround[0] = 32100;
  PousseConstant(0, 500);
  EXPECT_EQ(TabCalEntree[Derniere()][0], 500);
}

TEST_F(FiltreTest, MaxHoldChangesOncePerRecordingPeriod) {
  struct Cas {
    int periode;
    tTemps echant;
    int fenetre;
  } const cas[] = {{200, c1msec, 5}, {100, c1msec, 10}, {200, c500usec, 3}, {200, c200usec, 1}};
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.periode);
    Prepare({1}, k.periode);
    Config.MODEMAX = 1;
    Config.EchantREC = k.echant;
    EXPECT_EQ(FENETRE_MAX_HOLD(), static_cast<uint32_t>(k.fenetre));
    std::vector<int> changements;
    uint16_t avant = TabLecEntree[0];
    // A saw falling within each window: the held value is the window's first (largest) code.
    for (int n = 0; n < 10 * k.fenetre; ++n) {
      const uint16_t code = static_cast<uint16_t>(1000 + 100 * (n / k.fenetre) + 50 - n % k.fenetre);
      PousseConstant(0, code);
      if (TabLecEntree[0] != avant) changements.push_back(n);
      avant = TabLecEntree[0];
    }
    ASSERT_EQ(changements.size(), 10u);
    for (size_t i = 0; i < changements.size(); ++i) {
      EXPECT_EQ(changements[i], static_cast<int>((i + 1) * k.fenetre - 1));
    }
    EXPECT_EQ(TabLecEntree[0], 1000 + 100 * 9 + 50);
    EXPECT_EQ(TabLecAvantCalcul[0], TabLecEntree[0]);
  }
}

TEST_F(FiltreTest, NumericPageShowsTheMeanOfElevenRenewedEveryEleven) {
  Config.FiltrageDMM = 1;
  std::vector<int> renouvellements;
  uint16_t avant = TabEntDMM[5];
  for (int n = 1; n <= 33; ++n) {
    TabEntTempsReel[5] = static_cast<uint16_t>(100 * n);
    FILTRE_DMM();
    if (TabEntDMM[5] != avant) renouvellements.push_back(n);
    avant = TabEntDMM[5];
    if (n == 11) { EXPECT_EQ(TabEntDMM[5], 600); }    // mean of 100..1100
    if (n == 22) { EXPECT_EQ(TabEntDMM[5], 1700); }   // mean of 1200..2200
  }
  EXPECT_EQ(renouvellements, (std::vector<int>{11, 22, 33}));
  // Filter off: the values pass; cursor calculations freeze the page.
  Config.FiltrageDMM = 0;
  TabEntTempsReel[5] = 77;
  FILTRE_DMM();
  EXPECT_EQ(TabEntDMM[5], 77);
  CalcCursOuFileTxt = 1;
  TabEntTempsReel[5] = 88;
  FILTRE_DMM();
  EXPECT_EQ(TabEntDMM[5], 77);
  CalcCursOuFileTxt = 0;
}

TEST_F(FiltreTest, SecondStateSetIsIndependent) {
  const int n = 300;
  auto entree = [](int k, int voie) {
    return 32768 + (voie ? 9000 : 15000) * std::sin(0.07 * k * (voie + 1));
  };
  Filtre(200);
  std::vector<double> seulA, seulB;
  for (int k = 0; k < n; ++k) seulA.push_back(FILTRE_BUTTERWORTH(0, static_cast<uint16_t>(entree(k, 0))));
  Filtre(200);
  for (int k = 0; k < n; ++k) seulB.push_back(Filtre_BUFFER_2(0, entree(k, 1)));
  Filtre(200);
  for (int k = 0; k < n; ++k) {
    ASSERT_EQ(FILTRE_BUTTERWORTH(0, static_cast<uint16_t>(entree(k, 0))), seulA[k]) << k;
    ASSERT_EQ(Filtre_BUFFER_2(0, entree(k, 1)), seulB[k]) << k;
  }
}

TEST_F(FiltreTest, RecordOrderKeepsMeasuredValuesAndPublishesTheLogicWord) {
  TypeEntIT[1] = 2;           // value from another calculation
  TabLecEntree[1] = 777;
  Pousse([](uint16_t* c, uint16_t*, uint16_t* logique) {
    c[0] = 1000;
    c[1] = 2000;
    *logique = 0xA5A5;
  });
  EXPECT_EQ(TabLecEntree[0], 1000);
  EXPECT_EQ(TabLecEntree[1], 777);
  EXPECT_EQ(TabLecAvantCalcul[1], 2000);
  EXPECT_EQ(TabLecEntree[96], 0xA5A5);
}

TEST_F(FiltreTest, BothWaysOfComputingScaledValuesAgree) {
  for (int ch = 0; ch < 6; ++ch) {
    Config.TypeFonction[ch] = cAXpB;
    Config.CoeffFoncA[ch] = 2;
    Config.CoeffFoncB[ch] = 1;
    MinVoie[ch] = -10;
    MaxVoie[ch] = 30;
    CoefGainDirect[ch] = 10.0f / 32768;
    DecalCANDirect[ch] = 32768;
  }
  auto record = [](uint16_t* c, uint16_t*, uint16_t*) {
    for (int ch = 0; ch < 6; ++ch) c[ch] = static_cast<uint16_t>(20000 + 5000 * ch);
  };
  Calcul_TempsReel_Fonction_Rapide = cCalculEchantillon;
  Pousse(record);
  uint16_t parEchantillon[6];
  std::memcpy(parEchantillon, TabEntTempsReel, sizeof parEchantillon);
  std::memset(TabEntTempsReel, 0, sizeof TabEntTempsReel);
  Calcul_TempsReel_Fonction_Rapide = cCalcul5ms;
  Pousse(record);
  for (int ch = 0; ch < 6; ++ch) EXPECT_EQ(TabEntTempsReel[ch], 0) << ch;   // nothing yet
  CALCUL_TEMPS_REEL();
  for (int ch = 0; ch < 6; ++ch) {
    EXPECT_EQ(TabEntTempsReel[ch], parEchantillon[ch]) << ch;
    EXPECT_NE(TabEntTempsReel[ch], 0) << ch;
  }
}

}  // namespace
