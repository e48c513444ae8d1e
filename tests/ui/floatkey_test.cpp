// Float value keys headless: digit steps in the channel format, mantissa factor, sign handling,
// fine adjust by half a range unit, the 1-2-5 range table, the pointer buttons of digit mode,
// clamping, the zero key keeping its digit weight across a format change, the power-analysis
// parameter step and the application to channel 0 (range 10 V, zero 0).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "softkey_fixture.h"
#include "core/varconf.h"
#include "power/epa_tables.h"

namespace {

class floatkeyTest : public SoftkeyTest {
 protected:
  void SetUp() override {
    SoftkeyTest::SetUp();
    Config.RangVoie[0] = 10.0f;
    Config.ZerPosVoie[0] = 0.0f;
    Config.PositionEcran[0] = 0;
    CALCUL_FLOAT(0);
    Entree_Courante = 0;
    RangeIHM = VraiRangeVoie[0];
    ZeroIHM = VraiZeroVoie[0];
    PartieDeTouche = 1;
    Info_Touche = 0;
  }
  void TearDown() override {
    Info_Touche = 0;
    SoftkeyTest::TearDown();
  }
  static tF_MENU_FAR Touche(uint16_t kind, uint8_t vm, float* f) {
    return {nullptr, f, kind, vm, Msg({"Valeur"}), nullptr, nullptr, nullptr};
  }
};

TEST_F(floatkeyTest, ChannelFormatOfTheTestChannel) {
  EXPECT_FLOAT_EQ(MinVoie[0], -5.0f);
  EXPECT_FLOAT_EQ(MaxVoie[0], 5.0f);
  EXPECT_EQ(ExpoFormatage[0], 0);
  EXPECT_EQ(PositionPointFormatage[0], 3);
}

TEST_F(floatkeyTest, StepsOfTheValueKey) {
  struct Cas {
    const char* nom;
    uint8_t vm;
    char fin;          // Reglagefin
    uint8_t digit;     // PositionReglage
    char mantisse;     // VraiFormatISO forced to the mantissa format
    float range;       // VraiRangeVoie[0] for the fine adjust
    float avant;
    int sens;
    float apres;
  } const cas[] = {
      {"digit 0 up", 0, 0, 0, 0, 10, 0.0f, 1, 1.0f},
      {"digit 3 up", 0, 0, 3, 0, 10, 0.0f, 1, 0.001f},
      {"digit 3 down", 0, 0, 3, 0, 10, 1.0f, -1, 0.999f},
      {"0 down gives minus a step", 0, 0, 0, 0, 10, 0.0f, -1, -1.0f},
      {"tiny value counts as 0", 0, 0, 0, 0, 10, 5e-7f, -1, -1.0f},
      {"negative plus a step", 0, 0, 0, 0, 10, -1.5f, 1, -0.5f},
      {"mantissa: 123456 steps by 100", 0, 0, 0, 1, 10, 123456.0f, 1, 123556.0f},
      {"mantissa below 9999.9 keeps the step", 0, 0, 0, 1, 10, 9000.0f, 1, 9001.0f},
      {"fine: 3 up", 0, 1, 0, 0, 10, 3.0f, 1, 5.0f},
      {"fine: 7 down", 0, 1, 0, 0, 10, 7.0f, -1, 5.0f},
      {"fine: 5 down", 0, 1, 0, 0, 10, 5.0f, -1, 0.0f},
      {"fine: 5 up", 0, 1, 0, 0, 10, 5.0f, 1, 10.0f},
      {"fine: -7 up goes towards 0", 0, 1, 0, 0, 10, -7.0f, 1, -5.0f},
      {"fine: 0 down", 0, 1, 0, 0, 10, 0.0f, -1, -5.0f},
      {"fine: zero range keeps the value", 0, 1, 0, 0, 0, 3.0f, 1, 3.0f},
      {"fine: tenth of the range with clamping key", 1, 1, 0, 0, 10, 0.2f, 1, 0.5f},
      {"clamped to the channel maximum", 1, 0, 0, 0, 10, 4.5f, 1, 5.0f},
      {"clamped to the channel minimum", 1, 0, 0, 0, 10, -4.5f, -1, -5.0f},
  };
  for (const Cas& c : cas) {
    Config.FormatageISO[0] = 0;
    Config.ZerPosVoie[0] = 0.0f;   // the zero key of the previous case moved it
    CALCUL_FLOAT(0);
    if (c.mantisse) VraiFormatISO[0] = cFormatFixe;
    VraiRangeVoie[0] = c.range;
    float v = c.avant;
    const tF_MENU_FAR row = Touche(cFloatValIHM, c.vm, &v);
    Reglagefin = c.fin;
    PositionReglage = c.digit;
    ContexteIHM.Auto_Repeat = 0;
    INCDEC_FLOAT(&row, c.sens);
    EXPECT_NEAR(v, c.apres, std::fabs(c.apres) * 1e-6 + 1e-6) << c.nom;
    EXPECT_FALSE(std::isnan(v)) << c.nom;
    EXPECT_EQ(ContexteIHM.Auto_Repeat, 1) << c.nom;
  }
}

TEST_F(floatkeyTest, PointerButtonsMoveTheDigitInDigitMode) {
  float v = 1.25f;
  const tF_MENU_FAR row = Touche(cFloatValIHM, 0, &v);
  PositionReglage = 2;
  Info_Touche = 1001;
  INCDEC_FLOAT(&row, 1);
  EXPECT_EQ(PositionReglage, 1);
  Info_Touche = 1002;
  INCDEC_FLOAT(&row, 1);
  INCDEC_FLOAT(&row, -1);
  INCDEC_FLOAT(&row, 1);
  EXPECT_EQ(PositionReglage, 3);   // MaxPositionReglage
  Info_Touche = 1001;
  for (int i = 0; i < 6; ++i) INCDEC_FLOAT(&row, 1);
  EXPECT_EQ(PositionReglage, 0);
  EXPECT_FLOAT_EQ(v, 1.25f);
  // In fine-adjust mode the same press steps the value.
  Reglagefin = 1;
  INCDEC_FLOAT(&row, 1);
  EXPECT_FLOAT_EQ(v, 5.0f);
}

TEST_F(floatkeyTest, KeyBodyOpensTheKeypadOnTheValue) {
  float v = 2.0f;
  const tF_MENU_FAR row = Touche(cFloatValIHM, 0, &v);
  PartieDeTouche = 0;
  ClearCalls();
  INCDEC_FLOAT(&row, 1);
  EXPECT_EQ(FloatModif, &v);
  EXPECT_EQ(CallCount("FENETRE_MODIF_RANGE"), 1);
  EXPECT_FLOAT_EQ(v, 2.0f);
  // Through the menu: a second press on the float key's body.
  ClearCalls();
  const tF_MENU_FAR cle = Touche(cFloatRangeIHM, 0, &RangeIHM);
  Ligne(0, {&cle});
  Tab_Touche_Men[0] = 0;
  TOUCHE_MENU_OU_SOURIS(0, 0);
  EXPECT_EQ(Curseur(), 0);
  EXPECT_EQ(CallCount("FENETRE_MODIF_RANGE"), 0);
  TOUCHE_MENU_OU_SOURIS(0, 0);
  EXPECT_EQ(CallCount("FENETRE_MODIF_RANGE"), 1);
  EXPECT_EQ(FloatModif, &RangeIHM);
  // The keyboard's increment key steps instead.
  ClearCalls();
  Reglagefin = 1;
  RangeIHM = 10.0f;
  INC_TOUCHE();
  EXPECT_EQ(CallCount("FENETRE_MODIF_RANGE"), 0);
  EXPECT_FLOAT_EQ(RangeIHM, 20.0f);
}

TEST_F(floatkeyTest, RangeTableAndRangeSteps) {
  EXPECT_EQ(TabCalNormGros[0], 0.0f);
  EXPECT_FLOAT_EQ(TabCalNormGros[1], 1e-9f);
  EXPECT_FLOAT_EQ(TabCalNormGros[cNbCalNormGros - 1], 5e14f);
  for (int i = 1; i + 1 < cNbCalNormGros; ++i) {
    const double r = TabCalNormGros[i + 1] / TabCalNormGros[i];
    EXPECT_TRUE(std::fabs(r - 2) < 1e-5 || std::fabs(r - 2.5) < 1e-5) << i;
  }
  struct Cas {
    float v;
    int sens;
    float apres;
  } const cas[] = {
      {1.0f, 1, 2.0f},     {1.0f, -1, 0.5f},     {3.0f, 1, 5.0f},   {3.0f, -1, 2.0f},
      {5e14f, 1, 5e14f},   {1e-10f, 1, 1e-9f},   {1e-9f, -1, 1e-9f}, {0.999995f, 1, 2.0f},
      {1e15f, 1, 5e14f},   {10.0f, -1, 5.0f},
  };
  for (const Cas& c : cas)
    EXPECT_FLOAT_EQ(RANGE_SUIVANT(c.v, c.sens), c.apres) << c.v << " " << c.sens;

  // The range key in fine adjust; a function channel keeps what its limits allow.
  Entree_Courante = 72;
  Reglagefin = 1;
  float r = 1e-10f;
  const tF_MENU_FAR row = Touche(cFloatRangeIHM, 0, &r);
  INCDEC_RANGE(&row, 1);
  EXPECT_FLOAT_EQ(r, 1e-9f);
  // Digit mode: a leading 1 stepped down goes to the decade below, not to 0.
  Entree_Courante = 0;
  Reglagefin = 0;
  r = 1.0f;
  VraiValeurFloatReglage = 1.0f;
  PositionReglage = 0;
  INCDEC_RANGE(&row, -1);
  EXPECT_FLOAT_EQ(r, 0.9f);
  r = 2.0f;
  INCDEC_RANGE(&row, -1);
  EXPECT_FLOAT_EQ(r, 1.0f);
  PositionReglage = 1;
  r = 2.0f;
  INCDEC_RANGE(&row, 1);
  EXPECT_FLOAT_EQ(r, 2.1f);
}

TEST_F(floatkeyTest, DrawnCursorKeyGivesTheDigitWeight) {
  float r = 20.0f;
  const tF_MENU_FAR row = Touche(cFloatRangeIHM, 0, &r);
  Ligne(0, {&row});
  Curseur() = 0;
  AFF_TOUCHE_MENU();
  EXPECT_FLOAT_EQ(VraiValeurFloatReglage, 10.0f);
  EXPECT_STRNE(MessFloatModif, "");
  EXPECT_NE(VraiPosit, 255);
  r = 0.05f;
  AFF_TOUCHE_MENU();
  EXPECT_FLOAT_EQ(VraiValeurFloatReglage, 0.01f);
}

TEST_F(floatkeyTest, ZeroKeyKeepsTheDecimalWeightOfItsDigit) {
  ZeroIHM = 4.9f;
  Config.ZerPosVoie[0] = 4.9f;
  CALCUL_FLOAT(0);
  ASSERT_EQ(PositionPointFormatage[0], 3);   // limits -0.1 .. 9.9
  const tF_MENU_FAR row = Touche(cFloatValIHM, 0, &ZeroIHM);
  PositionReglage = 1;   // 0.1 V
  INCDEC_FLOAT(&row, 1);
  EXPECT_NEAR(ZeroIHM, 5.0f, 1e-5);
  EXPECT_FLOAT_EQ(Config.ZerPosVoie[0], ZeroIHM);
  ASSERT_EQ(PositionPointFormatage[0], 2);   // limits 0 .. 10
  EXPECT_EQ(PositionReglage, 2);
  INCDEC_FLOAT(&row, 1);
  EXPECT_NEAR(ZeroIHM, 5.1f, 1e-5);
  // And back below the power of ten.
  ZeroIHM = 5.05f;
  INCDEC_FLOAT(&row, -1);
  EXPECT_NEAR(ZeroIHM, 4.95f, 1e-5);
  EXPECT_EQ(PositionPointFormatage[0], 3);
  EXPECT_EQ(PositionReglage, 1);
}

TEST_F(floatkeyTest, PowerAnalysisParameterIsClampedToItsSpan) {
  Param_Courante = 0;
  ValMinEpa[0] = 0.0f;
  ValMaxEpa[0] = 100.0f;
  struct Cas {
    char fin;
    float avant;
    int sens;
    float apres;
  } const cas[] = {
      {1, 50.0f, 1, 55.0f}, {1, 98.0f, 1, 100.0f}, {1, 2.0f, -1, 0.0f},
      {0, 99.5f, 1, 100.0f},
  };
  for (const Cas& c : cas) {
    float v = c.avant;
    const tF_MENU_FAR row = Touche(cFloatValIHM, 2, &v);
    Reglagefin = c.fin;
    VraiPosit = PosPoint = 255;
    ContexteIHM.Auto_Repeat = 0;
    INCDEC_FLOAT(&row, c.sens);
    EXPECT_FLOAT_EQ(v, c.apres) << c.avant;
    EXPECT_EQ(ContexteIHM.Auto_Repeat, 1);
  }
}

TEST_F(floatkeyTest, ApplyingStoresRangeZeroAndClampedPosition) {
  ContexteIHM.TypeIHM = cIHMEntree_New;
  RangeIHM = 20.0f;
  ZeroIHM = 1.0f;
  PositionEcranIHM = 120;
  MOD_CHANGER_CALIBRE();
  EXPECT_EQ(Config.PositionEcran[0], 100);
  EXPECT_EQ(PositionEcranIHM, 100);
  EXPECT_FLOAT_EQ(Config.RangVoie[0], 20.0f);
  EXPECT_FLOAT_EQ(Config.ZerPosVoie[0], 1.0f);
  // Out of the board's limits: the coherent values come back into the editor.
  RangeIHM = 1e6f;
  PositionEcranIHM = -120;
  MOD_CHANGER_CALIBRE();
  EXPECT_LE(RangeIHM, 1000.0f);
  EXPECT_FLOAT_EQ(Config.RangVoie[0], RangeIHM);
  EXPECT_EQ(Config.PositionEcran[0], -100);
  // Other pages do not apply.
  ContexteIHM.TypeIHM = cIHMMenu;
  RangeIHM = 5.0f;
  MOD_CHANGER_CALIBRE();
  EXPECT_NE(Config.RangVoie[0], 5.0f);
  EXPECT_FALSE(TST_ACQ_ENTREE_FONCTION());
}

}  // namespace
