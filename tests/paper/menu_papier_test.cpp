// Paper menu settings: the speed rule (bounds, refusals during a trace, re-pacing of a running
// trace), the external clock, the text-mode period and its text, thickness and band entries,
// the annotation bounds, the channel display names and the bitmap name text.
#include <gtest/gtest.h>

#include "display/graphe_page.h"
#include "display/reticule.h"

#include <cstring>
#include <string>

#include "acquisition/vareepr.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/reticule.h"
#include "display/scroll.h"
#include "paper/menu_papier.h"
#include "paper/nom_voie.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/tracer.h"
#include "platform/calllog.h"
#include "platform/fpga_sim_tete.h"
#include "power/epa_tables.h"
#include "storage/enreg_direct.h"
#include "tete_fixture.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/menu_fi.h"
#include "ui/message_text.h"
#include "ui/messages.h"

namespace {

class MenuPapier : public TeteTest {
 protected:
  void SetUp() override {
    TeteTest::SetUp();
    ancienMax_ = VitesseMaxPossible;
    Config.ModeAcqui = 0;
    Config.ModeMixte = 0;
    Config.ModePapier = 0;
    Config.VitessePapierExt = 0;
    Config.Valid_Epa_1000 = 0;
    Config.VitessePrinc = c10mmSec_mot;
    ConfBase.EtatTracer = cTracer_Arret;
    ConfBase.ModeTracer = 0;
    SauvegardeFloppyEnCours = 0;
    ContexteIHM.TypeIHM = cIHMMenu;
    TabMessage = nullptr;
    ClearCalls();
  }
  void TearDown() override {
    VitesseMaxPossible = ancienMax_;
    SauvegardeFloppyEnCours = 0;
    ConfBase.EtatTracer = cTracer_Arret;
    TeteTest::TearDown();
  }
  tVitessePapier ancienMax_{};
};

// Codes past the last speed: max + 1 and max + 2 are taken as max (max + 2 would index past the
// paper-speed tables), anything above is the decrement that wrapped and gives 0.
TEST_F(MenuPapier, SpeedCodesAboveTheMaximumAreBounded) {
  const struct {
    tVitessePapier max;
    int code, stored;
  } cas[] = {{c100mmSec_mot, 5, 5},   {c100mmSec_mot, 18, 17}, {c100mmSec_mot, 19, 17},
             {c100mmSec_mot, 20, 0},  {c200mmSec_mot, 18, 18}, {c200mmSec_mot, 19, 18},
             {c200mmSec_mot, 20, 18}, {c200mmSec_mot, 21, 0},  {c100mmSec_mot, 255, 0}};
  for (const auto& c : cas) {
    VitesseMaxPossible = c.max;
    Config.VitessePrinc = c10mmSec_mot;
    MOD_VIT_ET_CHARG(1, c.code);
    EXPECT_EQ(static_cast<int>(Config.VitessePrinc), c.stored) << "max " << c.max << " code " << c.code;
    EXPECT_EQ(TabMessage, nullptr);
  }
}

TEST_F(MenuPapier, TraceRefusesSpeedsTheMixedModeOrTheFileCannotFollow) {
  ConfBase.EtatTracer = cTracer_EnCours;
  // Mixed mode: max + 2 is above max, refused with the box, speed kept.
  VitesseMaxPossible = c100mmSec_mot;
  Config.ModeMixte = 1;
  MOD_VIT_ET_CHARG(1, 19);
  EXPECT_EQ(TabMessage, &Tab_Erreur_Vitesse_Mixte);
  ConfBase.Langue = 1;
  EXPECT_STREQ(POS_MESS_C(&M_ErreurVitesseMixte, 0), "Max Speed");
  EXPECT_STREQ(POS_MESS_C(&M_ErreurVitesseMixte, 1), "in recording memory");
  EXPECT_EQ(Config.VitessePrinc, c10mmSec_mot);
  // max + 1 is max there, accepted.
  TabMessage = nullptr;
  MOD_VIT_ET_CHARG(1, 18);
  EXPECT_EQ(TabMessage, nullptr);
  EXPECT_EQ(Config.VitessePrinc, c100mmSec_mot);

  // With the speed option, 200 mm/s is refused while a direct recording is armed; the remote
  // entry lowers it to 100 mm/s first.
  Config.ModeMixte = 0;
  VitesseMaxPossible = c200mmSec_mot;
  SauvegardeFloppyEnCours = 1;
  Config.VitessePrinc = c10mmSec_mot;
  MOD_VIT_ET_CHARG(0, 18);
  EXPECT_EQ(TabMessage, &Tab_Erreur_Vitesse_Mixte);
  EXPECT_EQ(Config.VitessePrinc, c10mmSec_mot);
  TabMessage = nullptr;
  MOD_VITESSE_LOG(18);
  EXPECT_EQ(TabMessage, nullptr);
  EXPECT_EQ(Config.VitessePrinc, c100mmSec_mot);
  // Without the recording it is taken.
  SauvegardeFloppyEnCours = 0;
  MOD_VITESSE_LOG(18);
  EXPECT_EQ(Config.VitessePrinc, c200mmSec_mot);
  // The remote entry does nothing outside the paper mode.
  Config.ModeAcqui = 1;
  MOD_VITESSE_LOG(5);
  EXPECT_EQ(Config.VitessePrinc, c200mmSec_mot);
}

// Value and unit keys compose the code; the unit key starts at the unit's first value.
TEST_F(MenuPapier, ValueAndUnitKeysComposeTheSpeedCode) {
  VitesseSansUnite = 3;
  UniteVitesse = 1;
  MOD_VITESSE();
  EXPECT_EQ(static_cast<int>(Config.VitessePrinc), 8);
  UniteVitesse = 2;
  MOD_VITESSE_UNITE();
  EXPECT_EQ(static_cast<int>(Config.VitessePrinc), 10);
  EXPECT_EQ(VitesseSansUnite, 0);
}

// A new speed during a live trace paces the head from then on: dot lines per 1,600 head ticks
// (one second) follow the new code.
TEST_F(MenuPapier, SpeedChangeDuringATraceChangesThePacing) {
  ConfBase.EtatTracer = cTracer_EnCours;
  TypeTracerEnCours = 1;
  Config.VitessePrinc = c10mmSec_mot;
  INIT_VAR_ACQUIS_DIRECT();
  INIT_MOTEUR();
  SimTeteReset();
  Ticks(1600);
  EXPECT_EQ(SimTeteNombreLignes(), 160u);
  MOD_VIT_ET_CHARG(1, c25mmSec_mot);
  EXPECT_EQ(Config.VitessePrinc, c25mmSec_mot);
  EXPECT_EQ(VitMoteur.load(), c25mmSec_mot);
  SimTeteReset();
  Ticks(1600);
  EXPECT_EQ(SimTeteNombreLignes(), 400u);
  // A stopped trace is not touched.
  ConfBase.EtatTracer = cTracer_Arret;
  MOD_VIT_ET_CHARG(1, c10mmSec_mot);
  EXPECT_EQ(VitMoteur.load(), c25mmSec_mot);
}

TEST_F(MenuPapier, ExternalClockAndTextPeriodAreBounded) {
  const struct {
    uint16_t in, out;
  } impulsions[] = {{100, 160}, {160, 160}, {1600, 1600}, {50000, 50000}, {60000, 50000}};
  for (const auto& c : impulsions) {
    Config.CptPapierExt = c.in;
    MOD_IMPULSEXT();
    EXPECT_EQ(Config.CptPapierExt, c.out) << c.in;
    EXPECT_FLOAT_EQ(VraiCptPapierExt, c.out / 10.0f);
  }
  // As the recorder always did: 69 and above wrap to the shortest period.
  const struct {
    int in, out;
  } periodes[] = {{27, 28}, {28, 28}, {33, 33}, {45, 39}, {68, 39}, {69, 28}, {200, 28}, {0, 28}};
  for (const auto& c : periodes) {
    Config.VitesseText = static_cast<tTemps>(c.in);
    MOD_VITTEXTE();
    EXPECT_EQ(static_cast<int>(Config.VitesseText), c.out) << c.in;
  }
}

TEST_F(MenuPapier, TextPeriodTexts) {
  ConfBase.Langue = 1;
  const struct {
    int code;
    const char* text;
  } cas[] = {{39, "1 H"}, {34, "2 min"}, {36, "10 min"}, {33, "1 min"}, {38, "30 min"}};
  for (const auto& c : cas) {
    char t[16];
    CALCUL_VITESSE_TEXTE(t, c.code);
    EXPECT_STREQ(t, c.text) << c.code;
  }
  char t[16];
  CALCUL_VITESSE_TEXTE(t, 30);
  EXPECT_NE(std::string(t).find('5'), std::string::npos) << t;
  EXPECT_EQ(std::string(t).find("min"), std::string::npos) << t;
}

// Thickness entries 1..8 store 0..7; band entries stay within the bands of the layout.
TEST_F(MenuPapier, ThicknessAndBandEntries) {
  CursTabRetEcran = 4;
  const struct {
    uint16_t entree, montre;
    char stocke;
  } cas[] = {{0, 1, 0}, {1, 1, 0}, {5, 5, 4}, {8, 8, 7}, {9, 8, 7}};
  for (const auto& c : cas) {
    MaxReticule = c.entree;
    MOD_EPAISSEUR();
    EXPECT_EQ(MaxReticule, c.montre) << c.entree;
    EXPECT_EQ(Config.EpaisseurLCD[4], c.stocke) << c.entree;
  }
  tReticEcran_7381_1* sav = ConfRetic;
  ConfRetic = &Config.ReticEcran;
  Config.ReticEcran.NombreDEcran = 3;
  for (auto [entree, bande] : {std::pair<uint16_t, int>{0, 1}, {2, 2}, {3, 3}, {7, 3}}) {
    MinReticule = entree;
    MOD_NUMVOIE();
    EXPECT_EQ(Config.ReticEcran.VoieSpecEcran[4], bande) << entree;
  }
  ConfRetic = sav;
}

TEST_F(MenuPapier, AnnotationLengthAndAlarmAreBounded) {
  NbAlarmeVisu = 4;
  const struct {
    uint8_t longueur, longueurOut;
    char alarme, alarmeOut;
  } cas[] = {{9, 10, 0, 1}, {10, 10, 1, 1}, {30, 30, 3, 3}, {50, 50, 4, 4}, {51, 50, 5, 4}, {255, 50, 100, 4}};
  for (const auto& c : cas) {
    Config.VarAnnotLongueur = c.longueur;
    Config.VarAnnotNumeroAlarme = c.alarme;
    MOD_ANNOTATION();
    EXPECT_EQ(Config.VarAnnotLongueur, c.longueurOut);
    EXPECT_EQ(Config.VarAnnotNumeroAlarme, c.alarmeOut);
  }
}

TEST_F(MenuPapier, ChannelDisplayNames) {
  char nom[40];
  // The name field is full to its last byte, with no terminator.
  std::memcpy(Config.NomVoie[5], "ABCDEFGHIJKLMNOPQRSTUVWXYZ0", sizeof Config.NomVoie[5]);
  TR_NOM_VOIE(nom, 5);
  EXPECT_STREQ(nom, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");

  const char sav = NombreDeReseau;
  NombreDeReseau = 0;
  CAL_NOM_VOIE_EPA(nom, 0);
  EXPECT_STREQ(nom, "U1");
  CAL_NOM_VOIE_EPA(nom, 3);
  EXPECT_STREQ(nom, "I2");
  NombreDeReseau = 1;
  CAL_NOM_VOIE_EPA(nom, 8);
  EXPECT_STREQ(nom, "U2_B");
  CAL_NOM_VOIE_EPA_SIMPLE(nom, 5);
  EXPECT_STREQ(nom, "I3");

  // On the live chart an input the analysis wiring takes (one two-phase network: U1 I1 U2 I2)
  // is named by its phase; the inputs left free keep their own names.
  const char savPince = SimulPince;
  const auto savPhase = Config.C.NbPhase;
  const auto savType = ContexteGraphique.TypeGraphe;
  NombreDeReseau = 0;
  SimulPince = 0;
  Config.C.NbPhase = 1;
  Config.Valid_Epa_1000 = 1;
  ContexteIHM.TypeIHM = cIHMGraphique;
  ContexteGraphique.TypeGraphe = cGrapheNormal;
  TR_NOM_VOIE(nom, 3);
  EXPECT_STREQ(nom, "I2");
  std::memcpy(Config.NomVoie[4], "Libre\0", 7);
  TR_NOM_VOIE(nom, 4);
  EXPECT_STREQ(nom, "Libre");
  Config.Valid_Epa_1000 = 0;
  ContexteIHM.TypeIHM = cIHMMenu;
  ContexteGraphique.TypeGraphe = savType;
  Config.C.NbPhase = savPhase;
  SimulPince = savPince;
  NombreDeReseau = sav;
}

TEST_F(MenuPapier, BitmapNameText) {
  char t[64];
  Config.NomFichierBMP[0] = 0;
  CALCUL_NOM_BMP(t, 30);
  EXPECT_STREQ(t, " ? ");
  std::strcpy(Config.DirectoryBMP, "/logos/");
  std::strcpy(Config.NomFichierBMP, "usine");
  CALCUL_NOM_BMP(t, 30);
  EXPECT_STREQ(t, "/logos/usine");
  std::strcpy(Config.DirectoryBMP, "/un/dossier/bien/trop/long/pour/la/ligne/");
  CALCUL_NOM_BMP(t, 26);
  // The folder cut to 26 - 5 - 4 characters, then the marker and the name.
  EXPECT_STREQ(t, "/un/dossier/bien//../usine");
  EXPECT_EQ(std::strlen(t), 26u);
  // A name leaving no room for the folder: the end of the name behind the marker.
  std::strcpy(Config.NomFichierBMP, "un_nom_de_logo_tres_long_1");
  CALCUL_NOM_BMP(t, 26);
  EXPECT_STREQ(t, "/../om_de_logo_tres_long_1");
  EXPECT_LE(std::strlen(t), 26u);
}

// The grid rows are written nowhere until a page gives them a line (the record page: the line
// under its first); there the thin/large row only with a grid. The menu's band count follows
// the set-up.
TEST_F(MenuPapier, GridRowsGoToTheLineThePageGivesThem) {
  for (auto& r : Tab_Menu_Fi) r = nullptr;
  PosCalReticule = -1;
  ConfRetic = &Config.ReticEcran;
  Config.ReticEcran.NombreDEcran = 3;
  NbEcranIHM = 1;
  Config.TypeReticule = 2;
  CAL_RETICULE();
  for (const auto* r : Tab_Menu_Fi) EXPECT_EQ(r, nullptr);
  EXPECT_EQ(NbEcranIHM, 3);

  CALCUL_PREMIERE_LIGNE_DECLEN();
  const int l = cNbToucheLigne;
  EXPECT_EQ(Tab_Menu_Fi[0], &Men_ModePapierDir);
  EXPECT_EQ(Tab_Menu_Fi[l], &Men_ReticuleSans);
  EXPECT_EQ(Tab_Menu_Fi[l + 1], &Men_Reticule5);
  EXPECT_EQ(Tab_Menu_Fi[l + 2], &Men_Reticule10);
  EXPECT_EQ(Tab_Menu_Fi[l + 3], &Men_ReticuleDIV);
  EXPECT_EQ(Tab_Menu_Fi[l + 4], &Men_Reticulefin);
  // No grid: no thin/large row; the first line is left alone.
  Config.TypeReticule = 0;
  CAL_RETICULE();
  EXPECT_EQ(Tab_Menu_Fi[l + 4], nullptr);
  EXPECT_EQ(Tab_Menu_Fi[0], &Men_ModePapierDir);
  PosCalReticule = -1;
}

// The record page's first line: mode, clock, then value and unit or the pulse row and its
// arrows, and the mode display in slot 8.
TEST_F(MenuPapier, FirstLineOfTheRecordPage) {
  Config.VitessePrinc = c20mmMin_mot;
  CALCUL_PREMIERE_LIGNE_DECLEN();
  EXPECT_EQ(Tab_Menu_Fi[0], &Men_ModePapierDir);
  EXPECT_EQ(Tab_Menu_Fi[1], &Men_VitExt);
  EXPECT_EQ(Tab_Menu_Fi[2], &Men_Vitesse);
  EXPECT_EQ(Tab_Menu_Fi[3], &Men_Unit_Vit);
  EXPECT_EQ(Tab_Menu_Fi[8], &Men_AFF_MODE_TRACER_DIRECT);
  EXPECT_EQ(VitesseSansUnite, 4);
  EXPECT_EQ(UniteVitesse, 1);
  Config.VitessePapierExt = 1;
  CALCUL_PREMIERE_LIGNE_DECLEN();
  EXPECT_EQ(Tab_Menu_Fi[2], &Men_ImpulsionExt);
  EXPECT_EQ(Tab_Menu_Fi[3], &Men_Coef_Gauche);
  EXPECT_EQ(Tab_Menu_Fi[4], &Men_Coef_Droite);
  Config.ModePapier = 1;
  Config.VitessePapierExt = 0;
  Config.VitesseText = c2min;
  ConfBase.Langue = 1;
  CALCUL_PREMIERE_LIGNE_DECLEN();
  EXPECT_EQ(Tab_Menu_Fi[2], &Men_VitTexte);
  EXPECT_EQ(Tab_Menu_Fi[3], nullptr);
  EXPECT_STREQ(M_VitText, "2 min");
}

}  // namespace
