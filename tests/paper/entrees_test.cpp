// Bad settings and inputs on a running head: each case runs 100 dot lines and checks that the
// paper is clipped, stopped or cut, never written past a line (the sanitizer build catches any
// store outside the globals).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "acquisition/board_tables.h"
#include "acquisition/etat_partage.h"
#include "app/coherence.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/reticule.h"
#include "display/reticule_papier.h"
#include "paper/chaines.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/textes.h"
#include "paper/vecteurs.h"
#include "tete_fixture.h"

namespace {

class PaperBadInputs : public TeteTest {
 protected:
  void SetUp() override {
    TeteTest::SetUp();
    INIT_VAR_IMPRIMANTE_DEBUT();
    DecalCANDirect[0] = 0;
    CoefGainDirect[0] = 1;
    Config.TypeFonction[0] = cSansFonction;
    MinVoie[0] = 0;
    MaxVoie[0] = 65536;
    Config.EpaisseurLCD[0] = 4;
    Config.ReticEcran = {};
    Config.ReticEcran.NombreDEcran = 1;
    Config.ReticEcran.VoieSpecEcran[0] = 1;
    Config.ReticEcran.PosEcranMin[0] = 400;
    Config.ReticEcran.PosEcranMax[0] = 2400;
    Config.DeHautEnBas = 1;
    ConfRetic = &Config.ReticEcran;
    std::memset(NoVoiesON, 0xFF, sizeof NoVoiesON);
    NoVoiesON[0] = 0;
    TabLecEntree[0] = 65535;
    INIT_DATA_TETE_VOIE(0);
  }
  void TearDown() override {
    std::memset(NoVoiesON, 0xFF, sizeof NoVoiesON);
    Config.VarAnnotPapierDepart = 0;
    Config.VarNumero = 0;
    Config.OnOffPap.VarVoieSup = 0;
    NbVoiesLog = 0;
    TeteTest::TearDown();
  }
  // 100 dot lines at 10 mm/s; returns the lines captured.
  size_t CentLignes() {
    Demarrer(c10mmSec_mot);
    Ticks(1000);
    return SimTeteNombreLignes();
  }
};

TEST_F(PaperBadInputs, BandLimitsBeyondThePaperOrInverted) {
  const struct {
    uint16_t mini, maxi;
  } cas[] = {{12000, 65535}, {9000, 400}, {65535, 0}, {0, 0}};
  for (const auto& c : cas) {
    Config.ReticEcran.PosEcranMin[0] = c.mini;
    Config.ReticEcran.PosEcranMax[0] = c.maxi;
    INITIALISATION_DES_RETICULES();
    INIT_POSITION_ANNOT(0);
    SimTeteReset();
    EXPECT_EQ(CentLignes(), 100u) << c.mini << ".." << c.maxi;
    ARRET_MOTEUR();
  }
}

TEST_F(PaperBadInputs, TextsAtTheEdgesOfTheLine) {
  Config.VarAnnotPapierDepart = 1;
  Config.VarNumero = 1;
  LongueurMaxAnnot = 4;
  std::strcpy(StrAnnotation[0], "ABCD");
  VraiPosAnnotation[0] = 0;   // annotation at 0 mm
  Config.OnOffPap.VarVoieSup = 1;
  Config.VarNomVoie = 1;
  NbVoiesLog = 1;
  PosVoieLogMin[0] = 1;   // a logic track from mm 1
  PosVoieLogMax[0] = 3;
  std::strcpy(Config.NomVoieLog[0], "LOGIC");
  Config.ReticEcran.PosEcranMin[0] = 9000;   // the channel's top on the top byte
  Config.ReticEcran.PosEcranMax[0] = 10000;
  INITIALISATION_DES_RETICULES();
  RESET_AFF_NUMERO();
  std::memset(TitreTrace, 'T', sizeof TitreTrace - 1);   // the longest title
  TitreTrace[sizeof TitreTrace - 1] = 0;
  EXPECT_EQ(CentLignes(), 100u);
  EXPECT_GE(PositionEntNumero, 250);
}

TEST_F(PaperBadInputs, ExternalClockScaleZeroAndNoSpeedWhileWaiting) {
  Config.VitessePapierExt = 1;
  Config.CptPapierExt = 0;   // as a remote command may set it
  ConfBase.EtatTracer = cTracer_EnCours;
  Demarrer(c10mmSec_mot);
  INIT_CPT_EXT();
  SimTeteImpulsions(200);
  Ticks(1000);
  EXPECT_LE(SimTeteNombreLignes(), 1000u / 6 + 1);
  Config.VitessePapierExt = 0;
  ConfBase.EtatTracer = cTracer_Arret;
  ARRET_MOTEUR();

  SimTeteReset();
  VitMoteur = cSansVitesse;   // waiting on the external clock: no speed
  CALCUL_COMPTEUR_TETE();
  INIT_MOTEUR();
  Ticks(1000);
  EXPECT_EQ(SimTeteNombreLignes(), 0u);
  EXPECT_EQ(AvanceMoteur.load(), 0) << "the paper stays stopped";
}

TEST_F(PaperBadInputs, LongUserTitleIsCut) {
  Config.VarChrono = 1;
  std::memset(Config.MessTitre, 'x', sizeof Config.MessTitre);
  for (int v : {0, 13, 18, 128}) {
    VitMoteur = static_cast<tVitessePapier>(v);
    INIT_CHAINE_TITRE();
    EXPECT_LT(std::strlen(TitreTrace), sizeof TitreTrace) << v;
  }
  Config.VarChrono = 0;
}

}  // namespace
