// Housekeeping of the temperature and gauge inputs: cold-junction readings (mean, refused jumps,
// invalid words, multiplexer), 3-wire lead readings of twelve-channel boards, and the gauge zero
// file with the zeroing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "acquisition/etat_partage.h"
#include "acquisition/jauge.h"
#include "acquisition/mapping.h"
#include "acquisition/reglage_entree.h"
#include "acquisition/soudure_froide.h"
#include "acquisition/temperature.h"
#include "acquisition/temps_reel.h"
#include "chaine_fixture.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "app/ticks.h"
#include "core/varconf.h"
#include "platform/sysio.h"
#include "settings/services.h"
#include "ui/sound.h"

namespace {

// Cold-junction word of a board at t degC: (l << 16) | h (a large l for a fine reading).
int32_t MotSoudure(double t, uint32_t l = 60000) {
  const uint32_t h = static_cast<uint32_t>(std::lround((421 - t) / 751 * l));
  return static_cast<int32_t>((l << 16) | h);
}

// The word written to index `index` of a slot's board area.
uint32_t MotCarte(int slot, int index) { return TabXilEnvoyer[slot / 3][(slot % 3) * 16 + index]; }

class SoudureTest : public ChaineTest {
 protected:
  void SetUp() override {
    ChaineTest::SetUp();
    Prepare({1, 2});   // inputs 0-5 fast, 6-17 twelve-channel
    ErreurLectureSoudure = 0;
    ErreurXil = 0;
  }
  // One pass of the housekeeping's reading with these board words.
  void Lecture(int32_t rapide, int32_t douze) {
    Mal_IT200->LecCarteSoudure[0] = rapide;
    Mal_IT200->LecCarteSoudure[1] = douze;
    AttenteSoudureFroide.store(0);
    LEC_SOUDURE();
  }
};

TEST_F(SoudureTest, MultiplexerCyclesAndEachReadingGoesToItsChannels) {
  EXPECT_EQ(AttenteSoudureFroide.load(), 40u);
  // Not due yet: nothing happens.
  Mal_IT200->LecCarteSoudure[0] = MotSoudure(30);
  LEC_SOUDURE();
  EXPECT_EQ(SoudureFroide[0], -20.0f);
  for (int p = 0; p < 6; ++p) {
    EXPECT_EQ(LecVoieSoudure, p);
    Lecture(MotSoudure(20 + p), MotSoudure(30 + p));
    EXPECT_EQ(AttenteSoudureFroide.load(), 200u);
    const int suivante = (p + 1) % 6;
    EXPECT_EQ(MotCarte(0, 1), 1u << suivante);
    EXPECT_EQ(MotCarte(1, 1), 1u << suivante);
  }
  for (int p = 0; p < 6; ++p) {
    EXPECT_NEAR(SoudureFroide[p], 20 + p, 0.01) << p;            // the first reading is the mean
    EXPECT_NEAR(SoudureFroide[6 + 2 * p], 30 + p, 0.01) << p;    // twelve channels: p and p + 1
    EXPECT_NEAR(SoudureFroide[7 + 2 * p], 30 + p, 0.01) << p;
  }
  EXPECT_EQ(LecVoieSoudure, 0);
  EXPECT_EQ(ErreurLectureSoudure, 0);
}

TEST_F(SoudureTest, JumpsAreRefusedWhileTheCountdownRunsAndMeansMoveByTenths) {
  for (int p = 0; p < 6; ++p) Lecture(MotSoudure(25), MotSoudure(25));
  // Every reading 2 degC off the previous one of its position: refused ten times on the board,
  // then taken into the mean.
  int refus = 0;
  for (int n = 0; n < 12; ++n) {
    const float avant = SoudureFroide[LecVoieSoudure];
    Lecture(MotSoudure(n < 6 ? 27 : 29), MotSoudure(25));
    if (SoudureFroide[(LecVoieSoudure + 5) % 6] == avant) ++refus;
  }
  EXPECT_EQ(refus, 10);
  EXPECT_NEAR(SoudureFroide[4], 25.4, 0.01);   // sum - sum / 10 + 29
  EXPECT_EQ(ErreurXil, 0);
  // A small step is taken at once and moves the mean by a tenth of the step.
  const float avant = SoudureFroide[LecVoieSoudure];
  const int p = LecVoieSoudure;
  Lecture(MotSoudure(avant + 0.4), MotSoudure(25));
  EXPECT_NEAR(SoudureFroide[p], avant + 0.04, 0.005);
}

TEST_F(SoudureTest, RealStepOnOnePositionIsTakenAtItsSecondReading) {
  for (int p = 0; p < 6; ++p) Lecture(MotSoudure(25), MotSoudure(25));
  // Position 2 moves by 5 degC, the others stay: their small steps keep the board's countdown
  // full, and the step is measured from the position's previous raw reading.
  for (int cycle = 0; cycle < 3; ++cycle) {
    for (int p = 0; p < 6; ++p) {
      ASSERT_EQ(LecVoieSoudure, p);
      Lecture(MotSoudure(p == 2 ? 30 : 25), MotSoudure(25));
    }
    if (cycle == 0) {
      EXPECT_NEAR(SoudureFroide[2], 25, 0.01) << "a first jump is refused";
    }
    if (cycle == 1) {
      EXPECT_NEAR(SoudureFroide[2], 25.5, 0.01) << "the second reading is taken";
    }
  }
  EXPECT_NEAR(SoudureFroide[2], 25.95, 0.01);
  EXPECT_NEAR(SoudureFroide[1], 25, 0.01);
}

TEST_F(SoudureTest, LargeMoveOfTheMeanCountsAReadError) {
  for (int p = 0; p < 6; ++p) Lecture(MotSoudure(25), MotSoudure(25));
  for (int n = 0; n < 11; ++n) Lecture(MotSoudure(35), MotSoudure(25));
  EXPECT_GE(ErreurXil, 1);
}

TEST_F(SoudureTest, InvalidWordsCountAnErrorAndLeaveTheMean) {
  for (int p = 0; p < 6; ++p) Lecture(MotSoudure(25), MotSoudure(25));
  struct Cas {
    const char* quoi;
    int32_t mot;
  } const cas[] = {
      {"high half 0", MotSoudure(25) & 0xFFFF},
      {"above 71 degC", MotSoudure(80)},
      {"below -10 degC", MotSoudure(-15)},
  };
  for (const Cas& k : cas) {
    const int p = LecVoieSoudure;
    const int erreurs = ErreurLectureSoudure;
    Lecture(k.mot, MotSoudure(25));
    EXPECT_EQ(ErreurLectureSoudure, erreurs + 1) << k.quoi;
    EXPECT_FLOAT_EQ(VraiSoudureFroide[p], -10.0f) << k.quoi;
    EXPECT_NEAR(SoudureFroide[p], 25, 0.01) << k.quoi;
  }
}

class TroisFilsTest : public ChaineTest {
 protected:
  void SetUp() override {
    ChaineTest::SetUp();
    Prepare({2});   // inputs 0-11
    Err3f = 0;
    LecMesure3F = 0;
    std::memset(Mesure3F, 0, sizeof Mesure3F);
    std::memset(Mesure3FMemo, 0, sizeof Mesure3FMemo);
  }
  // One pass: the board's first counter word of the newest entry holds `valeur`.
  void Pas(int16_t valeur) {
    Mal_IT200->TabLecFreq[Mal_IT200->EcrTabIT.load()][0] = static_cast<uint16_t>(valeur);
    AttenteLecture3F.store(0);
    LEC_3Fils();
  }
};

TEST_F(TroisFilsTest, ThreeAgreeingReadingsGiveTheirMeanLessTheBoardOffset) {
  const int16_t offset[3] = {100, 104, 98};
  const int16_t voie1[3] = {600, 605, 603};
  const int16_t voie2[3] = {600, 700, 600};   // spread
  for (int tour = 0; tour < 3; ++tour) {
    for (int step = 0; step < 13; ++step) {
      EXPECT_EQ(LecMesure3F, step);
      int16_t v = -7;
      if (step == 0) v = offset[tour];
      if (step == 2) v = voie1[tour];
      if (step == 3) v = voie2[tour];
      Pas(v);
      EXPECT_EQ(MotCarte(0, 0), static_cast<uint32_t>((step + 1) % 13));
      EXPECT_EQ(AttenteLecture3F.load(), 60u);
    }
  }
  EXPECT_EQ(OffsetMesure3F[0], 100);
  EXPECT_EQ(Mesure3F[1], (600 + 605 + 603) / 3 - 100);
  EXPECT_EQ(Mesure3F[2], 0);
  EXPECT_EQ(Mesure3F[0], -7 - 100);
  EXPECT_EQ(Err3f, 1);
}

TEST_F(TroisFilsTest, MovedMeasurementReappliesTheChannel) {
  for (int ch : {1, 2, 3}) {
    Config.TypeEntree[ch] = cPT100;
    Config.PT100_123[ch] = 1;
    Config.RangVoie[ch] = 100;
    Config.CoeffFoncA[ch] = 1;
  }
  Config.PT100_123[3] = 0;
  VraiCalibreEntree[1] = 0;
  Mesure3F[1] = -1500;   // moved by 1500 and inside -30000..200
  Mesure3F[2] = 1500;    // moved, but above 200
  Mesure3F[3] = -1500;   // two wires
  GERE_PT100_3FILS();
  EXPECT_EQ(Mesure3FMemo[1], -1500);
  EXPECT_EQ(Mesure3FMemo[2], 0);
  EXPECT_EQ(Mesure3FMemo[3], 0);
  // Re-applied: the channel's coefficients were computed.
  EXPECT_GE(VraiCalibreEntree[1], 4);
  Mesure3F[1] = -1000;   // a move of 500 is not enough
  GERE_PT100_3FILS();
  EXPECT_EQ(Mesure3FMemo[1], -1500);
}

class JaugeTest : public ChaineTest {
 protected:
  std::string Fichier() { return host("/root/vkr7395/coeffjauge"); }
  static std::string Octets(const float (&v)[72]) {
    std::string s(288, '\0');
    for (int ch = 0; ch < 72; ++ch) {
      uint32_t u;
      std::memcpy(&u, &v[ch], 4);
      for (int k = 0; k < 4; ++k) s[4 * ch + k] = static_cast<char>(u >> (8 * k));
    }
    return s;
  }
};

TEST_F(JaugeTest, ZeroFileIsReadCheckedAndWrittenLittleEndian) {
  // Missing: no offsets.
  for (float& c : Coeff_RAZ) c = 5;
  LIRE_COEFF_JAUGE();
  for (float c : Coeff_RAZ) EXPECT_EQ(c, 0.0f);
  // Values that are not numbers read 20000; all are limited to +-20000.
  float v[72] = {};
  v[3] = std::nanf("");
  v[4] = 30000;
  v[5] = -25000;
  v[6] = 12.5f;
  v[7] = INFINITY;
  ASSERT_TRUE(WriteHostFile(Fichier(), Octets(v)));
  LIRE_COEFF_JAUGE();
  EXPECT_EQ(Coeff_RAZ[3], 20000.0f);
  EXPECT_EQ(Coeff_RAZ[4], 20000.0f);
  EXPECT_EQ(Coeff_RAZ[5], -20000.0f);
  EXPECT_EQ(Coeff_RAZ[6], 12.5f);
  EXPECT_EQ(Coeff_RAZ[7], 20000.0f);
  // A short file reads as absent and stays as it is.
  const std::string court = Octets(v).substr(0, 200);
  ASSERT_TRUE(WriteHostFile(Fichier(), court));
  LIRE_COEFF_JAUGE();
  for (float c : Coeff_RAZ) EXPECT_EQ(c, 0.0f);
  EXPECT_EQ(ReadHostFile(Fichier()), court);
  // Writing: 288 bytes, little-endian, nothing left beside.
  float w[72] = {};
  for (int ch = 0; ch < 72; ++ch) w[ch] = 1.25f * ch - 30;
  std::memcpy(Coeff_RAZ, w, sizeof w);
  ASSERT_TRUE(ECRITE_COEFF_JAUGE());
  EXPECT_EQ(ReadHostFile(Fichier()), Octets(w));
  EXPECT_FALSE(HostFileExists(host("/root/vkr7395/coeffjauge.tmp")));
  LIRE_COEFF_JAUGE();
  for (int ch = 0; ch < 72; ++ch) EXPECT_EQ(Coeff_RAZ[ch], w[ch]);
}

TEST_F(JaugeTest, FailedWriteKeepsTheOldFile) {
  float w[72] = {};
  w[0] = 42;
  std::memcpy(Coeff_RAZ, w, sizeof w);
  ASSERT_TRUE(ECRITE_COEFF_JAUGE());
  Coeff_RAZ[0] = 99;
  AddFaultRule("coeffjauge.tmp", FaultOp::Write, 28 /* ENOSPC */, 100);
  EXPECT_FALSE(ECRITE_COEFF_JAUGE());
  ClearFaultRules();
  EXPECT_EQ(ReadHostFile(Fichier()), Octets(w));
  EXPECT_FALSE(HostFileExists(host("/root/vkr7395/coeffjauge.tmp")));
}

TEST_F(JaugeTest, ZeroingAddsTheReadingAndFailsOnSaturatedGauges) {
  Prepare({3});
  for (int ch = 0; ch < 4; ++ch) {
    Config.TypeEntree[ch] = cJauge;
    Config.RangVoie[ch] = 2000;
    Config.ZerPosVoie[ch] = 100;
    Config.CoeffFoncA[ch] = 1;
    AJOUT_ONOFF(&Config.OnOffPap, ch);
    Coeff_RAZ[ch] = 10;
  }
  ENLEVE_ONOFF(&Config.OnOffPap, 3);   // not in the set
  for (int ch = 0; ch < 4; ++ch) {
    CoefGainReel[ch] = 0.5f;
    DecalCANReel[ch] = 32768;
  }
  TabLecEntree[0] = 32768 + 600;   // 300 microstrain
  TabLecEntree[1] = 65445;         // saturated
  TabLecEntree[2] = 0;             // saturated the other way
  TabLecEntree[3] = 33768;
  TypeSon.store(0);
  EXPECT_FALSE(APPEL_INIT_JAUGE_toutes());
  EXPECT_EQ(TypeSon.exchange(0), 6);
  EXPECT_FLOAT_EQ(Coeff_RAZ[0], 310);
  EXPECT_FLOAT_EQ(Coeff_RAZ[1], 10);
  EXPECT_FLOAT_EQ(Coeff_RAZ[2], 10);
  EXPECT_FLOAT_EQ(Coeff_RAZ[3], 10);
  EXPECT_EQ(Config.ZerPosVoie[0], 100);
  EXPECT_EQ(Config.ZerPosVoie[1], 0);
  EXPECT_EQ(Config.ZerPosVoie[2], 0);
  EXPECT_EQ(ReadHostFile(Fichier()).size(), 288u);
  // The current channel alone.
  Entree_Courante = 3;
  CoefGainReel[3] = 0.5f;
  DecalCANReel[3] = 32768;
  EXPECT_TRUE(APPEL_INIT_JAUGE_une());
  EXPECT_FLOAT_EQ(Coeff_RAZ[3], 510);
  EXPECT_FLOAT_EQ(Coeff_RAZ[0], 310);
  Entree_Courante = 0;
}

}  // namespace
