// Key dispatch without a display: the held-button repeat poll by poll (and under the main loop),
// the dispatch of codes by key context with the calls each makes in order, the global keys, the
// first-key marker, and the name-editor keys.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "core/timing.h"
#include "dispatch_fixture.h"
#include "paper/tete.h"
#include "platform/clock.h"
#include "remote/var_itf.h"
#include "ui/fenetres.h"
#include "ui/texte_nom.h"

namespace {

using Calls = std::vector<std::string>;

// ---- Held-button repeat ----

struct Acte {
  int poll;
  short compte;
};
std::vector<Acte> g_actes;
int g_poll = 0;
unsigned char g_mode = 0;
void Enregistrer() {
  g_actes.push_back({g_poll, ContexteIHM.Cpte_Repeat});
  ContexteIHM.Auto_Repeat = g_mode;   // the control that took the press sets the repeat kind
}

class RepeatTest : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    g_actes.clear();
    g_poll = 0;
    ContexteIHM.Contexte_Touche = cTch_Abort;
    ContexteIHM.ValiditeControleFenetre = cControleActive;
    AJOUT_BUTTON(100, 100, 100, 100, "", Enregistrer);
    Pointeur(150, 150);
  }
  // One 25 ms poll with the button held or not.
  void Poll(bool held) {
    ++g_poll;
    TchSouris = held ? 1001 : 0;
    AppelTouche = 1;
    GERE_TOUCHE();
  }
};

TEST_F(RepeatTest, HeldPressActsByRepeatKindAndEndsAfterEmptyPolls) {
  struct Cas {
    unsigned char mode;
    std::vector<int> polls;
    std::vector<short> comptes;
    int videsPourFinir;   // empty polls that end the repeat
  };
  const Cas cas[] = {
      {0, {1}, {1}, 1},
      {1, {1, 3, 4, 5, 6, 7, 8}, {1, 3, 5, 7, 9, 11, 13}, 2},
      {2, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 1, 1, 1, 1, 1, 1, 1}, 2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    g_mode = c.mode;
    g_actes.clear();
    g_poll = 0;
    for (int k = 0; k < 8; ++k) Poll(true);
    std::vector<int> polls;
    std::vector<short> comptes;
    for (const Acte& a : g_actes) {
      polls.push_back(a.poll);
      comptes.push_back(a.compte);
    }
    EXPECT_EQ(polls, c.polls);
    EXPECT_EQ(comptes, c.comptes);
    // Release: the repeat state is reset only after the given number of empty polls.
    for (int v = 1; v <= c.videsPourFinir; ++v) {
      EXPECT_NE(Ancienne_Touche, 0) << "reset too early, empty poll " << v;
      Poll(false);
    }
    EXPECT_EQ(Ancienne_Touche, 0);
    EXPECT_EQ(ContexteIHM.Auto_Repeat, 0);
    EXPECT_EQ(ContexteIHM.Cpte_Repeat, 1);
    EXPECT_EQ(Action_Faite, 0);
    // A second press starts again at the first poll with count 1.
    g_actes.clear();
    g_poll = 0;
    Poll(true);
    ASSERT_EQ(g_actes.size(), 1u);
    EXPECT_EQ(g_actes[0].poll, 1);
    EXPECT_EQ(g_actes[0].compte, 1);
    Poll(false);
    Poll(false);
  }
}

TEST_F(RepeatTest, CountSaturatesInsteadOfWrapping) {
  g_mode = 1;
  Poll(true);
  Poll(true);
  ContexteIHM.Cpte_Repeat = 32765;
  Poll(true);
  Poll(true);
  Poll(true);
  EXPECT_EQ(ContexteIHM.Cpte_Repeat, SHRT_MAX);
}

TEST_F(RepeatTest, MainLoopPassesBetweenPollsLeaveTheCountToTheRepeat) {
  InstallManualClock(1000000, 1700000000LL * 1000000);
  g_mode = 1;
  for (int poll = 0; poll < 6; ++poll) {
    ++g_poll;
    TchSouris = 1001;
    AppelTouche = 1;
    for (int pass = 0; pass < 5; ++pass) {
      AppelClavierX11 = 8;   // no display to pump
      AppelAuxil = 30;
      Aff_Cyclique = 4;
      BOUCLE();
    }
  }
  std::vector<short> comptes;
  for (const Acte& a : g_actes) comptes.push_back(a.compte);
  EXPECT_EQ(comptes, (std::vector<short>{1, 3, 5, 7, 9}));
}

// ---- Dispatch by key context ----

// Handlers that are whole pages or actions of their own (their callees are noted after them).
const std::set<std::string> kPagesReelles = {"T_TRACER", "T_GRAPHIQUE", "T_SORTIE", "T_PAPIER_NEW",
                                             "T_DECLEN", "T_COMPLET", "T_MECA", "APPEL_MODIF_ONOFF",
                                             "APPEL_NAME_DAT", "FERMER_NEDIT", "UP_TOUCHE"};

TEST_F(DispatchTest, CodesReachTheHandlersOfTheirContext) {
  struct Cas {
    const char* nom;
    char contexte;
    uint16_t code;
    int fichiers;     // NombreFichierTotal
    char edition;     // EditionEnCours
    char script;      // mode_saisie_script
    uint8_t bouger;   // Bouger_Curseur
    Calls appels;
  };
  const Cas cas[] = {
      {"nothing context", cContexteRien, 2000, 0, 0, 0, 0, {}},
      {"start page F1", cPageGarde, 2000, 0, 0, 0, 0, {"TOUCHE_MENU"}},
      {"start page editor open", cPageGarde, 2000, 0, 1, 0, 0, {"FERMER_NEDIT"}},
      {"menu page increment", cValidite_Ihm, 2104, 0, 0, 0, 0, {"INC_TOUCHE"}},
      {"menu page up", cValidite_Ihm, 2100, 0, 0, 0, 0, {"UP_TOUCHE"}},
      {"menu page left", cValidite_Ihm, 2101, 0, 0, 0, 0, {"TOUCHE_GAUCHE"}},
      {"menu page wheel down", cValidite_Ihm, 1004, 0, 0, 0, 0, {"DEC_TOUCHE"}},
      {"menu page F10", cValidite_Ihm, 2009, 0, 0, 0, 0, {"TOUCHE_MENU"}},
      {"menu page trace key", cValidite_Ihm, 3, 0, 0, 0, 0, {"T_TRACER"}},
      {"menu page graph key", cValidite_Ihm, 4, 0, 0, 0, 0, {"T_GRAPHIQUE"}},
      {"menu page memory key", cValidite_Ihm, 5, 0, 0, 0, 0, {"T_SORTIE"}},
      {"menu page paper key", cValidite_Ihm, 18, 0, 0, 0, 0, {"T_PAPIER_NEW"}},
      {"menu page on/off key", cValidite_Ihm, 19, 0, 0, 0, 0, {"APPEL_MODIF_ONOFF"}},
      {"menu page trigger key", cValidite_Ihm, 24, 0, 0, 0, 0, {"T_DECLEN"}},
      {"menu page identity key", cValidite_Ihm, 14, 0, 0, 0, 0, {"APPEL_NAME_DAT"}},
      {"menu page escape", cValidite_Ihm, 27, 0, 0, 0, 0, {"T_COMPLET"}},
      {"mechanical page opened once", cValidite_Ihm, 15, 0, 0, 0, 0, {"T_MECA"}},
      {"name editor letter", cToucheNom, 'x', 0, 0, 0, 0, {"APPEL_CARAC"}},
      {"name editor up", cToucheNom, 2100, 0, 0, 0, 0, {"APPEL_CARAC", "UP_TOUCHE_NOM"}},
      {"name editor delete", cToucheNom, 127, 0, 0, 0, 0, {"APPEL_CARAC", "METTRE_CAR_ON"}},
      {"script editor delete", cToucheNom, 127, 0, 0, 1, 0, {"APPEL_CARAC", "TOUCHE_SUPPR"}},
      {"script editor backspace", cToucheNom, 8, 0, 0, 1, 0, {"APPEL_CARAC", "APPEL_DEL"}},
      {"script editor left", cToucheNom, 2101, 0, 0, 1, 0,
       {"APPEL_CARAC", "CURS_NOM_GAUCHE", "APPEL_LEFT"}},
      {"empty file list increment", cToucheFichier, 2104, 0, 0, 0, 0, {}},
      {"file list increment", cToucheFichier, 2104, 3, 0, 0, 0, {"INC_TOUCHE"}},
      {"file list down", cToucheFichier, 2103, 3, 0, 0, 0, {"INC_TOUCHE"}},
      {"file list up", cToucheFichier, 2100, 3, 0, 0, 0, {"DEC_TOUCHE"}},
      {"file list wheel", cToucheFichier, 1004, 3, 0, 0, 0, {"DEC_TOUCHE"}},
      {"empty file list up", cToucheFichier, 2100, 0, 0, 0, 0, {}},
      {"file list F2", cToucheFichier, 2001, 3, 0, 0, 0, {"TOUCHE_MENU"}},
      {"full graph increment", cTch_GraphiqueTotal, 2104, 0, 0, 0, 0, {"INC_TOUCHE"}},
      {"graph cursor increment", cTch_Graphique, 2104, 0, 0, 0, 1, {"BOUGER_CURSEUR"}},
      {"graph cursor F1", cTch_Graphique, 2000, 0, 0, 0, 1, {"TOUCHE_MENU"}},
      {"graph text decrement", cTch_Graph_Texte, 2105, 0, 0, 0, 0, {"DEC_TOUCHE"}},
      {"acquisition F1 once", cTch_Acquisition, 2000, 0, 0, 0, 0, {"TOUCHE_MENU"}},
      {"acquisition trace", cTch_Acquisition, 3, 0, 0, 0, 0, {"T_TRACER"}},
      {"acquisition down", cTch_Acquisition, 2103, 0, 0, 0, 0, {"DOWN_TOUCHE"}},
      {"keyboard page paper", cTch_SimulClavier, 18, 0, 0, 0, 0, {"T_PAPIER_NEW"}},
      {"abort F1", cTch_Abort, 2000, 0, 0, 0, 0, {"TOUCHE_MENU"}},
      {"abort F2", cTch_Abort, 2001, 0, 0, 0, 0, {}},
      {"context above 12", 13, 2000, 0, 0, 0, 0, {}},
  };
  for (const Cas& c : cas) {
    ResetDispatchGlobals();
    ContexteIHM = {};
    ContexteIHM.Contexte_Touche = static_cast<tContexte_Touche>(c.contexte);
    NombreFichierTotal = c.fichiers;
    EditionEnCours = c.edition;
    mode_saisie_script = c.script;
    Bouger_Curseur = c.bouger;
    LongBufferNom = 10;
    CurseurNom = 0;
    ClearCalls();
    ACTION_TOUCHE(c.code);
    const Calls vus = Appels();
    if (c.appels.size() == 1 && kPagesReelles.count(c.appels[0]) != 0) {
      // A real page handler notes what it runs in turn: the handler comes first.
      ASSERT_FALSE(vus.empty()) << c.nom;
      EXPECT_EQ(vus.front(), c.appels[0]) << c.nom;
    } else {
      EXPECT_EQ(vus, c.appels) << c.nom;
    }
    EXPECT_EQ(Bouger_Curseur, 0) << c.nom;
  }

  // The feed key of a menu page starts the paper feed (held key, fast speed).
  ResetDispatchGlobals();
  ContexteIHM = {};
  ContexteIHM.Contexte_Touche = cValidite_Ihm;
  DemandeAvanceMoteur.store(0);
  ACTION_TOUCHE(22);
  EXPECT_EQ(DemandeAvanceMoteur.load(), 1);
  EXPECT_EQ(ContexteIHM.Auto_Repeat, 1);
  DemandeAvanceMoteur.store(0);
}

TEST_F(DispatchTest, KeyOnADarkScreenOnlyLightsIt) {
  ContexteIHM.Contexte_Touche = cValidite_Ihm;
  BufferLumiere = 1;
  ACTION_TOUCHE(2000);
  EXPECT_EQ(BufferLumiere, 4);
  EXPECT_EQ(Appels(), Calls{});
  ACTION_TOUCHE(2000);
  EXPECT_EQ(Appels(), Calls{"TOUCHE_MENU"});
}

TEST_F(DispatchTest, PopUpContextsTurnAnyKeyIntoAPressAtTheLastPosition) {
  static int appuis = 0;
  appuis = 0;
  for (char ctx : {cFenetreUnique, cTch_Fenetre}) {
    ContexteIHM.Contexte_Touche = static_cast<tContexte_Touche>(ctx);
    ContexteIHM.ValiditeControleFenetre = cControleActive;
    INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE);
    AJOUT_BUTTON(200, 200, 200, 60, "", [] { ++appuis; });
    Pointeur(300, 230);
    Info_Touche = 'a';
    Action_Faite = 0;
    GERE_TOUCHE();
    Pointeur(10, 10);   // elsewhere: the key presses nothing
    Info_Touche = 'a';
    Action_Faite = 0;
    GERE_TOUCHE();
  }
  EXPECT_EQ(appuis, 2);
  EXPECT_EQ(AppelToucheSouris, 0);
}

TEST_F(DispatchTest, HiddenF7ThenF3Sequence) {
  ContexteIHM.Contexte_Touche = cValidite_Ihm;
  for (uint16_t k : {2006, 2002}) ACTION_TOUCHE(k);
  EXPECT_EQ(OnAAppuyerSurF7PuisF3, 3);
  for (uint16_t k : {2006, 2000, 2002}) ACTION_TOUCHE(k);
  EXPECT_EQ(OnAAppuyerSurF7PuisF3, 2);
  ACTION_TOUCHE('a');
  EXPECT_EQ(OnAAppuyerSurF7PuisF3, 0);
}

TEST_F(DispatchTest, QuitCodeEndsTheRunOnlyWhereItIsHonoured) {
  struct Cas {
    const char* nom;
    char debug, gnome, virtuel, release;
    char fin;
  };
  const Cas cas[] = {
      {"all off", 0, 0, 0, 0, 0},      {"debug", 1, 0, 0, 0, 1},
      {"desktop", 0, 1, 0, 0, 1},      {"virtual kernel", 0, 0, 1, 0, 1},
      {"version page", 0, 0, 0, 1, 1},
  };
  for (const Cas& c : cas) {
    Debug_VKR7395 = c.debug;
    OnEstDansGnome = c.gnome;
    NoyauVirtuel = c.virtuel;
    PageRelease = c.release;
    FinProgramme = 0;
    ACTION_TOUCHE(6666);
    EXPECT_EQ(FinProgramme.load(), c.fin) << c.nom;
  }
  FinProgramme = 0;
}

TEST_F(DispatchTest, GlobalKeysCaptureTimerAndTerminal) {
  ContexteIHM.Contexte_Touche = cContexteRien;
  DemandeAfficheTimer = 0;
  TimerMesureMax = 7000;
  ACTION_TOUCHE(2010);
  EXPECT_EQ(TimerMesureMax, 0);         // the task timer was reset and switched on
  EXPECT_EQ(DemandeAfficheTimer, 1);
  DemandeAfficheTimer = 0;
  ClearCalls();
  ACTION_TOUCHE(244);
  EXPECT_TRUE(HostFileExists(host("/var/ftp/HD/FolderPNG/PNG0000.png")));

  // Escape on the version page: a terminal (journaled, not run), then the configuration menu with
  // its network box.
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ContexteIHM.Contexte_Touche = cContexteRien;   // the capture's box is gone (Escape would close it)
  ClearCalls();
  ACTION_TOUCHE(27);
  EXPECT_EQ(Appels(), Calls{});
  PageRelease = 1;
  ACTION_TOUCHE(27);
  PageRelease = 0;
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_EQ(Appels(), (Calls{"T_MENU_NEW", "FENETRE_RESEAU"}));
  const std::string journal = ReadHostFile(host("/var/log/commands.log"));
  EXPECT_NE(journal.find("gnome-terminal --geometry 150x30+50+50"), std::string::npos) << journal;
}

TEST_F(DispatchTest, FirstKeyOfARunWritesTheMarkerOnce) {
  OnAPeutEtreUnBug = 0;
  ACTION_TOUCHE('a');
  EXPECT_EQ(ReadHostFile(host("/root/OnAPeutEtreUnBug")), "1\n");
  ASSERT_TRUE(WriteHostFile(host("/root/OnAPeutEtreUnBug"), "x"));
  ACTION_TOUCHE('b');
  EXPECT_EQ(ReadHostFile(host("/root/OnAPeutEtreUnBug")), "x");
}

TEST_F(DispatchTest, WheelFlagClearedAfterEveryDispatch) {
  OnaEuLaRoue = 1;
  ACTION_TOUCHE('a');
  EXPECT_EQ(OnaEuLaRoue, 0);
}

// ---- Name editor ----

void Retour() { NoteCall("Retour"); }

TEST_F(DispatchTest, ReturnInTheNameEditorCallsAndClearsTheReturnFunction) {
  ContexteIHM.Contexte_Touche = cToucheNom;
  Fonc_Return = Retour;
  ACTION_TOUCHE(13);
  EXPECT_EQ(CallCount("Retour"), 1);
  EXPECT_EQ(Fonc_Return, nullptr);
  ACTION_TOUCHE(13);
  EXPECT_EQ(CallCount("Retour"), 1);
  // While the script editor takes the keys, return is its new line.
  Fonc_Return = Retour;
  mode_saisie_script = 1;
  ACTION_TOUCHE(13);
  EXPECT_EQ(CallCount("Retour"), 1);
  EXPECT_EQ(CallCount("SAUT_LIGNE"), 1);
}

TEST_F(DispatchTest, DeleteInTheNameShiftsLeftAndEndsWithASpace) {
  struct Cas {
    const char* nom;
    int longueur;
    unsigned char curseur;
    const char* apres;   // first 6 characters after the delete
    bool redessine;
  };
  const Cas cas[] = {
      {"middle", 6, 2, "abdef ", true},
      {"first", 6, 0, "bcdef ", true},
      {"last", 6, 5, "abcde ", true},
      {"cursor at the end", 6, 6, "abcdef", false},
      {"width past the buffer", 300, 2, "abcdef", false},
      {"no field", 0, 0, "abcdef", false},
  };
  for (const Cas& c : cas) {
    memset(BufferNom, 0, sizeof BufferNom);
    memcpy(BufferNom, "abcdefgh", 8);
    LongBufferNom = c.longueur;
    CurseurNom = c.curseur;
    ClearCalls();
    TOUCHE_SUPPR_NOM();
    EXPECT_EQ(std::string(BufferNom, 6), c.apres) << c.nom;
    EXPECT_EQ(CallCount("METTRE_CAR_ON"), c.redessine ? 1 : 0) << c.nom;
    if (c.longueur == 6) { EXPECT_EQ(BufferNom[6], 'g') << c.nom; }   // nothing past the field
  }
}

}  // namespace
