// Channel set-up services headless: the change guard over acquisition, disk save and expert
// mode; the paper marks of the thresholds at the band edges and off the head; the derivative
// texts; the tachometer preset; the editing mirrors and the reads of function channels past
// the 72-entry input arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "../ui/softkey_fixture.h"
#include "acquisition/board_tables.h"
#include "core/echelle_voie.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/graphe_page.h"
#include "display/reticule.h"
#include "display/temps_textes.h"
#include "paper/textes.h"
#include "settings/entree.h"
#include "storage/enreg_direct.h"
#include "ui/fenetres.h"
#include "ui/messages.h"
#include "ui/page_principale.h"

namespace {

class EntreeTest : public SoftkeyTest {
 protected:
  void SetUp() override {
    SoftkeyTest::SetUp();
    SauvegardeFloppyEnCours = 0;
    RETOUR_TST_ACQ = nullptr;
  }
  void TearDown() override {
    SauvegardeFloppyEnCours = 0;
    ConfBase.AcquisTrans = cAcquisTransArret;
    ConfBase.ModeExpert = 0;
    RETOUR_TST_ACQ = nullptr;
    SoftkeyTest::TearDown();
  }
};

void Retour() {}

TEST_F(EntreeTest, GuardRefusesWhateverShowsItsBox) {
  struct Cas {
    const char* nom;
    tAcquisTrans acquis;
    char sauvegarde;
    int16_t expert;
    bool refuse;
    const tTabMessage* boite;
    void (*retour)();
  } const cas[] = {
      {"idle", cAcquisTransArret, 0, 0, false, nullptr, nullptr},
      {"acquisition", static_cast<tAcquisTrans>(2), 0, 0, true, &Tab_cArTracModFlp, Retour},
      {"acquisition in expert mode", static_cast<tAcquisTrans>(3), 0, 1, true,
       &Tab_cArTracModFlp, Retour},
      // The box asks to stop the recording: the change is refused too.
      {"disk save without acquisition", cAcquisTransArret, 2, 0, true, &Tab_cArTracModFlp,
       Retour},
      {"expert mode", cAcquisTransArret, 0, 1, true, &Tab_RetModeExpert, PAGE_PRINCIPALE},
  };
  for (const Cas& c : cas) {
    ConfBase.AcquisTrans = c.acquis;
    ConfBase.ModeExpert = c.expert;
    SauvegardeFloppyEnCours = c.sauvegarde;
    RETOUR_TST_ACQ = Retour;
    TabMessage = nullptr;
    Fonc_Return = nullptr;
    EXPECT_EQ(TST_ACQ_ENTREE() != 0, c.refuse) << c.nom;
    EXPECT_EQ(TabMessage, c.boite) << c.nom;
    EXPECT_EQ(Fonc_Return, c.retour) << c.nom;
  }
  // Without a page to return to, the refusal box leads back to the channel window.
  ConfBase.ModeExpert = 0;
  SauvegardeFloppyEnCours = 1;
  RETOUR_TST_ACQ = nullptr;
  EXPECT_NE(TST_ACQ_ENTREE(), 0);
  EXPECT_EQ(Fonc_Return, FENETRE_ENTREE);
}

TEST_F(EntreeTest, PaperMarksOfThresholdsAtBandEdgesAndOffTheHead) {
  ConfRetic = &Config.ReticEcran;
  Config.ReticEcran.NombreDEcran = 1;
  Config.ReticEcran.VoieSpecEcran[4] = 1;
  Config.ReticEcran.PosEcranMin[0] = 10;   // mm
  Config.ReticEcran.PosEcranMax[0] = 60;
  MinVoie[4] = -5;
  MaxVoie[4] = 5;
  struct Cas {
    const char* nom;
    float seuil;
    int octet;   // -1: no mark
    int bit;
  } const cas[] = {
      // p = (T + 5) / 10 x 398 + 81
      {"bottom of the scale", -5.0f, 10, 0x02},       // p 81
      {"top of the scale", 5.0f, 59, 0x80},           // p 479
      {"middle", 0.0f, 35, 0x01},                     // p 280
      {"below the band, still on the head", -6.0f, 5, 0x02},  // p 41.2
      {"below the head", -8.0f, -1, 0},               // p -38.4
      {"beyond the head", 500.0f, -1, 0},             // p > 2047
  };
  for (const Cas& c : cas) {
    Config.TrigEnt[4][0] = c.seuil;
    Config.TrigEnt[4][1] = c.seuil;
    CALCUL_AFF_TRIGGER_IMP(4);
    for (int s = 0; s < 2; ++s) {
      EXPECT_EQ(PosTriggerImprimante[4][s], c.octet) << c.nom;
      EXPECT_EQ(BitTriggerImprimante[4][s], c.bit) << c.nom;
    }
  }
  // An empty scale and a channel outside every band get no mark.
  Config.TrigEnt[4][0] = 0.0f;
  MaxVoie[4] = MinVoie[4];
  CALCUL_AFF_TRIGGER_IMP(4);
  EXPECT_EQ(PosTriggerImprimante[4][0], -1);
  EXPECT_EQ(BitTriggerImprimante[4][0], 0);
  MaxVoie[4] = 5;
  Config.ReticEcran.VoieSpecEcran[4] = 0;
  CALCUL_AFF_TRIGGER_IMP(4);
  EXPECT_EQ(PosTriggerImprimante[4][0], -1);
  EXPECT_EQ(BitTriggerImprimante[4][0], 0);
}

TEST_F(EntreeTest, DerivativeRangeAndPeriodTexts) {
  struct Cas {
    char type;
    char calibre;
    const char* texte;
  } const cas[] = {
      {cTension, 13, "\xB1" "10V"},
      {cShunt, 13, "\xB1" "10A"},
      {cTension, 10, "\xB1" "1 V"},
      {cShunt, 0, "\xB1" "0.5mA"},
      {cTension, 19, "\xB1" "1000V"},
      {cTension, 60, "\xB1" "1000V"},   // an index past the list reads as its end
  };
  Config.TempsIntegrationDerive = c1sec;
  for (const Cas& c : cas) {
    Config.TypeEntree[3] = c.type;
    Config.CalibreDerive[3] = c.calibre;
    CAL_MESS_DERIVE(3);
    EXPECT_EQ(std::string(MessCalibreDerive), c.texte) << int(c.calibre);
  }
  char attendu[32];
  CALCUL_VRAI_TEMPS(attendu, CalculTempsBaseDeTemps(c1sec));
  EXPECT_EQ(std::string(MessTempsDerive), attendu);
  // Function channels have no derivative.
  CAL_MESS_DERIVE(80);
  EXPECT_EQ(MessCalibreDerive[0], 0);
}

TEST_F(EntreeTest, TachometerPresetKeepsPositiveThresholds) {
  Entree_Courante = 2;
  struct Cas {
    float s1, s2, attendu1, attendu2;
  } const cas[] = {{0, -3, 100, 1000}, {5, 7, 5, 7}, {-1, 2500, 100, 2500}};
  ConfBase.Langue = 1;   // English
  for (const Cas& c : cas) {
    Config.TypeEntree[2] = cFrequence;
    Config.TabFiltre[2] = 2;
    Config.TrigEnt[2][0] = c.s1;
    Config.TrigEnt[2][1] = c.s2;
    VALID_RPM_AUTO();
    EXPECT_EQ(Config.TypeFonction[2], cAXpB);
    EXPECT_FLOAT_EQ(Config.CoeffFoncA[2], 60);
    EXPECT_FLOAT_EQ(Config.CoeffFoncB[2], 0);
    EXPECT_EQ(Config.FormatageISO[2], 2);
    EXPECT_FLOAT_EQ(Config.RangVoie[2], 10000);
    EXPECT_FLOAT_EQ(Config.ZerPosVoie[2], 0);
    EXPECT_EQ(Config.PositionEcran[2], -100);
    EXPECT_EQ(Config.TabFiltre[2], 0);
    EXPECT_FLOAT_EQ(Config.TrigEnt[2][0], c.attendu1);
    EXPECT_FLOAT_EQ(Config.TrigEnt[2][1], c.attendu2);
    // Blank-padded field: "rpm", blanks, NUL in the last byte.
    EXPECT_EQ(std::memcmp(Config.UnitFonc[2], "rpm   \0", 7), 0);
  }
  // The unit is the current language's, cut to the field.
  ConfBase.Langue = 0;
  VALID_RPM_AUTO();
  EXPECT_EQ(std::memcmp(Config.UnitFonc[2], "tr/min\0", 7), 0);
}

TEST_F(EntreeTest, FilterMirrorByKindAndBoard) {
  struct Cas {
    const char* nom;
    char carte;
    char type;
    char filtre;
    char min, valide, miroir;
  } const cas[] = {
      {"fast voltage, 1 kHz", cCarteRapide, cTension, 2, 1, 1, 1},
      {"fast voltage, no filter", cCarteRapide, cTension, 0, 1, 0, -1},
      {"twelve-channel voltage, digital", cCarteLente, cTension, 4, 3, 1, 1},
      {"gauge board current, 1 kHz", cCarteJauge, cShunt, 2, 2, 1, 0},
      {"gauge input", cCarteJauge, cJauge, 3, 2, 1, 1},
      {"counter", cCarteRapide, cCompteur, 1, 1, 1, 0},
      {"thermocouple below digital", cCarteRapide, cThermocouple, 3, 4, 0, -1},
  };
  Entree_Courante = 0;
  for (const Cas& c : cas) {
    PresenceCarte[0] = c.carte;
    Config.TypeEntree[0] = c.type;
    Config.TabFiltre[0] = c.filtre;
    FiltreIHM = -1;
    CALCUL_Men();
    EXPECT_EQ(MinThermo, c.min) << c.nom;
    EXPECT_EQ(ValidFiltre, c.valide) << c.nom;
    EXPECT_EQ(FiltreIHM, c.miroir) << c.nom;
  }
  PresenceCarte[0] = 0;
}

TEST_F(EntreeTest, FunctionChannelsReadAsPlainInputs) {
  // The bytes after the 72-entry arrays belong to other fields: set them all, nothing leaks in.
  std::memset(&Config.TypeEntree, 7, sizeof Config.TypeEntree);
  std::memset(&Config.TypeFonction, 5, sizeof Config.TypeFonction);
  std::memset(&Config.RangVoie, 0x41, sizeof Config.RangVoie);
  for (int ch : {72, 80, 95, 200, -1}) {
    EXPECT_EQ(TYPE_ENTREE_VOIE(ch), 0) << ch;
    EXPECT_EQ(TYPE_FONCTION_VOIE(ch), 0) << ch;
    EXPECT_EQ(TAB_FILTRE_VOIE(ch), 0) << ch;
    EXPECT_EQ(DC_RMS_VOIE(ch), 0) << ch;
    EXPECT_EQ(CARTE_VOIE(ch), 0) << ch;
  }
  EXPECT_EQ(TYPE_ENTREE_VOIE(71), 7);
  EXPECT_EQ(TYPE_FONCTION_VOIE(0), 5);
  Entree_Courante = 90;
  CALCUL_Men();
  EXPECT_EQ(TypeFoncIHM, 0);
  EXPECT_EQ(MinThermo, 1);   // a voltage input without function
  EXPECT_EQ(LibelleMenuVoie, &M_Fonc);
  EXPECT_STREQ(MessChanPlus, "F S");
  Entree_Courante = 71;
  CALCUL_Men();
  EXPECT_EQ(LibelleMenuVoie, &M_Entree1);
}

TEST_F(EntreeTest, BlankPaddedFields) {
  char champ[7];
  ECRIRE_CHAMP_TEXTE(champ, sizeof champ, "kilowatt");
  EXPECT_EQ(std::memcmp(champ, "kilowa\0", 7), 0);
  ECRIRE_CHAMP_TEXTE(champ, sizeof champ, "V");
  EXPECT_EQ(std::memcmp(champ, "V     \0", 7), 0);
  char nom[27];
  std::memset(nom, ' ', sizeof nom);   // no terminator anywhere
  std::memcpy(nom, " Moteur 1", 9);
  char lu[27];
  LIRE_CHAMP_TEXTE(lu, nom, sizeof nom);
  EXPECT_EQ(std::string(lu), " Moteur 1");
  LIRE_CHAMP_SANS_BLANC(lu, nom, sizeof nom);
  EXPECT_EQ(std::string(lu), "Moteur1");
}

}  // namespace
