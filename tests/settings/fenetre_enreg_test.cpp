// Record set-up window headless: the sections of each mode, what each choice list stores, the
// memory blocks, the paper speeds and the external pulse scale, names and title cleaned, the
// guard under a running acquisition, the start and stop pages, the record texts and menu page,
// the file-length and pre-trigger dialogs, the math-file name kept whole through a failed
// write, and every reader of the paper speed with the external clock's -1.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "../ui/softkey_fixture.h"
#include "acquisition/board_tables.h"
#include "acquisition/echant_min.h"
#include "acquisition/etat_partage.h"
#include "acquisition/mapping.h"
#include "core/date_heure.h"
#include "core/echelle_voie.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "paper/chaines.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/tracer_memoire.h"
#include "platform/calllog.h"
#include "platform/sysio.h"
#include "remote/var_itf.h"
#include "settings/declencheur.h"
#include "settings/services.h"
#include "settings/suite_acquisition.h"
#include "settings/textes_trigger.h"
#include "filemanager/dialogue_longueur.h"
#include "storage/longueur.h"
#include "support/boards.h"
#include "ui/controles.h"
#include "ui/fenetre_date.h"
#include "ui/messages.h"
#include "ui/pave_num.h"

int VITESSE_FCT_PAP(int i);

namespace {

class FenetreEnregTest : public SoftkeyTest {
 protected:
  void SetUp() override {
    SoftkeyTest::SetUp();
    ConfBase.Langue = 1;
    SetBoards({cCarteRapide, cCarteRapide});
    Config.ModeAcqui = 1;
    Config.EchantREC = c1msec;
    Config.EchanFicPlus = c1msec;
    Config.VitesseText = c1sec;
    Config.NbBanque = 3;
    Config.TrigDepart.DeclLongueurPapier = 5;
    Config.TrigArret.DeclLongueurPapier = 5;
    std::memcpy(Config.NomFicAuto, "File", 5);
    Config.NomFicAuto[23] = 12;
    VitesseMaxPossible = static_cast<tVitessePapier>(17);
    Vkr572 = 0;
    ValiditeTrigEPA = 1;
  }
  void TearDown() override {
    ConfBase.AcquisTrans = cAcquisTransArret;
    Valid_Bloc = 0;
    ClearFaultRules();
    SetBoards({});
    SoftkeyTest::TearDown();
  }
  static tControle* Controle(void (*f)()) {
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
      if (TAB_CONTROLE.Controle[i].Appuie == f) return &TAB_CONTROLE.Controle[i];
    return nullptr;
  }
};

// ---- Sections ----

TEST_F(FenetreEnregTest, SectionsFollowTheMode) {
  MOD_DECLENCHEMENT();
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHMDeclench);
  EXPECT_EQ(FenetreGlobal.X, MaxEcranX / 4 - 5);
  EXPECT_NE(Controle(MOD_NB_BANQUE), nullptr);
  EXPECT_NE(Controle(APPEL_MODIF_HORLOGE), nullptr);
  EXPECT_NE(Controle(PREMIER_DECLENCHEUR_DEPART), nullptr);
  EXPECT_NE(Controle(PREMIER_DECLENCHEUR_ARRET), nullptr);
  EXPECT_EQ(Controle(APPEL_LONGUEUR_FICHIER), nullptr);
  // The follow-on strip across the window under the stop section, above the summary panel.
  EXPECT_NE(Controle(MODIF_SUITE_ACQ), nullptr);
  EXPECT_EQ(RectSuiteAcq.X, FenetreGlobal.X + HauteurCarac / 2);
  ASSERT_NE(Controle(PREMIER_DECLENCHEUR_ARRET), nullptr);
  EXPECT_GT(RectSuiteAcq.Y, Controle(PREMIER_DECLENCHEUR_ARRET)->Rect.Y);
  EXPECT_LE(RectSuiteAcq.Y + RectSuiteAcq.H, MaxEcranY - 8 * HauteurCarac);
  // Automatic start: no stop section at all.
  Config.TrigDepart.Type = 3;
  MOD_DECLENCHEMENT();
  EXPECT_EQ(Controle(PREMIER_DECLENCHEUR_ARRET), nullptr);
  // Template test: its channel selection replaces the stop section.
  Config.TrigDepart.Type = 0;
  Config.ValidGabarit = 1;
  ClearCalls();
  MOD_DECLENCHEMENT();
  EXPECT_EQ(Controle(PREMIER_DECLENCHEUR_ARRET), nullptr);
  EXPECT_NE(Controle(MOD_ONOFF_GAB), nullptr);
  EXPECT_NE(Controle(MOD_GABARIT_OR), nullptr);
  EXPECT_NE(Controle(MOD_GABARIT_AND), nullptr);
  // File mode: name, length and title; no blocks.
  Config.ValidGabarit = 0;
  Config.ModeFichier = 1;
  MOD_DECLENCHEMENT();
  EXPECT_NE(Controle(APPEL_LONGUEUR_FICHIER), nullptr);
  EXPECT_NE(Controle(MODIF_NOM_FIC_AUTO_NEW), nullptr);
  EXPECT_NE(Controle(MOD_TITRE_FICHIER), nullptr);
  EXPECT_EQ(Controle(MOD_NB_BANQUE), nullptr);
  // Paper mode: paper section and speed list, no sample rate of the memory.
  Config.ModeFichier = 0;
  Config.ModeAcqui = 0;
  MOD_DECLENCHEMENT();
  EXPECT_NE(Controle(MOD_VIT_PAPIER_FT), nullptr);
  EXPECT_NE(Controle(MOD_MODE_PAPIER), nullptr);
  EXPECT_EQ(Controle(APPEL_MODIF_HORLOGE), nullptr);
}

// In file mode the title row lies above the summary panel whatever the start and stop sections
// hold (it was drawn over "Channels recorded" with a start on a trigger).
TEST_F(FenetreEnregTest, TheFileTitleRowStaysAboveTheSummaryPanel) {
  Config.ModeFichier = 1;
  for (char depart : {0, 1, 2, 3})
    for (char arret : {0, 1, 2}) {
      for (char pre : {0, 1}) {
        SCOPED_TRACE(::testing::Message() << "start " << int(depart) << " stop " << int(arret) << " pre " << int(pre));
        Config.TrigDepart.Type = depart;
        Config.TrigArret.Type = arret;
        Config.PreTriggerFile = pre;
        Config.Titre_Fichier = 1;
        MOD_DECLENCHEMENT();
        const tControle* titre = Controle(MOD_TITRE_FICHIER);
        ASSERT_NE(titre, nullptr);
        EXPECT_LE(titre->Rect.Y + titre->Rect.H, MaxEcranY - 8 * HauteurCarac);
        // Clear of the start section below it.
        const tControle* debut = Controle(PREMIER_DECLENCHEUR_DEPART);
        if (debut != nullptr) EXPECT_LE(titre->Rect.Y + titre->Rect.H, debut->Rect.Y);
      }
    }
}

// The follow-on strip ends above the summary panel and below the stop section whatever the
// start and stop sections hold: with a triggered file start its inhibit row pushed the strip
// into the panel, further with the title row.
TEST_F(FenetreEnregTest, TheFollowOnStripStaysAboveTheSummaryPanel) {
  for (char fichier : {0, 1})
    for (char depart : {0, 1, 2, 3})
      for (char arret : {0, 1, 2})
        for (char pre : {0, 1})
          for (char titre : {0, 1, 2}) {
            SCOPED_TRACE(::testing::Message() << "file " << int(fichier) << " start " << int(depart) << " stop "
                                              << int(arret) << " pre " << int(pre) << " title " << int(titre));
            Config.ModeFichier = fichier;
            Config.TrigDepart.Type = depart;
            Config.TrigArret.Type = arret;
            Config.PreTriggerFile = pre;
            // 2: the longest title of the widest letters, wrapped on three lines.
            Config.Titre_Fichier = titre != 0 ? 1 : 0;
            std::memset(Config.MessTitre, 0, sizeof Config.MessTitre);
            if (titre == 2) std::memset(Config.MessTitre, 'W', 124);
            MOD_DECLENCHEMENT();
            if (Controle(MODIF_SUITE_ACQ) == nullptr) continue;
            EXPECT_LE(RectSuiteAcq.Y + RectSuiteAcq.H, MaxEcranY - 8 * HauteurCarac);
            for (auto f : {PREMIER_DECLENCHEUR_DEPART, PREMIER_DECLENCHEUR_ARRET}) {
              const tControle* c = Controle(f);
              if (c != nullptr) EXPECT_LE(c->Rect.Y + c->Rect.H, RectSuiteAcq.Y);
            }
          }
}

// The record set-up's two channel selections edit sets for the next recording: every fitted
// channel is offered (none greyed for the last block), on the record tab without page keys; the
// template's without function or logic channels, the secondary file's with both.
TEST_F(FenetreEnregTest, ChannelSelectionsOfferEveryFittedChannelWithTheirOwnColumns) {
  struct Cas {
    const char* nom;
    void (*ouvrir)();
    const tOn_Off_7381_1* ensemble;
    char avecFonctionsEtLogique;
  } cas[] = {
      {"template", MOD_ONOFF_GAB, &Config.OnOffGabarit, 0},
      {"secondary file", APPEL_ONOFF_FICPLUS, &Config.OnOffFicPlus, 1},
  };
  for (const Cas& c : cas) {
    Key_OnOff_REC = Key_OnOff_Page = Key_OnOff_Global = Key_OnOff_Ajout = 1;
    Key_OnOff_VL = Key_OnOff_Fonc = Key_OnOff_Fonc_global = 7;
    NumeroPageVisuOnOff = 2;
    c.ouvrir();
    EXPECT_EQ(OnOffModif, c.ensemble) << c.nom;
    EXPECT_EQ(Key_OnOff_REC, 0) << c.nom;
    EXPECT_EQ(NumeroPageVisuOnOff, 0) << c.nom;
    for (char k : {Key_OnOff_Page, Key_OnOff_Global, Key_OnOff_Ajout}) EXPECT_EQ(k, 0) << c.nom;
    for (char k : {Key_OnOff_VL, Key_OnOff_Fonc, Key_OnOff_Fonc_global})
      EXPECT_EQ(k, c.avecFonctionsEtLogique) << c.nom;
  }
}

TEST_F(FenetreEnregTest, SampleRateButtonAndListStores) {
  Config.HorlogeRECExt = 1;
  MOD_DECLENCHEMENT();
  EXPECT_STREQ(Controle(APPEL_MODIF_HORLOGE)->Message1, POS_MESS(&M_ExternVL16));
  struct Cas {
    char variante, epa;
    int position;
    tTemps echant;
    char externe;
  };
  EchantMin_EPA = c1msec;
  for (const Cas& c : {Cas{0, 0, 0, c1msec, 1}, Cas{0, 0, 8, c200usec, 0}, Cas{0, 0, 27, c10min, 0},
                       Cas{0, 0, 28, c1msec, 1}, Cas{0, 0, -1, c1msec, 1}, Cas{1, 0, 0, c200usec, 1},
                       Cas{1, 0, 19, c10min, 1}}) {
    Config.EchantREC = c1msec;
    Config.HorlogeRECExt = 1;
    Vkr572 = c.variante;
    CHOIX_HORLOGE(c.position);
    EXPECT_EQ(Config.EchantREC, c.echant) << int(c.variante) << " " << c.position;
    EXPECT_EQ(Config.HorlogeRECExt, c.externe) << int(c.variante) << " " << c.position;
  }
  Vkr572 = 0;
  Config.Valid_Epa_1000 = 1;
  CHOIX_HORLOGE(2);
  EXPECT_EQ(Config.EchantREC_EPA, static_cast<tTemps>(c1msec + 2));
  Config.Valid_Epa_1000 = 0;
  // The list opens on the current period.
  Config.HorlogeRECExt = 0;
  Config.EchantREC = c200usec;
  APPEL_MODIF_HORLOGE();
  EXPECT_EQ(NombreRadio, 28);
  EXPECT_EQ(PositionRadio, 8);
}

// The secondary and numeric period lists leave the memory period in force as the launch
// derives it: never faster than the software engine with simulated channels, the power-analysis
// period in power analysis.
TEST_F(FenetreEnregTest, PeriodListsKeepTheMemoryPeriodInForce) {
  struct Cas {
    const char* liste;
    void (*choix)();
    char epa, simul;
    tTemps attendu;
  };
  Config.EchantREC = c1usec;
  Config.EchantREC_EPA = c50msec;
  for (const Cas& c : {Cas{"secondary", [] { CHOIX_HORLOGE_EN_PLUS(3); }, 0, 1, PremierEchantLogiciel},
                       Cas{"secondary", [] { CHOIX_HORLOGE_EN_PLUS(3); }, 1, 0, c50msec},
                       Cas{"numeric", [] { CHOIX_VIT_PAPIER_TEXTE(2); }, 0, 1, PremierEchantLogiciel},
                       Cas{"numeric", [] { CHOIX_VIT_PAPIER_TEXTE(2); }, 1, 0, c50msec},
                       Cas{"numeric", [] { CHOIX_VIT_PAPIER_TEXTE(2); }, 0, 0, c1usec}}) {
    Config.Valid_Epa_1000 = c.epa;
    Simul_Voie = c.simul;
    VraiEchantRec = c10min;
    c.choix();
    EXPECT_EQ(VraiEchantRec, c.attendu) << c.liste << " epa " << int(c.epa) << " simul " << int(c.simul);
  }
  Config.Valid_Epa_1000 = 0;
  Simul_Voie = 0;
}

TEST_F(FenetreEnregTest, OtherListsStoreTheirCodes) {
  // Secondary period: paper mode puts the external clock first.
  CHOIX_HORLOGE_EN_PLUS(3);
  EXPECT_EQ(Config.EchanFicPlus, c2msec);
  Config.ModeAcqui = 0;
  CHOIX_HORLOGE_EN_PLUS(0);
  EXPECT_EQ(Config.HorlogeRECExt, 1);
  EXPECT_EQ(Config.EchanFicPlus, c2msec);
  CHOIX_HORLOGE_EN_PLUS(1);
  EXPECT_EQ(Config.HorlogeRECExt, 0);
  EXPECT_EQ(Config.EchanFicPlus, c200usec);
  // Numeric printing: codes 28..39 after the external entry, which keeps the period.
  CHOIX_VIT_PAPIER_TEXTE(12);
  EXPECT_EQ(Config.VitesseText, c1Heure);
  CHOIX_VIT_PAPIER_TEXTE(0);
  EXPECT_EQ(Config.VitessePapierExt, 1);
  EXPECT_EQ(Config.VitesseText, c1Heure);
  CHOIX_VITESSE_HARMONIQUE(0);
  EXPECT_EQ(Config.VitesseText, c1sec);
  // Base speed: "none" first.
  CHOIX_VITESSE_BASE(0);
  EXPECT_EQ(Config.VitessePapier_AvantDecl, cSansVitesse);
  CHOIX_VITESSE_BASE(3);
  EXPECT_EQ(Config.VitessePapier_AvantDecl, static_cast<tVitessePapier>(2));
  CHOIX_VITESSE_BASE(-1);
  EXPECT_EQ(Config.VitessePapier_AvantDecl, static_cast<tVitessePapier>(2));
}

TEST_F(FenetreEnregTest, PaperSpeedListAndExternalPulseScale) {
  Config.ModeAcqui = 0;
  CHOIX_VIT_PAPIER_FT(0);
  EXPECT_EQ(Config.VitessePapierExt, 1);
  EXPECT_EQ(Config.VitessePrinc, static_cast<tVitessePapier>(-1));
  MOD_DECLENCHEMENT();
  EXPECT_STREQ(Controle(MOD_VIT_PAPIER_FT)->Message1, POS_MESS(&M_ExternVL16));
  ASSERT_NE(Controle(APPEL_IMPULS_EXT), nullptr);
  Config.CptPapierExt = 1234;
  MOD_DECLENCHEMENT();
  EXPECT_STREQ(Controle(APPEL_IMPULS_EXT)->Message1, "123.4 /mm");
  struct Cas {
    const char* texte;
    uint16_t attendu;
  };
  for (const Cas& c : {Cas{"abc", 1234}, Cas{"", 1234}, Cas{"2", 160}, Cas{"6000", 50000}, Cas{"25.5", 255}}) {
    APPEL_IMPULS_EXT();
    if (c.texte[0] != 0) Taper(c.texte);
    else Digit_Resul_Num = 255;
    VALID_IMPULS_EXT();
    EXPECT_EQ(Config.CptPapierExt, c.attendu) << c.texte;
    Config.CptPapierExt = 1234;
  }
  CHOIX_VIT_PAPIER_FT(6);
  EXPECT_EQ(Config.VitessePapierExt, 0);
  EXPECT_EQ(Config.VitessePrinc, static_cast<tVitessePapier>(5));
  CHOIX_VIT_PAPIER_FT(40);
  EXPECT_EQ(Config.VitessePrinc, VitesseMaxPossible);
}

TEST_F(FenetreEnregTest, BlocksAndPreTriggerStopAtTheirBounds) {
  Config.NbBanque = 7;
  Pas(MOD_NB_BANQUE, 1);
  EXPECT_EQ(Config.NbBanque, 7);
  MOD_DECLENCHEMENT();
  EXPECT_STREQ(Controle(MOD_NB_BANQUE)->Message2, "128");
  Config.NbBanque = 0;
  Pas(MOD_NB_BANQUE, -1);
  EXPECT_EQ(Config.NbBanque, 0);
  Config.DeclenTrigger = 100;
  Pas(MOD_PRE_TRIGGER_MEM, 1);
  EXPECT_EQ(Config.DeclenTrigger, 100);
  Config.DeclenTrigger = -100;
  Pas(MOD_PRE_TRIGGER_MEM, -1);
  EXPECT_EQ(Config.DeclenTrigger, -100);
  // Reset: dimmed and inert without a block; with one it asks, then empties the memory.
  MOD_DECLENCHEMENT();
  EXPECT_EQ(Controle(RESET_BLOC)->Validite, 0);
  Valid_Bloc = 1;
  ValidMem = 1234;
  RESET_BLOC();
  EXPECT_EQ(TabMessage, &Tab_ValidResetBloc);
  VALID_RESET_BLOC();
  EXPECT_EQ(Valid_Bloc, 0);
  EXPECT_EQ(ValidMem, 0);
}

TEST_F(FenetreEnregTest, GuardRefusesChangesUnderAnAcquisition) {
  Config.TrigDepart.Type = 0;
  Valid_Bloc = 1;
  ConfBase.AcquisTrans = static_cast<tAcquisTrans>(1);
  std::vector<char> avant(sizeof Config);
  std::memcpy(avant.data(), &Config, sizeof Config);
  APPEL_MODIF_HORLOGE();
  Pas(MOD_NB_BANQUE, 1);
  RESET_BLOC();
  Pas(MOD_PRE_TRIGGER_MEM, 1);
  MOD_FICHIER_SECONDAIRE();
  TrigCourant = &Config.TrigDepart;
  Appui(MODIF_DECLEN, 1);
  APPEL_LONGUEUR_FICHIER();
  MODIF_PRETRIGGER_1();
  EXPECT_EQ(std::memcmp(avant.data(), &Config, sizeof Config), 0);
  EXPECT_EQ(Valid_Bloc, 1);
  EXPECT_EQ(TabMessage, &Tab_cArTracModFlp);
  EXPECT_EQ(NombreDeColonneRadio, 0);
  // The paper speeds follow a running trace.
  CHOIX_VIT_PAPIER_FT(3);
  EXPECT_EQ(Config.VitessePrinc, static_cast<tVitessePapier>(2));
}

// ---- Names and title ----

TEST_F(FenetreEnregTest, NamesAndTitleAreCleaned) {
  char nom[24] = {};
  nom[23] = 12;
  NETTOIE_NOM_FICHIER(nom, "essai/1");
  EXPECT_STREQ(nom, "essai_1");
  EXPECT_EQ(nom[23], 12);
  NETTOIE_NOM_FICHIER(nom, "a:b*c d");
  EXPECT_STREQ(nom, "a_b_c_d");
  NETTOIE_NOM_FICHIER(nom, "abcdefghijklmnopqrstuvwxyz");
  EXPECT_STREQ(nom, "abcdefghijklmnopqrstuv");
  std::string typed = "   " + std::string(127, 'x');
  typed[50] = ' ';
  char titre[125];
  NETTOIE_TITRE(titre, sizeof titre, typed.c_str());
  EXPECT_EQ(std::strlen(titre), 121u);
  EXPECT_EQ(titre[0], 'x');
  // Through the keyboard: a name editor applies the cleaning and keeps the generation byte.
  Config.ModeFichier = 1;
  MODIF_NOM_FIC_AUTO_NEW();
  std::memset(BufferNom, ' ', 22);
  std::memcpy(BufferNom, "essai/1", 7);
  VALID_NOM_FIC_AUTO();
  EXPECT_STREQ(Config.NomFicAuto, "essai_1");
  EXPECT_EQ(Config.NomFicAuto[23], 12);
}

TEST_F(FenetreEnregTest, DateNamesMakeBothNameButtonsInactive) {
  Config.ModeFichier = 1;
  Config.ValidEchanFicPlus = 1;
  ConfBase.NomParDate = 1;
  MOD_DECLENCHEMENT();
  tControle* nom = Controle(MODIF_NOM_FIC_AUTO_NEW);
  ASSERT_NE(nom, nullptr);
  EXPECT_STREQ(nom->Message1, POS_MESS(&M_NomAutomatique));
  EXPECT_EQ(nom->Validite, 0);
  tControle* sec = Controle(MODIF_NOM_FIC_ZUDAZI);
  ASSERT_NE(sec, nullptr);
  EXPECT_EQ(sec->Validite, 0);
  const std::string avant = Config.NomFicAuto;
  MODIF_NOM_FIC_AUTO_NEW();
  EXPECT_EQ(LongBufferNom, 0);
  EXPECT_EQ(Config.NomFicAuto, avant);
  ConfBase.NomParDate = 0;
  MOD_DECLENCHEMENT();
  EXPECT_STREQ(Controle(MODIF_NOM_FIC_AUTO_NEW)->Message1, "File000X");
}

// ---- Start and stop pages ----

TEST_F(FenetreEnregTest, StartAndStopPages) {
  PREMIER_DECLENCHEUR_DEPART();
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHMDeclench);
  EXPECT_EQ(TypePageTrigger, 0);
  EXPECT_EQ(Controle(FIN_FORM_DECLENCH) != nullptr, true);
  // "Trigger:" shows the editor at once.
  ClearCalls();
  Appui(MODIF_DECLEN, 1);
  EXPECT_EQ(Config.TrigDepart.Type, 1);
  EXPECT_EQ(CallCount("AFF_FENETRE_DECLENCHEUR"), 1);
  // Automatic is offered in memory mode only; stored, it reads manual in paper mode.
  Config.TrigDepart.Type = 3;
  EXPECT_EQ(GENRE_DEPART_AFFICHE(), 3);
  Config.ModeAcqui = 0;
  EXPECT_EQ(GENRE_DEPART_AFFICHE(), 0);
  Appui(MODIF_DECLEN, 3);
  EXPECT_EQ(Config.TrigDepart.Type, 3);
  Config.TrigDepart.Type = 0;
  Appui(MODIF_DECLEN, 3);
  EXPECT_EQ(Config.TrigDepart.Type, 0);
  // Waits: the date goes back into the record; delay hides the date but keeps it.
  Appui(MODIF_DECLEN, 2);
  Appui(MODIF_ATTENTE, 1);
  EXPECT_EQ(CallCount("FENETRE_DATE"), 1);
  const tDate avant = Config.TrigDepart.Date;
  DateModifier.Heure = 12;
  DateModifier.Minute = 30;
  DateModifier.Jour = 14;
  // A field changed: the page is redrawn, the live record keeps its date until the page is left.
  ASSERT_NE(Modif_Date, nullptr);
  Modif_Date();
  EXPECT_EQ(std::memcmp(&Config.TrigDepart.Date, &avant, sizeof avant), 0);
  ClearCalls();
  FIN_FORM_DECLENCH();
  EXPECT_EQ(Config.TrigDepart.Date.Heure, 12);
  EXPECT_EQ(Config.TrigDepart.Date.Jour, 14);
  EXPECT_EQ(CallCount("MOD_DECLENCHEMENT"), 1);
  PREMIER_DECLENCHEUR_DEPART();
  ClearCalls();
  Appui(MODIF_ATTENTE, 0);
  EXPECT_EQ(CallCount("FENETRE_DATE"), 0);
  EXPECT_EQ(CallCount("FENETRE_HEURE"), 1);
  EXPECT_EQ(Config.TrigDepart.Date.Jour, 14);
  // Paper stop: paper length 1..50.
  PREMIER_DECLENCHEUR_ARRET();
  Appui(MODIF_DECLEN, 3);
  EXPECT_EQ(Config.TrigArret.Type, 3);
  Config.TrigArret.DeclLongueurPapier = 50;
  Pas(MODIF_LONGUEUR_PAPIER, 1);
  EXPECT_EQ(Config.TrigArret.DeclLongueurPapier, 50);
  Config.TrigArret.DeclLongueurPapier = 1;
  Pas(MODIF_LONGUEUR_PAPIER, -1);
  EXPECT_EQ(Config.TrigArret.DeclLongueurPapier, 1);
  // Memory stop kinds: automatic or trigger.
  Config.ModeAcqui = 1;
  Config.TrigDepart.Type = 0;
  Config.TrigArret.Type = 1;
  EXPECT_EQ(GENRE_ARRET_AFFICHE(), 1);
  Config.TrigArret.Type = 0;
  EXPECT_EQ(GENRE_ARRET_AFFICHE(), 0);
}

// ---- Texts and menu page ----

TEST_F(FenetreEnregTest, PeriodAndWaitTexts) {
  struct Cas {
    int code;
    const char* texte;
  };
  for (const Cas& c : {Cas{17, "200\xB5s"}, Cas{24, "50ms"}, Cas{30, "5 s"}, Cas{38, "30 min"}, Cas{39, "1 h"},
                       Cas{10, "1\xB5s"}, Cas{33, "1 min"}}) {
    VraiEchantRec = static_cast<tTemps>(c.code);
    Config.HorlogeRECExt = 0;
    char t[32];
    MESS_VITESSE_REC(t);
    EXPECT_STREQ(t, c.texte) << c.code;
  }
  Config.HorlogeRECExt = 1;
  char t[32];
  MESS_VITESSE_REC(t);
  EXPECT_STREQ(t, POS_MESS(&M_ExternVL16));
  tDate d = {};
  d.Heure = 1;
  d.Minute = 5;
  char w[64];
  CAL_DATE_OU_HEURE(w, 0, &d);
  EXPECT_STREQ(w, "01:05:00");
  ConfBase.NomParDate = 1;
  char n[340];
  CALCUL_NOM_FICHIER_TR(n, 20);
  const std::string s = n;
  EXPECT_EQ(s.substr(s.size() - 8), "_DATE:r0");
  ConfBase.NomParDate = 0;
  CALCUL_NOM_FICHIER_TR(n, 20);
  EXPECT_NE(std::string(n).find("File000x"), std::string::npos);
}

TEST_F(FenetreEnregTest, BaseSpeedSplitAndReload) {
  struct Cas {
    int v;
    char valid, unite, valeur;
  };
  for (const Cas& c : {Cas{0, 1, 0, 0}, Cas{7, 1, 1, 2}, Cas{13, 1, 2, 3}, Cas{128, 0, 2, 118}}) {
    Config.VitessePapier_AvantDecl = static_cast<tVitessePapier>(c.v);
    CALC_VITBASE();
    EXPECT_EQ(ValidVitBase, c.valid) << c.v;
    EXPECT_EQ(UniteVitBase, c.unite) << c.v;
    EXPECT_EQ(ValeurVitBase, c.valeur) << c.v;
  }
  for (const auto& [v, attendu] : std::vector<std::pair<int, int>>{{20, 16}, {15, 15}, {127, 16}, {128, 128}}) {
    Config.VitessePapier_AvantDecl = static_cast<tVitessePapier>(v);
    VITBASE_CHARG();
    EXPECT_EQ(Config.VitessePapier_AvantDecl, attendu) << v;
  }
}

// The trigger page, outside and in analysis mode: its title, and no soft key of the graph page's
// column left to answer on it.
TEST_F(FenetreEnregTest, RecordMenuPage) {
  for (const char epa : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(epa));
    Config.Valid_Epa_1000 = epa;
    Config.TrigDepart.Type = 3;
    Config.ModeAcqui = 0;
    pTabMesMenu[0] = nullptr;
    INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE_GRAPHIQUE);
    T_DECLEN();
    EXPECT_EQ(ContexteIHM.TypeIHM, cIHMDeclench);
    EXPECT_EQ(SavDeclDepart, 0);
    EXPECT_EQ(PtrLigneIHM, &CursIHMDeclench);
    EXPECT_EQ(pTabMesMenu[0], &M_Declencheur);
    for (int i = 0; i < cNbLigneMenu * cNbToucheLigne; ++i) EXPECT_EQ(Tab_Menu_Fi[i], nullptr) << i;
    EXPECT_EQ(TAB_CONTROLE_GRAPHIQUE.CompteurControle, 0);
  }
  Config.Valid_Epa_1000 = 0;
}

// ---- File-length and pre-trigger dialogs ----

TEST_F(FenetreEnregTest, FileLengthKeySequences) {
  struct Cas {
    std::vector<int> touches;
    float longueur;
    char illimite;
  };
  const std::vector<Cas> cas = {
      {{1, 2, 3, 4, 5}, 123.45f, 0},
      {{1, 2, 3, 4, 5, 9}, 123.49f, 0},     // the sixth digit replaces the last
      {{10, 10, 7}, 700.0f, 0},             // left at the first digit stays
      {{11, 11, 11, 11, 11, 3}, 0.03f, 0},  // right at the last digit stays
      {{-1, 4}, 400.0f, 0},                 // no limit, then a digit: limited again
      {{-1}, 0.0f, 1},
  };
  Config.ModeFichier = 1;
  for (const Cas& c : cas) {
    Config.LongLimitFile = 0;
    Config.LimitTotalFile = 0;
    APPEL_LONGUEUR_FICHIER();
    for (int k : c.touches) {
      if (k < 0) MOD_ILLIMITE_LONGFIC();
      else APPUI_TOUCHE_LONGUEUR(k);
    }
    MOD_UNIT_LONGFIC1();
    VALID_LONGFIC();
    EXPECT_NEAR(Config.LongLimitFile, c.longueur, 1e-3) << c.touches.size();
    EXPECT_EQ(Config.LimitTotalFile, c.illimite);
    EXPECT_EQ(Config.UniteLimitFile, 1);
  }
  // Cancelled: nothing changes.
  APPEL_LONGUEUR_FICHIER();
  APPUI_TOUCHE_LONGUEUR(9);
  MOD_ILLIMITE_LONGFIC();
  MOD_UNIT_LONGFIC2();
  ANNULE_LONGFIC();
  EXPECT_NEAR(Config.LongLimitFile, 0.0f, 1e-6);
  EXPECT_EQ(Config.UniteLimitFile, 1);
  EXPECT_EQ(Config.LimitTotalFile, 1);
}

TEST_F(FenetreEnregTest, PreAndPostTriggerDialogs) {
  Config.ModeFichier = 1;
  MODIF_PRETRIGGER_1();
  for (int k : {9, 9, 9, 9}) APPUI_TOUCHE_LONGUEUR(k);
  VALID_PRE_TRIG();
  EXPECT_EQ(Config.PreTriggerFile, 3000u);
  MODIF_PRETRIGGER_1();
  for (int k : {0, 1, 2, 3}) APPUI_TOUCHE_LONGUEUR(k);
  VALID_PRE_TRIG();
  EXPECT_EQ(Config.PreTriggerFile, 123u);
  MODIF_PRETRIGGER_2();
  for (int k : {0, 0, 5}) APPUI_TOUCHE_LONGUEUR(k);
  VALID_PRE_TRIG();
  EXPECT_EQ(Config.PosTriggerFile, 50u);
  EXPECT_EQ(Config.PreTriggerFile, 123u);
}

TEST_F(FenetreEnregTest, PreTriggerAgainstFileLength) {
  Config.TrigDepart.Type = 1;
  Config.LongLimitFile = 10;
  Config.PreTriggerFile = 100;
  struct Cas {
    char unite;
    bool tropGrand;
  };
  for (const Cas& c : {Cas{0, true}, Cas{1, false}, Cas{2, false}}) {
    Config.UniteLimitFile = c.unite;
    SavUniteLimitFile = c.unite;
    SavLongLimitFile = 10;
    EXPECT_EQ(PRE_TRIGGER_TROP_GRAND(), c.tropGrand) << int(c.unite);
    EXPECT_EQ(SAV_PRE_TRIGGER_TROP_GRAND(), c.tropGrand) << int(c.unite);
  }
  Config.ModeFichier = 1;
  Config.UniteLimitFile = 0;
  MOD_DECLENCHEMENT();
  EXPECT_NE(Controle(APPEL_LONGUEUR_FICHIER)->Rect.Couleur >> 24, 0u);
  Config.UniteLimitFile = 2;
  MOD_DECLENCHEMENT();
  EXPECT_EQ(Controle(APPEL_LONGUEUR_FICHIER)->Rect.Couleur >> 24, 0u);
}

// ---- Math-file name ----

TEST_F(FenetreEnregTest, MathFileNameSurvivesAFailedWrite) {
  std::memcpy(NomFileMath, "ABCDEFGHIJKLMNOP", 16);
  SAUVE_CONF_MATHFILE();
  auto lire = [&] {
    std::ifstream f(root() + "/root/vkr7395/zudazi/mathfile", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  };
  EXPECT_EQ(lire(), "ABCDEFGHIJKLMNOP");
  std::memcpy(NomFileMath, "zzzzzzzzzzzzzzzz", 16);
  AddFaultRule("mathfile.tmp", FaultOp::Write, EIO, 4);
  SAUVE_CONF_MATHFILE();
  EXPECT_EQ(lire(), "ABCDEFGHIJKLMNOP");
  ClearFaultRules();
  SAUVE_CONF_MATHFILE();
  EXPECT_EQ(lire(), "zzzzzzzzzzzzzzzz");
  std::memset(NomFileMath, 0, sizeof NomFileMath);
  RECUP_CONF_MATHFILE();
  EXPECT_STREQ(NomFileMath, "zzzzzzzzzzzzzzzz");
}

// ---- The external clock's speed code ----

TEST_F(FenetreEnregTest, EveryPaperSpeedReaderTakesMinusOne) {
  Config.VitessePrinc = static_cast<tVitessePapier>(-1);
  for (char ext : {1, 0}) {
    Config.VitessePapierExt = ext;
    char t[cLongTexteVitesse] = {};
    CALCUL_VITESSE(Config.VitessePrinc, t, 1);
    EXPECT_NE(t[0], 0) << int(ext);
    CALCUL_VITESSE_FT(Config.VitessePrinc, t, 1);
    EXPECT_NE(t[0], 0);
    EXPECT_FALSE(VITESSE_PAPIER_INTERNE(Config.VitessePrinc));
    // The memory trace takes the pulse path instead of a motor code of 255.
    ConfBase.ModeTracer = 0;
    EXPECT_EQ(CHOIX_VITESSE_TRACER_FT(), static_cast<uint8_t>(c10mmSec_mot)) << int(ext);
  }
  EXPECT_EQ(VITESSE_FCT_PAP(-1), 0);
  Config.ModeAcqui = 0;
  MOD_DECLENCHEMENT();
  MOD_VIT_PAPIER_FT();
  EXPECT_EQ(PositionRadio, 0);
}

}  // namespace
