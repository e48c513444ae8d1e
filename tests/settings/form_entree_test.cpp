// Quick channel form headless: rows by band count and function, the range step compounding by
// 1 % a press, the step bounded when a key is held long (range positive and finite), the
// coefficient steps proportional to A, the band clamps, and during an acquisition only the two
// warning lines (with the coefficient rows of an aX+b channel).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../ui/softkey_fixture.h"
#include "acquisition/board_tables.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/form_graphique.h"
#include "display/reticule.h"
#include "display/zoom.h"
#include "power/epa_calcul.h"
#include "power/epa_ecrans.h"
#include "power/epa_tables.h"
#include "power/services.h"
#include "settings/entree.h"
#include "settings/form_entree.h"
#include "support/boards.h"
#include "ui/messages.h"

namespace {

class FormEntreeTest : public SoftkeyTest {
 protected:
  void SetUp() override {
    SoftkeyTest::SetUp();
    ConfBase.Langue = 1;
    SetBoards({cCarteRapide});
    Config.RangVoie[2] = 10;
    Config.CoeffFoncA[2] = 1;
    Config.CoeffFoncD[2] = 1;
    Config.ReticEcran.NombreDEcran = 1;
    Config.ReticEcran.VoieSpecEcran[2] = 1;
    ConfRetic = &Config.ReticEcran;
    MOD_TOTAL_ENTREE(2);
    COPIER_RANGE(2);
    Param_Courante = 2;
    ContexteIHM.TypeIHM = cIHMGraphique;
    FORM_ENTREE();
  }
  void TearDown() override {
    ConfBase.AcquisTrans = cAcquisTransArret;
    This_Form = nullptr;
    FormCourante = nullptr;
    SetBoards({});
    SoftkeyTest::TearDown();
  }
  static std::vector<std::string> Textes() {
    std::vector<std::string> t;
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
      const tControle& c = TAB_CONTROLE.Controle[i];
      t.push_back(c.Message1[0] != 0 ? c.Message1 : c.Message2);
    }
    return t;
  }
  static bool A(const std::string& debut) {
    for (const std::string& t : Textes())
      if (t.rfind(debut, 0) == 0) return true;
    return false;
  }
  static void Presser(void (*f)(), int sens, int repetition, int fois = 1) {
    ContexteIHM.Cpte_Repeat = static_cast<short>(repetition);
    for (int i = 0; i < fois; ++i) {
      VariableIncDec = static_cast<signed char>(sens);
      f();
    }
  }
};

TEST_F(FormEntreeTest, RowsByBandsAndFunction) {
  EXPECT_EQ(Entree_Courante, 2);
  EXPECT_EQ(FormCourante, &ConfBase.FormEntree);
  EXPECT_EQ(This_Form, FORM_ENTREE);
  EXPECT_EQ(LIGNES_FORM_ENTREE(2), 13);
  EXPECT_TRUE(A("Range"));
  EXPECT_TRUE(A("Center zero"));
  EXPECT_TRUE(A("Position"));
  EXPECT_FALSE(A("# "));
  Config.ReticEcran.NombreDEcran = 3;
  Config.TypeFonction[2] = cAXpB;
  FORM_ENTREE();
  EXPECT_EQ(LIGNES_FORM_ENTREE(2), 21);
  EXPECT_TRUE(A("# 1 Screen"));
  EXPECT_TRUE(A("Coefficient A : "));
  EXPECT_TRUE(A("Coefficient B : "));
}

TEST_F(FormEntreeTest, RangeStepsCompoundAndHeldKeysStayBounded) {
  const float avant = Config.RangVoie[2];
  Presser(MOD_RANGE_ENTREE, 1, 1, 10);
  EXPECT_NEAR(Config.RangVoie[2] / avant, std::pow(1.01, 10), 1e-4);
  // Held for 200 repeats downwards: each press at most -50 %.
  for (int r = 1; r <= 200; ++r) Presser(MOD_RANGE_ENTREE, -1, r);
  EXPECT_GT(Config.RangVoie[2], 0.0f);
  EXPECT_TRUE(std::isfinite(Config.RangVoie[2]));
  EXPECT_EQ(PAS_FORM_ENTREE(), -50);
  Presser(MOD_POSITION_ENTREE, 1, 150);
  EXPECT_EQ(Config.PositionEcran[2], 50);
  Presser(MOD_POSITION_ENTREE, 1, 150);
  EXPECT_EQ(Config.PositionEcran[2], 100);
}

TEST_F(FormEntreeTest, CoefficientStepsAndBandClamps) {
  Config.TypeFonction[2] = cAXpB;
  Config.CoeffFoncA[2] = 0;
  Presser(MOD_COEFF_A, 1, 5);
  EXPECT_FLOAT_EQ(Config.CoeffFoncA[2], 0.0f);   // proportional to A
  Config.CoeffFoncA[2] = 2.5f;
  Presser(MOD_COEFF_A, 1, 1);
  EXPECT_FLOAT_EQ(Config.CoeffFoncA[2], 2.51f);
  Config.ReticEcran.NombreDEcran = 3;
  Config.ReticEcran.VoieSpecEcran[2] = 2;
  Presser(MOD_POSITION_ENTREE_ECRAN, -1, 1, 5);
  EXPECT_EQ(Config.ReticEcran.VoieSpecEcran[2], 3);
  Presser(MOD_POSITION_ENTREE_ECRAN, 1, 1, 5);
  EXPECT_EQ(Config.ReticEcran.VoieSpecEcran[2], 1);
}

TEST_F(FormEntreeTest, DuringAnAcquisitionOnlyTheWarningAndCoefficients) {
  ConfBase.AcquisTrans = static_cast<tAcquisTrans>(2);
  FORM_ENTREE();
  EXPECT_FALSE(A("Range"));
  EXPECT_FALSE(A("Center zero"));
  EXPECT_FALSE(A("Coefficient"));
  Config.TypeFonction[2] = cAXpB;
  FORM_ENTREE();
  EXPECT_TRUE(A("Coefficient A : "));
  // The coefficient still moves; the recomputation waits for the stop.
  Config.CoeffFoncA[2] = 1;
  Presser(MOD_COEFF_A, 1, 25);
  EXPECT_FLOAT_EQ(Config.CoeffFoncA[2], 1.1f);
}

// In power-network mode the form's two buttons show the parameter's zoom limits in force, and
// "Calibre"/"Origine" gives the parameter back its whole range.
TEST_F(FormEntreeTest, PowerParameterShowsItsZoomLimitsAndTheRangeRecallRestoresTheWholeSpan) {
  const tConfig_7381_1 garde = Config;
  Config.TypeDeCarte[0] = 4;
  Config.Valid_Epa_1000 = 1;
  RESET_CONFIG_EPA_TOTAL();
  Config.C.NbPhase = 2;   // a star network of 230 V and 10 A
  Config.C.NbPeriodeCalcul = 2;
  for (int n = 0; n < 4; ++n) {
    Config.C1.TensionNominal[n] = 230.0f;
    Config.C1.CourantNominal[n] = 10.0f;
  }
  INIT_PARAM_EPA();
  COHER_EPA();
  Param_Courante = 0;
  ASSERT_NE(BitValeur[0].GrandeurEPA(), 7) << "a computed parameter, not an input";
  Config.C.ZoomEPAMin[0] = 2500;
  Config.C.ZoomEPAMax[0] = 7500;
  char bas[64], haut[64];
  CALCUL_SUP_ZOOM(bas, haut, 0, 0);
  ASSERT_STRNE(bas, haut);
  FORM_ENTREE();
  EXPECT_TRUE(A(std::string(POS_MESS(&M_PositionMaxEpa)) + " " + haut)) << haut;
  EXPECT_TRUE(A(std::string(POS_MESS(&M_PositionMinEpa)) + " " + bas)) << bas;

  RECUP_ZOOM_NEW();
  EXPECT_EQ(Config.C.ZoomEPAMin[0], 0);
  EXPECT_EQ(Config.C.ZoomEPAMax[0], 10000);
  This_Form = nullptr;
  Config = garde;
  Param_Courante = 2;
}

}  // namespace
