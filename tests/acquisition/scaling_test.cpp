// Channel scaling: limits by board and input kind, display format, the inverse transfer
// functions, code conversions, labels and stepping, and the calibers and coefficients chosen
// from a board's calibration.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "acquisition/board_tables.h"
#include "acquisition/reglage_entree.h"
#include "acquisition/vareepr.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "fpga_fixture.h"
#include "power/services.h"
#include "storage/services.h"
#include "support/boards.h"

namespace {

class ScalingTest : public FpgaTest {
 protected:
  void SetUp() override {
    FpgaTest::SetUp();
    SetBoards({1, 1});
    for (int ch = 0; ch < 72; ++ch) {
      CoefEnt[ch] = SimNominalCoef(ch, 0);
      VoieTension(ch, 10, 0);
    }
  }
};

TEST_F(ScalingTest, LimitsFromRangeZeroAndScreenPosition) {
  struct Cas {
    int position;
    float min, max;
  } cas[] = {{0, -5, 5}, {100, -10, 0}, {-100, 0, 10}, {50, -7.5f, 2.5f}};
  for (const Cas& c : cas) {
    VoieTension(3, 10, 0, c.position);
    CALCUL_FLOAT(3);
    EXPECT_FLOAT_EQ(MinVoie[3], c.min) << c.position;
    EXPECT_FLOAT_EQ(MaxVoie[3], c.max) << c.position;
    EXPECT_FLOAT_EQ(MinVoieMem[3], c.min);
  }
}

TEST_F(ScalingTest, RangeAndZeroLimitsByBoardAndInputKindWithTheDisplayFormat) {
  struct Cas {
    const char* quoi;
    int carte;
    char kind;
    char fonction;
    float range, zero;
    float vraiRange, vraiZero;
    char format, decimales;
    signed char expo;
  } cas[] = {
      {"fast board, tiny range", 1, cTension, 0, 0.0005f, 0, 0.001f, 0, cFormatNormal, 3, -1},
      {"fast board, 10 V", 1, cTension, 0, 10, 0, 10, 0, cFormatNormal, 3, 0},
      {"fast board, too wide", 1, cTension, 0, 5000, 900, 1000, 500, cFormatNormal, 3, 1},
      {"fast board, frequency", 1, cFrequence, 0, 5, -3, 10, 0, cFormatNormal, 3, 0},
      {"twelve-channel board, voltage", 2, cTension, 0, 80, 30, 50, 25, cFormatNormal, 2, 0},
      {"twelve-channel board, PT500", 2, cPT500, 0, 10, -3000, 20, -2000, cFormatThermo, 0, 0},
      {"gauge board, gauge", 3, cJauge, 0, 100, 0, 1000, 0, cFormatFixe, 1, 0},
      {"1000 V board, voltage", 4, cTension, 0, 6000, -3000, 4000, -2000, cFormatNormal, 3, 1},
      {"1000 V board, counter", 4, cCompteur, 0, 5, 0, 10, 0, cFormatFixe, 3, 0},
      {"bus board", 5, cCompteur, 0, 0.5f, -200000, 1, -100000, cFormatFixe, 0, 0},
      {"with a function: wide", 1, cTension, cAXpB, 1e20f, 1e16f, 5e14f, 5e14f, cFormatNormal, 1, 4},
      {"not a number", 1, cTension, 0, std::numeric_limits<float>::quiet_NaN(),
       std::numeric_limits<float>::quiet_NaN(), 1, 0, cFormatNormal, 1, -1},
      {"infinite", 1, cTension, 0, std::numeric_limits<float>::infinity(),
       -std::numeric_limits<float>::infinity(), 1, 0, cFormatNormal, 1, -1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    SetBoards({c.carte});
    VoieTension(1, c.range, c.zero);
    Config.TypeEntree[1] = c.kind;
    Config.TypeFonction[1] = c.fonction;
    CALCUL_FLOAT(1);
    EXPECT_FLOAT_EQ(VraiRangeVoie[1], c.vraiRange);
    EXPECT_FLOAT_EQ(VraiZeroVoie[1], c.vraiZero);
    EXPECT_EQ(VraiFormatISO[1], c.format);
    EXPECT_EQ(PositionPointFormatage[1], c.decimales);
    EXPECT_EQ(ExpoFormatage[1], c.expo);
    // The limits copied back into the set-up are the repaired ones.
    SAUVER_RANGE(1);
    EXPECT_FLOAT_EQ(Config.RangVoie[1], c.vraiRange);
  }
}

TEST_F(ScalingTest, InverseFunctionsUndoTheFunctions) {
  struct Cas {
    const char* quoi;
    char f;
    float a, b, c, d;
    float x;
  } cas[] = {
      {"none", cSansFonction, 0, 0, 0, 0, 3.7f},
      {"change of unit", cChangUnit, 1, 5, 100, -20, 2.5f},
      {"A x + B", cAXpB, 2, 1, 0, 0, 1.5f},
      {"A |x| + B", cAIXIpB, 3, -1, 0, 0, 2.25f},
      {"A x2 + B x + C: the root of larger magnitude", cAX2pB, 0.5f, 2, 1, 0, -7},
      {"A x2 + C (B = 0)", cAX2pB, 2, 0, 3, 0, 1.75f},
      {"A ln x + B", cALogXB, 2, 1, 0, 0, 4},
      {"A sqrt|D x + C| + B", cAVXpB, 3, 1, 0.5f, 2, 1.25f},
      {"A exp(C x) + B", cAExp, 1.5f, 2, 0.7f, 0, 1.2f},
      {"A / x + B", cAINVXpB, 4, 1, 0, 0, 0.8f},
      {"logarithmic sensor", cACapteurLog, 1, 1, 1, 1, 2.2f},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    Config.TypeFonction[2] = c.f;
    Config.CoeffFoncA[2] = c.a;
    Config.CoeffFoncB[2] = c.b;
    Config.CoeffFoncC[2] = c.c;
    Config.CoeffFoncD[2] = c.d;
    EXPECT_NEAR(CALCUL_EN_VOLT(2, CAL_FONCTION(2, c.x)), c.x, 1e-4 * (1 + std::fabs(c.x)));
  }
  // Lines without slope have no inverse: their abscissa B.
  Config.TypeFonction[2] = cChangUnit;
  Config.CoeffFoncA[2] = 3;
  Config.CoeffFoncB[2] = 3;
  EXPECT_FLOAT_EQ(CALCUL_EN_VOLT(2, 7), 3);
  Config.CoeffFoncB[2] = 4;
  Config.CoeffFoncC[2] = 6;
  Config.CoeffFoncD[2] = 6;
  EXPECT_FLOAT_EQ(CALCUL_EN_VOLT(2, 7), 4);
  // Two roots of equal magnitude: the first.
  Config.TypeFonction[2] = cAX2pB;
  Config.CoeffFoncA[2] = 1;
  Config.CoeffFoncB[2] = 1e-15f;
  Config.CoeffFoncC[2] = 0;
  EXPECT_FLOAT_EQ(CALCUL_EN_VOLT(2, 4), 2);
  // A shunt input measures volts: the current times the resistance.
  Config.TypeFonction[2] = cSansFonction;
  Config.TypeEntree[2] = cShunt;
  Config.Shunt_New[2] = 0.5f;
  EXPECT_FLOAT_EQ(CALCUL_EN_VOLT(2, 3), 1.5f);
}

TEST_F(ScalingTest, CodeConversionsClampAndKeepTheEmptyMarker) {
  CALCUL_FLOAT(4);   // -5..5 V on the nominal board
  CoefGainDirect[4] = 10.0f / 52428;
  DecalCANDirect[4] = 32768;
  CoefGainMem[4] = CoefGainDirect[4];
  DecalCANMem[4] = DecalCANDirect[4];
  BlocReference.DecalCAN[4] = 32768;
  BlocReference.CoeffCalibre[4] = 10.0f / 52428;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Cas {
    char mode;
    unsigned short code, attendu;
  } cas[] = {
      {0, 32768, 32768}, {1, 32768, 32768}, {2, 32768, 32768}, {0, 65535, 65535},
      {1, 65535, 65535}, {2, 65535, 65535}, {2, 65534, 65534}, {0, 0, 0},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(CALC_CONS_DMODE(4, c.code, c.mode), c.attendu) << int(c.mode) << " " << c.code;
  // A computed 65535 from a reference curve becomes 65534.
  BlocReference.CoeffCalibre[4] = 1;
  EXPECT_EQ(CALC_CONS_DMODE(4, 40000, 2), 65534);
  // Not a number gives 0, infinities are clamped.
  for (char mode : {0, 1}) {
    CoefGainDirect[4] = CoefGainMem[4] = nan;
    EXPECT_EQ(CALC_CONS_DMODE(4, 100, mode), 0);
    CoefGainDirect[4] = CoefGainMem[4] = std::numeric_limits<float>::infinity();
    EXPECT_EQ(CALC_CONS_DMODE(4, 40000, mode), 65535);
    EXPECT_EQ(CALC_CONS_DMODE(4, 100, mode), 0);
  }
  CoefGainDirect[4] = nan;
  EXPECT_EQ(RECUP_CAN(4, 1), 0);
  CoefGainDirect[4] = 1e-9f;
  EXPECT_EQ(RECUP_CAN(4, 1), 65535);
  EXPECT_EQ(RECUP_CAN(4, -1), 0);
  CoefGainDirect[4] = 10.0f / 52428;
  EXPECT_EQ(RECUP_CAN(4, 0), 32768);
  EXPECT_EQ(RECUP_CAN(4, nan), 0);
}

TEST_F(ScalingTest, LabelsAndStepping) {
  char texte[8];
  Mess_Voie(texte, 72);
  EXPECT_STREQ(texte, "F A");
  Mess_Voie(texte, 7);
  EXPECT_STREQ(texte, "B 2");
  Config.NomVoie[9][0] = 0;
  std::memset(Config.NomVoie[9], ' ', 27);
  std::memcpy(Config.NomVoie[9], "Pression", 8);
  char nom[27];
  TR_NOM_VOIE_NORMAL(nom, 9);
  EXPECT_STREQ(nom, "Pression");
  std::memset(Config.NomVoie[9], 'x', 27);
  TR_NOM_VOIE_NORMAL(nom, 9);
  EXPECT_EQ(std::strlen(nom), 26u);

  Config.OnOffPap.ValiditeFonction = 1;
  struct Cas {
    int depart;
    char pas;
    int arrivee;
  } cas[] = {{11, 0, 72}, {72, 29, 11}, {95, 0, 95}, {3, 25, 0}, {5, 0, 6}, {80, 27, 77}};
  for (const Cas& c : cas) {
    char ch = static_cast<char>(c.depart);
    ChanPlus = c.pas;
    CHANGE_ChanPlus(&ch);
    EXPECT_EQ(static_cast<uint8_t>(ch), c.arrivee) << c.depart << " by " << int(c.pas);
    EXPECT_EQ(ChanPlus, 0);
  }
  Config.OnOffPap.ValiditeFonction = 0;
  char ch = 11;
  CHANGE_ChanPlus(&ch);
  EXPECT_EQ(ch, 11);
  // The power-analysis list: capped at its number of parameters.
  Config.C.SavNbParametres = 20;
  ch = 18;
  ChanPlus = 5;
  CHANGE_ChanPlus_AvecEPA(&ch, 1);
  EXPECT_EQ(ch, 20);
  ChanPlus = 28;
  CHANGE_ChanPlus_AvecEPA(&ch, 1);
  EXPECT_EQ(ch, 18);
}

// A board whose caliber 12 has the gain 50000 and the offset -120; the others stay nominal.
class CaliberTest : public ScalingTest {
 protected:
  void SetUp() override {
    ScalingTest::SetUp();
    for (int ch = 0; ch < 12; ++ch) {
      CoefEnt[ch].Gain[12] = 50000;
      CoefEnt[ch].Offset[12] = -120;
      CoefEnt[ch].Gain[13] = 51000;
      CoefEnt[ch].Offset[13] = 35;
      CoefEnt[ch].Gain[15] = 53000;
      CoefEnt[ch].Offset[15] = -40;
    }
  }
};

TEST_F(CaliberTest, CaliberAndCentreFromTheLimits) {
  struct Cas {
    const char* quoi;
    float range, zero;
    int position;
    int calibre;
    float centre, gain, decalage;
  } cas[] = {
      {"-5..5", 10, 0, 0, 13, 0, 2e-4f, 32648},
      {"0..10", 10, 0, -100, 13, 0.5f, 2e-4f, 7648},
      {"0..100", 100, 0, -100, 16, 0.5f, 100.0f / 53000, -40 + 32768 - 53000 * 0.5f},
      {"90..100", 10, 90, -100, 14, 4.75f, 20.0f / 51000, 35 + 32768 - 51000 * 4.75f},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    VoieTension(0, c.range, c.zero, c.position);
    CALCUL_FLOAT(0);
    EXPECT_EQ(VraiCalibreEntree[0], c.calibre);
    EXPECT_FLOAT_EQ(VraiDecalagePWM[0], c.centre);
    EXPECT_FLOAT_EQ(CoefGainReel[0], c.gain);
    EXPECT_FLOAT_EQ(DecalCANReel[0], c.decalage);
    // DC voltage: the stream uses the board coefficients.
    EXPECT_FLOAT_EQ(CoefGainDirect[0], c.gain);
    EXPECT_FLOAT_EQ(DecalCANDirect[0], c.decalage);
    EXPECT_EQ(DemandeCalculFreq[0], 1);
  }
}

TEST_F(CaliberTest, CountingAndTemperatureInputs) {
  // Frequency with a 12.5 threshold: a span of +-13.5, caliber 50 (index 15), centred.
  VoieTension(1, 1000, 400);   // -100..900
  Config.TypeEntree[1] = cFrequence;
  Config.TrigCompteur[1] = 125;
  CALCUL_FLOAT(1);
  EXPECT_EQ(VraiCalibreEntree[1], 15);
  EXPECT_FLOAT_EQ(VraiDecalagePWM[1], 0);
  EXPECT_GE(SeuilFreq[1], 128);
  EXPECT_LE(SeuilFreq[1], 65407);
  const double seuil = (SeuilFreq[1] - DecalCANReel[1]) * CoefGainReel[1];
  EXPECT_NEAR(seuil, 12.5, 0.01);
  EXPECT_FLOAT_EQ(CoefGainDirect[1], 1000.0f / 65536);   // peak 900: the next decade
  EXPECT_EQ(DemandeCalculFreq[1], 1);

  // Counter: its threshold code goes to both FPGA thresholds.
  Config.TypeEntree[1] = cCompteur;
  Config.TrigCompteur[1] = -30;
  CALCUL_FLOAT(1);
  EXPECT_NEAR((ValeurSeuilCompteur[1] - DecalCANReel[1]) * CoefGainReel[1], -3, 0.01);
  EXPECT_EQ(DemandeCalculFreq[1], 2);
  EXPECT_FLOAT_EQ(CoefGainDirect[1], 1);

  // Temperature: a peak of 450 gives a stream gain of 1000/65536.
  SetBoards({2});
  VoieTension(1, 500, 200);
  Config.TypeEntree[1] = cPT100;
  CALCUL_FLOAT(1);
  EXPECT_FLOAT_EQ(CoefGainDirect[1], 1000.0f / 65536);
  EXPECT_FLOAT_EQ(DecalCANDirect[1], 32768);
  EXPECT_GE(VraiCalibreEntree[1], 4);
  EXPECT_LE(VraiCalibreEntree[1], 10);   // the probe coefficients have 7 ranges
}

TEST_F(CaliberTest, CaliberBeyondTheTablesIsClamped) {
  VoieTension(2, 10, 1e6f);
  Config.TypeFonction[2] = cAXpB;
  Config.CoeffFoncA[2] = 1;
  Config.CoeffFoncB[2] = 0;
  CALCUL_FLOAT(2);
  EXPECT_FLOAT_EQ(MinVoie[2], 1e6f - 5);
  EXPECT_EQ(VraiCalibreEntree[2], 19);   // it would step to 26; the fast board stops at 19
  EXPECT_TRUE(std::isfinite(CoefGainReel[2]));
  EXPECT_TRUE(std::isfinite(DecalCANReel[2]));
  EXPECT_TRUE(std::isfinite(VraiDecalagePWM[2]));
  EXPECT_GT(VraiDecalagePWM[2], 5);   // the span lies outside: the board clips
  // Its board words stay inside the tables too.
  MODIF_ENT_HARD(2);
  EXPECT_EQ(ValeurHardEnvoyer[2], TabGainTens[18] | 28 | TabVoieHard[2]);
  EXPECT_EQ(ValeurPWMEnvoyer[2], 65535);

  // Other boards stop at the end of their own tables.
  struct Cas {
    int carte;
    int max;
  } cas[] = {{3, 15}, {4, 21}};
  for (const Cas& c : cas) {
    SetBoards({c.carte});
    CALCUL_FLOAT(2);
    EXPECT_EQ(VraiCalibreEntree[2], c.max) << c.carte;
    EXPECT_TRUE(std::isfinite(CoefGainReel[2]));
  }
}

TEST_F(CaliberTest, LimitsWhoseInverseIsNotANumber) {
  // ln of a negative value on both limits: both taken as 10, a symmetric span of +-10.
  VoieTension(3, 1, -1.5f);
  Config.TypeFonction[3] = cAExp;
  Config.CoeffFoncA[3] = 1;
  Config.CoeffFoncB[3] = 0;
  Config.CoeffFoncC[3] = 1;
  CALCUL_FLOAT(3);
  EXPECT_EQ(VraiCalibreEntree[3], 14);
  EXPECT_FLOAT_EQ(VraiDecalagePWM[3], 0);
  // exp of a huge limit on one side only: that side takes the other's value.
  VoieTension(3, 2000, 0);
  Config.TypeFonction[3] = cALogXB;
  Config.CoeffFoncA[3] = 1;
  Config.CoeffFoncB[3] = 0;
  CALCUL_FLOAT(3);
  EXPECT_TRUE(std::isfinite(CoefGainReel[3]));
  EXPECT_TRUE(std::isfinite(DecalCANReel[3]));
  EXPECT_TRUE(std::isfinite(VraiDecalagePWM[3]));
}

TEST_F(CaliberTest, PowerAnalysisInputsTakeTheNetworkCalibers) {
  Cal_EPA_Volt[0] = 17;   // 200 V
  Cal_EPA_Amp[0] = 11;    // 2 A
  CoefEnt[0].Gain[16] = 51234;
  CoefEnt[0].Offset[16] = 21;
  CoefEnt[1].Gain[10] = 50123;
  CoefEnt[1].Offset[10] = -9;
  CALIBRE_EPA(0);
  CALIBRE_EPA(1);
  EXPECT_FLOAT_EQ(CoefGainReel[0], 51234);
  EXPECT_FLOAT_EQ(DecalCANReel[0], 21 + 32768);
  EXPECT_FLOAT_EQ(CoefGainReel[1], 50123);
  EXPECT_FLOAT_EQ(DecalCANReel[1], -9 + 32768);
}

TEST_F(CaliberTest, InputsBeyondTheBoardsAndMemoryCopies) {
  VoieTension(20, 10, 0);   // two fast boards: channel 20 is not fitted
  CALCUL_FLOAT(20);
  EXPECT_FLOAT_EQ(DecalCANDirect[20], 32768);
  EXPECT_FLOAT_EQ(CoefGainDirect[20], 10.0f / 65536);
  CALCUL_FLOAT(0);
  COPY_COEFF_DIRECT_MEM();
  EXPECT_FLOAT_EQ(CoefGainMem[0], CoefGainDirect[0]);
  EXPECT_FLOAT_EQ(DecalCANMem[20], 32768);
  EXPECT_FLOAT_EQ(CALCUL_RANGE_THERMO(99.9f), 200);
  EXPECT_FLOAT_EQ(CALCUL_RANGE_THERMO(100), 1000);
  EXPECT_FLOAT_EQ(CALCUL_RANGE_THERMO(500), 5000);
}

}  // namespace
