// Pointer dispatch without a display: the order in which a press is offered (menu bar, scroll,
// radio list, window controls, context), the soft-key column, the centre menu lines, the
// rectangle test, and the release and scroll state.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <string>
#include <vector>

#include "dispatch_fixture.h"
#include "platform/clock.h"
#include "ui/menu_fi.h"

namespace {

using Calls = std::vector<std::string>;

void Scroll() { NoteCall("Scroll"); }
void FinScroll() { NoteCall("FinScroll"); }
void Controle() { NoteCall("Controle"); }

TEST_F(DispatchTest, PressIsOfferedInOrderAndTheFirstTakerStopsIt) {
  ContexteIHM.Contexte_Touche = cTch_Abort;
  ContexteIHM.ValiditeControleFenetre = cControleActive;
  Touchescrolling = 1;
  AppelScrolling = Scroll;
  ContexteIHM.ControleRadio = cControlRadio;
  AJOUT_BUTTON(1000, 0, 280, 800, "", Controle);   // under every press below

  // The main-page key of the bar comes first, even before a running scroll.
  Pointeur(1170, 35);
  SOURIS_GD(0);
  ASSERT_FALSE(Appels().empty());
  EXPECT_EQ(Appels().front(), "PAGE_PRINCIPALE");
  EXPECT_EQ(CallCount("Scroll"), 0);
  EXPECT_EQ(CallCount("Controle"), 0);
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHMMode);
  EXPECT_EQ(CallCount("REVENIR_CHANGE_IMPRIMANTE"), 1);
  EXPECT_EQ(CallCount("REVENIR_CHANGE_RESEAU_WIFI"), 1);
  EXPECT_EQ(ChangementFT_Curseur, 1);
  // The main page replaced the window's controls and contexts: back to the test's state.
  ContexteIHM = {};
  ContexteIHM.Cpte_Repeat = 1;
  Touchescrolling = 1;
  AppelScrolling = Scroll;
  ContexteIHM.Contexte_Touche = cTch_Abort;
  ContexteIHM.ValiditeControleFenetre = cControleActive;
  ContexteIHM.ControleRadio = cControlRadio;
  INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE);
  AJOUT_BUTTON(1000, 0, 280, 800, "", Controle);

  // Elsewhere: the running scroll takes it, and the press count of the key restarts.
  ClearCalls();
  Pointeur(1100, 286);
  SOURIS_GD(0);
  EXPECT_EQ(Appels(), Calls{"Scroll"});
  EXPECT_EQ(Appel_Tch_Principale, 0);

  // No scroll: the open radio list takes it and nothing else runs.
  ClearCalls();
  Touchescrolling = 0;
  SOURIS_GD(0);
  EXPECT_EQ(CallCount("TESTER_CONTROLE_RADIO"), 1);
  EXPECT_EQ(Appels(), Calls{});

  // No list: the window's control takes it.
  ClearCalls();
  ContexteIHM.ControleRadio = cSansControle;
  SOURIS_GD(0);
  EXPECT_EQ(Appels(), Calls{"Controle"});

  // No control: the context decides; above 12 nothing.
  INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE);
  ClearCalls();
  ContexteIHM.Contexte_Touche = static_cast<tContexte_Touche>(13);
  SOURIS_GD(0);
  EXPECT_EQ(Appels(), Calls{});
  ContexteIHM.Contexte_Touche = cTch_Abort;
  SOURIS_GD(1);
  EXPECT_EQ(Appels(), Calls{"TOUCHE_MENU_OU_SOURIS"});
  EXPECT_EQ(NumeroDeToucheQuonAappuyer, 3);
}

TEST_F(DispatchTest, BargraphAndMenuBarSwitches) {
  ContexteIHM.Contexte_Touche = cContexteRien;
  ContexteIHM.ValiditeBarGraphe = 1;
  Pointeur(500, 500);
  SOURIS_GD(0);
  EXPECT_EQ(Appels(), Calls{"TESTER_TOUCHE_BARGRAPHE"});
  // Bar switched off for the page: its main-page key takes nothing and the bargraph is not
  // offered the press.
  ClearCalls();
  ContexteIHM.ValiditeBarreMenu = 1;
  Pointeur(1170, 35);
  EXPECT_FALSE(TOUCHE_PAGE_PRINCIPALE());
  SOURIS_GD(0);
  EXPECT_EQ(Appels(), Calls{});
}

TEST_F(DispatchTest, PointerColumnByContext) {
  struct Cas {
    char contexte;
    unsigned char repeat;
    int x, y;
    Calls appels;
  };
  const Cas cas[] = {
      {cPageGarde, 0, 500, 500, {"T_COMPLET"}},
      {cToucheFichier, 0, 500, 500, {"SOURIS_VOIE_ONOFF", "SOURIS_FICHIER"}},
      {cToucheNom, 0, 500, 500, {"SOURIS_VOIE_ONOFF", "SOURIS_CENTRE_NOM"}},
      {cTch_SimulClavier, 0, 500, 500, {"SOURIS_VOIE_ONOFF", "SOURIS_SIMULCLAVIER"}},
      {cValidite_Ihm, 0, 1100, 286, {"SOURIS_VOIE_ONOFF", "TOUCHE_MENU_OU_SOURIS"}},
      {cTch_GraphiqueTotal, 0, 500, 500, {"MOD_RETICULE_GRAPHIQUE"}},
      {cTch_Graphique, 0, 1100, 286, {"SOURIS_CURSEUR_GRAPHE", "TOUCHE_MENU_OU_SOURIS"}},
      {cTch_Graphique, 2, 1100, 286, {"SOURIS_CURSEUR_GRAPHE"}},
      {cTch_Graph_Texte, 1, 1100, 286, {"TOUCHE_MENU_OU_SOURIS"}},
      {cTch_Graph_Texte, 2, 1100, 286, {}},
      {cTch_Acquisition, 0, 1100, 286, {"TOUCHE_MENU_OU_SOURIS"}},
      {cFenetreUnique, 0, 1100, 286, {}},
      {cTch_Fenetre, 0, 1100, 286, {}},
  };
  for (const Cas& c : cas) {
    ContexteIHM = {};
    ContexteIHM.TypeIHM = cIHMMenu;
    ContexteIHM.Contexte_Touche = static_cast<tContexte_Touche>(c.contexte);
    ContexteIHM.Auto_Repeat = c.repeat;
    Pointeur(c.x, c.y);
    ClearCalls();
    SOURIS_GD(0);
    // The handlers reached, without what a real handler runs in turn.
    std::vector<std::string> vus;
    for (const std::string& a : Appels())
      if (a == "SOURIS_CURSEUR_GRAPHE" || a == "TOUCHE_MENU_OU_SOURIS" || a == "MOD_RETICULE_GRAPHIQUE" ||
          std::find(c.appels.begin(), c.appels.end(), a) != c.appels.end())
        vus.push_back(a);
    EXPECT_EQ(vus, c.appels) << static_cast<int>(c.contexte) << " repeat "
                             << static_cast<int>(c.repeat);
  }
}

TEST_F(DispatchTest, GraphPageControlsStopThePress) {
  ContexteIHM.Contexte_Touche = cTch_Graphique;
  Ptr_TAB_CONTROLE = &TAB_CONTROLE_GRAPHIQUE;
  AJOUT_BUTTON(1000, 200, 200, 200, "", Controle);
  Ptr_TAB_CONTROLE = &TAB_CONTROLE;
  Pointeur(1100, 286);
  SOURIS_GD(0);
  EXPECT_EQ(Appels(), Calls{"Controle"});
}

TEST_F(DispatchTest, SoftKeyColumn) {
  struct Cas {
    const char* nom;
    int x, y;
    char remote;
    int touche;   // -1: no soft key pressed
  };
  const Cas cas[] = {
      {"slot 3", 1100, 70 + 72 * 3, 0, 3},
      {"slot 0", 1100, 71, 0, 0},
      {"slot 10", 1100, 799, 0, 10},
      {"on the column edge", 1060, 286, 0, -1},
      {"in the top band", 1100, 70, 0, -1},
      {"remote key 0", 1100, 100, 1, -1},
      {"remote slot 3", 1100, 286, 1, 3},
  };
  for (const Cas& c : cas) {
    ModeRemote = c.remote;
    NumeroDeToucheQuonAappuyer = -1;
    Pointeur(c.x, c.y);
    ClearCalls();
    SOURIS_MENU(0);
    EXPECT_EQ(CallCount("TOUCHE_MENU_OU_SOURIS"), c.touche >= 0 ? 1 : 0) << c.nom;
    if (c.touche >= 0) { EXPECT_EQ(NumeroDeToucheQuonAappuyer, c.touche) << c.nom; }
    if (c.remote == 1 && c.touche < 0) {
      EXPECT_EQ(ModeRemote.load(), 0) << c.nom << ": back to local control";
      EXPECT_EQ(NumeroDeToucheQuonAappuyer, 0) << c.nom;
    }
  }
  ModeRemote = 0;
}

TEST_F(DispatchTest, SoftKeyBelowTheElevenSlotsIsIgnored) {
  // Screen type 0: no status band, 480 lines, so the formula reaches slot 11 at the bottom.
  const short haut = HautTouche, maxY = MaxEcranY;
  HautTouche = 0;
  MaxEcranY = 480;
  Pointeur(1100, 470);
  SOURIS_MENU(0);
  Pointeur(1100, 430);
  SOURIS_MENU(0);
  HautTouche = haut;
  MaxEcranY = maxY;
  EXPECT_EQ(CallCount("TOUCHE_MENU_OU_SOURIS"), 1);
  EXPECT_EQ(NumeroDeToucheQuonAappuyer, 10);
}

TEST_F(DispatchTest, CentreLinesOfAMenuPage) {
  tTypeLigne ligne = {};
  PtrLigneIHM = &ligne;
  ContexteIHM.TypeIHM = cIHMMenu;
  Tab_Ligne_Centre[2] = 5;
  const int H = HauteurCarac;
  struct Cas {
    const char* nom;
    int x, y;
    Calls appels;
  };
  const Cas cas[] = {
      {"row with a line", 600, 70 + 5 * H + 1, {"REVENIR_VALID", "CALCUL_Fi", "AFF_MENU"}},
      {"row without a line", 600, 70 + 6 * H + 1, {"REVENIR_VALID"}},
      {"title rows", 600, 70 + 1, {"REVENIR_VALID"}},
      {"left of the band", 315, 70 + 5 * H + 1, {}},
      {"on the soft-key column", 1059, 70 + 5 * H + 1, {}},
      {"status band", 600, 70, {}},
  };
  for (const Cas& c : cas) {
    ligne.CursLigne = 0;
    Pointeur(c.x, c.y);
    ClearCalls();
    SOURIS_CENTRE();
    EXPECT_EQ(Appels(), c.appels) << c.nom;
  }
  // The menu redraw of the first case rebuilt the row table and the line pointer: set them again.
  PtrLigneIHM = &ligne;
  ContexteIHM.TypeIHM = cIHMMenu;
  memset(Tab_Ligne_Centre, 0, sizeof Tab_Ligne_Centre);
  Tab_Ligne_Centre[2] = 5;
  Pointeur(600, 70 + 5 * H + 1);
  SOURIS_CENTRE();
  EXPECT_EQ(ligne.CursLigne, 4);
  // The full-redraw request is consumed by the menu redraw that follows at once.
  EXPECT_EQ(ToucheFi_Valid, 255);

  // Rows past the table (small text on a tall screen) are ignored.
  const short h = HauteurCarac;
  HauteurCarac = 5;
  ClearCalls();
  Pointeur(600, 790);
  SOURIS_CENTRE();
  HauteurCarac = h;
  EXPECT_EQ(Appels(), Calls{"REVENIR_VALID"});

  // Pages below the global channel page take no centre press.
  ContexteIHM.TypeIHM = cIHMQuiSertARien;
  ClearCalls();
  SOURIS_CENTRE();
  EXPECT_EQ(Appels(), Calls{});
  Tab_Ligne_Centre[2] = 0;
  PtrLigneIHM = nullptr;
}

TEST_F(DispatchTest, RectangleTestExcludesTheLeftAndTopEdges) {
  const tRectangle r = {10, 10, 20, 20, 0, 0, 0};
  struct Cas {
    int x, y;
    bool dedans;
  };
  for (const Cas& c : {Cas{10, 15, false}, Cas{15, 10, false}, Cas{11, 11, true},
                       Cas{29, 29, true}, Cas{30, 15, false}, Cas{15, 30, false}}) {
    Pointeur(c.x, c.y);
    EXPECT_EQ(TESTER_SOURIS_DANS_RECTANGLE(r), c.dedans) << c.x << "," << c.y;
  }
}

TEST_F(DispatchTest, ReleaseAndScrollState) {
  InstallManualClock(5000000, 0);
  TOUCHE_RELEASE();
  EXPECT_EQ(TempsRelease, 5000000);
  EXPECT_EQ(Appels(), Calls{});

  Touchescrolling = 1;
  AppelScrolling = Scroll;
  LancerFinScrolling = FinScroll;
  EXPECT_TRUE(ONAUnScrolling());
  AdvanceManualClock(1000);
  TOUCHE_RELEASE();
  EXPECT_EQ(TempsRelease, 5001000);
  EXPECT_EQ(Appels(), (Calls{"Scroll", "FinScroll"}));
  EXPECT_EQ(Touchescrolling, 0);
  EXPECT_EQ(AppelScrolling, nullptr);
  EXPECT_EQ(LancerFinScrolling, nullptr);
  EXPECT_FALSE(ONAUnScrolling());

  ClearCalls();
  Touchescrolling = 1;
  LancerFinScrolling = FinScroll;
  ARRET_SCROLLING();
  EXPECT_EQ(Appels(), Calls{"FinScroll"});
  EXPECT_EQ(TempsRelease, 5001000);

  // A scroll without its press procedure is dropped and does not take the press.
  Touchescrolling = 1;
  LancerFinScrolling = FinScroll;
  EXPECT_FALSE(ONAUnScrolling());
  EXPECT_EQ(Touchescrolling, 0);
  EXPECT_EQ(LancerFinScrolling, nullptr);

  AppuieContinue = Scroll;
  ClearCalls();
  COMMANDE_APPUIE_CONTINUE();
  AppuieContinue = nullptr;
  COMMANDE_APPUIE_CONTINUE();
  EXPECT_EQ(Appels(), Calls{"Scroll"});
}

}  // namespace
