// Paper graticule beyond the bands: the logic strip dots, the single band of an XY plot, the
// Vezezivo zero lines (skipped without a span or off the paper) and the periodic annotation
// restart counted in content lines.
#include <gtest/gtest.h>

#include <cstring>

#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/bornes_papier.h"
#include "display/reticule.h"
#include "display/reticule_papier.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/textes.h"
#include "paper/vecteurs.h"

namespace {

class PaperGraticuleExtras : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&Config.ReticEcran, 0, sizeof Config.ReticEcran);
    std::memset(BanquesReticule, 0, sizeof BanquesReticule);
    BanqueReticuleActive = 0;
    BanqueReticuleEnService = -1;
    ConfRetic = &Config.ReticEcran;
    Config.ReticEcran.NombreDEcran = 1;
    Config.DeHautEnBas = 1;
    Config.TypeReticule = 1;
    Config.ReticuleFinCoarse = 0;
    Config.InversionGraphiqueY = 0;
    Config.Papier_A4 = 0;
    Config.OnOffPap = {};
    Config.PositionLogique = 0;
    ConfBase.ModeTracer = 0;
    RapportPapiermm = 40;
    HautReticPapierTotalmm = 10000;
    VraiHautReticPap = 10000;
    PosTraceImp = 250;
    DoubleTrait = 0;
    TypeTracerEnCours = 1;
    Vezezivo = 0;
  }
  void TearDown() override {
    ARRET_AFF_NUMERO();   // the annotation restart started the channel labels
    Vezezivo = 0;
    TypeTracerEnCours = 1;
    Config.OnOffPap = {};
  }
  static const uint8_t* Motif(int kind) { return BanquesReticule[BanqueReticuleActive.load()].motif[kind]; }
};

TEST_F(PaperGraticuleExtras, LogicStripDotsInTheCentimetrePatternOnly) {
  // Two 5 mm tracks at the top: millimetres 241..250 (bytes 240..249).
  Config.OnOffPap.VarVoieSup = 1;
  Config.OnOffPap.Nb_Voie_logique = 2;
  Config.HautVoieLogique = 400;
  INIT_POS_VOIES_LOG();
  for (int type : {1, 0}) {
    Config.TypeReticule = static_cast<char>(type);
    INITIALISATION_DES_RETICULES();
    for (int b = 235; b < 251; ++b) {   // byte 251 is the edge ruler
      EXPECT_EQ((Motif(0)[b] & 2) != 0, b >= 240 && b <= 249) << "type " << type << " byte " << b;
      for (int kind = 1; kind < 10; ++kind) EXPECT_EQ(Motif(kind)[b] & 2, 0) << kind << "," << b;
    }
  }
  Config.OnOffPap.VarVoieSup = 0;
  INITIALISATION_DES_RETICULES();
  EXPECT_EQ(Motif(0)[245] & 2, 0);
}

TEST_F(PaperGraticuleExtras, AnXyPlotHasOneBandOfItsOwn) {
  Config.ReticEcran.PosEcranMin[0] = 400;   // a band at 10..20 mm, not printed for XY
  Config.ReticEcran.PosEcranMax[0] = 800;
  ConfBase.ModeTracer = 1;
  Config.Papier_A4 = 1;
  TypeTracerEnCours = 2;
  PosXYMin = 50;
  PosXYMax = 250;
  INITIALISATION_DES_RETICULES();
  const uint8_t* sel = BanquesReticule[BanqueReticuleActive.load()].TableauReticulePapier;
  EXPECT_EQ(sel[0], 0) << "no A4 half-centimetre rows on an XY plot";
  EXPECT_EQ(sel[1], 5);
  for (int kind = 0; kind < 4; ++kind) {
    EXPECT_NE(Motif(kind)[50] & 1, 0) << kind;
    EXPECT_NE(Motif(kind)[249] & 0x80, 0) << kind;
    EXPECT_EQ(Motif(kind)[10] & 1, 0) << kind;
  }
  EXPECT_EQ(Motif(0)[251], 0) << "the XY plot stops before the edge ruler";
}

TEST_F(PaperGraticuleExtras, VezezivoZeroLines) {
  // Band 10..50 mm; channel 0 from -10 to 10 has its zero at dot 80 + 320 / 2 = 240.
  Config.TypeReticule = 0;
  for (int c : {0, 1, 2}) {
    AJOUT_ONOFF(&Config.OnOffPap, c);
    Config.ReticEcran.VoieSpecEcran[c] = 1;
  }
  Config.ReticEcran.PosEcranMin[0] = 400;
  Config.ReticEcran.PosEcranMax[0] = 2000;
  MinVoie[0] = -10;
  MaxVoie[0] = 10;
  MinVoie[1] = MaxVoie[1] = 5;   // no span: no line
  MinVoie[2] = 100;              // zero far below the paper: no line
  MaxVoie[2] = 101;

  RETIC_VEZEZIVO();   // option off: nothing rebuilt
  EXPECT_EQ(BanqueReticuleActive.load(), 0);

  Vezezivo = 1;
  RETIC_VEZEZIVO();
  EXPECT_EQ(BanqueReticuleActive.load(), 1);
  int poses = 0;
  for (int kind = 0; kind < 10; ++kind)
    for (int b = 0; b < OCTETS_MOTIF_RETICULE; ++b) poses += __builtin_popcount(Motif(kind)[b]);
  EXPECT_EQ(poses, 3) << "grid type 0 clears everything, even the ruler";
  for (int kind : {0, 1, 2}) EXPECT_EQ(Motif(kind)[30], 1) << kind;
}

TEST_F(PaperGraticuleExtras, AnnotationRestartsEveryFewCentimetres) {
  Config.VarAnnotPapierLongueur = 1;
  Config.VarAnnotLongueur = 10;
  INIT_ANNOT();
  EXPECT_EQ(DecompteAnnot.load(), 800u);
  LongueurTotalPapierEcrit = 0;
  CalculAnnot = 0;
  CalculTitre = 0;
  Mot_Declenchement = 0;
  for (int i = 0; i < 799 * 2; ++i) {
    Inc_Point = i % 2 == 0;   // only the first dot line of a content line counts
    TEST_DECL_ANNOT();
  }
  EXPECT_EQ(LongueurTotalPapierEcrit.load(), 0u);
  EXPECT_EQ(Mot_Declenchement.load(), 0u);
  Inc_Point = true;
  TEST_DECL_ANNOT();
  EXPECT_EQ(LongueurTotalPapierEcrit.load(), 10u);
  EXPECT_EQ(Mot_Declenchement.load(), 0xF000F000u);
  EXPECT_EQ(CalculAnnot.load(), 2);
  EXPECT_EQ(CalculTitre.load(), 1);
  EXPECT_EQ(DecompteAnnot.load(), 800u);

  Config.VarAnnotPapierLongueur = 0;
  TEST_DECL_ANNOT();
  EXPECT_EQ(DecompteAnnot.load(), 800u);
  Mot_Declenchement = 0;
}

}  // namespace
