// Digit-by-digit number keys headless: the scientific text of a float and its rounding, digit
// steps at each cursor place with the mantissa kept within four digits and the exponent within
// ±12, the pointer buttons moving the cursor, no change during an acquisition, the fixed-point
// text and cursor of kind 18, and the fine/coarse row hiding the arrow rows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../ui/softkey_fixture.h"
#include "core/varconfbase.h"
#include "settings/chiffres.h"

namespace {

class ChiffresTest : public SoftkeyTest {
 protected:
  void TearDown() override {
    PosFloatIHM = nullptr;
    Info_Touche = 0;
    ConfBase.AcquisTrans = cAcquisTransArret;
    SoftkeyTest::TearDown();
  }
  // Draws a float row as the active one (loads the editing state) and gives its text.
  static std::string Activer(tF_MENU_FAR* row) {
    AFF_MENU_COEF(1, row);
    char t[32];
    TEXTE_COEF(*static_cast<float*>(row->AddrData), t, sizeof t, nullptr, nullptr);
    return t;
  }
};

TEST_F(ChiffresTest, ScientificTextOfAFloat) {
  struct Cas {
    float v;
    const char* texte;
    int mantisse, exposant;
  } const cas[] = {
      {0.0f, "+0.000 E+0", 0, 0},
      {1e-12f, "+1.000 E-12", 1000, -12},
      {9.9996f, "+1.000 E+1", 1000, 1},
      {1234.0f, "+1.234 E+3", 1234, 3},
      {-0.05f, "-5.000 E-2", -5000, -2},
      {1.0f, "+1.000 E+0", 1000, 0},
  };
  for (const Cas& c : cas) {
    char t[32];
    int m = 0, e = 0;
    TEXTE_COEF(c.v, t, sizeof t, &m, &e);
    EXPECT_EQ(std::string(t), c.texte) << c.v;
    EXPECT_EQ(m, c.mantisse) << c.v;
    EXPECT_EQ(e, c.exposant) << c.v;
  }
}

TEST_F(ChiffresTest, DigitStepsAtEachCursorPlace) {
  struct Cas {
    const char* nom;
    float avant;
    unsigned char curseur;
    int8_t pas;
    short repetition;
    float apres;
  } const cas[] = {
      {"sign", 1.5f, 0, 1, 1, -1.5f},
      {"units", 1.5f, 1, 1, 1, 2.5f},
      {"tenths", 1.5f, 2, -1, 1, 1.4f},
      {"hundredths, repeated 3", 1.5f, 3, 1, 3, 1.53f},
      {"thousandths", 1.5f, 4, -1, 1, 1.499f},
      {"exponent", 1.5f, 5, 1, 1, 15.0f},
      {"exponent stops at 12", 1e12f, 5, 1, 1, 1e12f},
      {"exponent stops at -12", 1e-12f, 5, -1, 1, 1e-12f},
      // 9.5 + 1 = 10.5: the mantissa 10500 is renormalised to 1050 E+1.
      {"units past 9999", 9.5f, 1, 1, 1, 10.5f},
      // Many repeats at once: never past four digits, the value stays exact to 4 digits.
      {"units repeated 40", 9.0f, 1, 1, 40, 49.0f},
  };
  float f = 0;
  tF_MENU_FAR row = {nullptr, &f, cCoefIHM, 0, Msg({"Coef"}), nullptr, nullptr, nullptr};
  for (const Cas& c : cas) {
    f = c.avant;
    CursCoef = c.curseur;
    ContexteIHM.Cpte_Repeat = c.repetition;
    Activer(&row);
    INC_DEC_COEFF(c.pas);
    EXPECT_NEAR(f, c.apres, std::fabs(c.apres) * 1e-5) << c.nom;
    EXPECT_LE(std::abs(MantisseIHM), 9999) << c.nom;
  }
}

TEST_F(ChiffresTest, RepeatedStepsKeepTheMantissaInFourDigits) {
  float f = 9.0f;
  tF_MENU_FAR row = {nullptr, &f, cCoefIHM, 0, Msg({"Coef"}), nullptr, nullptr, nullptr};
  Activer(&row);
  CursCoef = 1;
  // Without the display in between, as an auto-repeat does between two redraws.
  for (int i = 0; i < 100; ++i) INC_DEC_COEFF(1);
  EXPECT_LE(std::abs(MantisseIHM), 9999);
  EXPECT_TRUE(std::isfinite(f));
  EXPECT_GT(f, 9.0f);
}

TEST_F(ChiffresTest, PointerButtonsMoveTheCursorAndAcquisitionFreezesTheValue) {
  float f = 2.0f;
  tF_MENU_FAR row = {nullptr, &f, cCoefIHM, 0, Msg({"Coef"}), nullptr, nullptr, nullptr};
  Activer(&row);
  CursCoef = 4;
  Info_Touche = 1002;
  for (int i = 0; i < 3; ++i) INC_DEC_COEFF(1);
  EXPECT_EQ(CursCoef, 5);
  Info_Touche = 1001;
  for (int i = 0; i < 8; ++i) INC_DEC_COEFF(1);
  EXPECT_EQ(CursCoef, 0);
  EXPECT_FLOAT_EQ(f, 2.0f);
  Info_Touche = 0;
  CursCoef = 1;
  ConfBase.AcquisTrans = static_cast<tAcquisTrans>(2);
  INC_DEC_COEFF(1);
  EXPECT_FLOAT_EQ(f, 2.0f);
}

TEST_F(ChiffresTest, FixedPointTextAndCursor) {
  uint16_t u = 1050;
  int16_t s = -75;
  const tMessage* unite = Msg({"mm"});
  struct Cas {
    const char* nom;
    void* valeur;
    uint8_t vm;
    const char* texte;
    int curseurMax;
    int caracteres[6];   // lit character for cursors 0..5 (up to the last)
  } const cas[] = {
      // 18: two decimals, four digits.
      {"18, 1050", &u, 18, "10.50 mm", 3, {0, 1, 3, 4}},
      // 0x40 | 4 digits | 1 decimal: signed.
      {"signed, one decimal", &s, 0x40 | (4 << 2) | 1, "-007.5 mm", 4, {0, 1, 2, 3, 5}},
      {"no decimals", &u, 4 << 2, "1050 mm", 3, {0, 1, 2, 3}},
  };
  for (const Cas& c : cas) {
    tF_MENU_FAR row = {nullptr, c.valeur, cGrandNombreIHM, c.vm, Msg({"N"}), unite, nullptr,
                       nullptr};
    char t[64];
    TEXTE_GRAND_NOMBRE(&row, t, sizeof t);
    EXPECT_EQ(std::string(t), c.texte) << c.nom;
    EXPECT_EQ(CURSEUR_MAX_GRAND_NOMBRE(&row), c.curseurMax) << c.nom;
    for (int k = 0; k <= c.curseurMax; ++k)
      EXPECT_EQ(CARACTERE_CURSEUR_GRAND_NOMBRE(&row, k), c.caracteres[k]) << c.nom << " " << k;
    // Drawing limits the shared cursor to the row.
    CursCoef = 5;
    AFF_MENU_GRAND_NOMBRE(1, &row);
    EXPECT_EQ(CursCoef, c.curseurMax) << c.nom;
  }
}

TEST_F(ChiffresTest, CoarseModeHidesTheArrowRows) {
  Reglagefin = 1;
  SAUVE_REGLAGE();
  EXPECT_TRUE(Men_Float_Droite.type & cToucheCachee);
  EXPECT_TRUE(Men_Float_Gauche.type & cToucheCachee);
  Reglagefin = 0;
  SAUVE_REGLAGE();
  EXPECT_FALSE(Men_Float_Droite.type & cToucheCachee);
  EXPECT_FALSE(Men_Float_Gauche.type & cToucheCachee);
  EXPECT_EQ(Men_Float_Droite.type & cMasqueTypeMenu, cValidIHM);
  // The arrows move the float editor's digit within its value.
  MaxPositionReglage = 2;
  PositionReglage = 0;
  for (int i = 0; i < 4; ++i) MOD_FLOAT_DROITE();
  EXPECT_EQ(PositionReglage, 2);
  for (int i = 0; i < 4; ++i) MOD_FLOAT_GAUCHE();
  EXPECT_EQ(PositionReglage, 0);
}

}  // namespace
