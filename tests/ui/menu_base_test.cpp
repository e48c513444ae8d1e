// Base menu bar without a display: button sets and geometry, the drawn bar, the main-page key's
// labels, the set-up name and clock colour, the keyboard unlock and the six-press picture over
// injected ticks and clock, and the bar's trace, memory-view and time-chart keys.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/startup_vars.h"
#include "core/timing.h"
#include "core/date_heure.h"
#include "customer/services.h"
#include "dispatch_fixture.h"
#include "platform/clock.h"
#include "remote/services.h"
#include "scripting/services.h"
#include "settings/services.h"
#include "ui/messages.h"

namespace {

class MenuBaseTest : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    InstallManualClock(10000000, 1700000000LL * 1000000);
    ConfBase.Langue = 0;
    // At the fastest paper speed the trace key arms the trace without opening the graph page,
    // so the bar stays on screen for the next presses.
    Config.VitessePrinc = c200mmSec_mot;
  }
  void TearDown() override {
    ConfBase.EtatTracer = cTracer_Arret;
    DispatchTest::TearDown();
  }
  void Appui(int x, int y) {
    Pointeur(x, y);
    SOURIS_GD(0);
  }
};

TEST_F(MenuBaseTest, ButtonSetsByStatusKind) {
  struct Cas {
    char status;
    char typeIHM;
    int n;
  };
  const Cas cas[] = {{1, cIHMMenu, 4}, {4, cIHMMenu, 4}, {2, cIHMMenu, 5}, {3, cIHMMenu, 2},
                     {5, cIHMMenu, 6}, {6, cIHMMenu, 0}, {0, cIHMEntGlobal, 0},
                     {0, cIHMMenu, 4}};
  for (const Cas& c : cas) {
    TypeStatus = c.status;
    ContexteIHM.TypeIHM = static_cast<tTypeIHM>(c.typeIHM);
    INIT_RECTANGLE_MENU_BASE();
    EXPECT_EQ(TAB_CONTROLE_MENU.CompteurControle, c.n) << static_cast<int>(c.status);
    EXPECT_EQ(RectMenuBase.X, 1060 - 70 * c.n);
    EXPECT_EQ(Ptr_TAB_CONTROLE, &TAB_CONTROLE);
  }
  EXPECT_EQ(TAB_CONTROLE.CompteurControle, 0);
}

TEST_F(MenuBaseTest, NormalSetGeometryAndActions) {
  TypeStatus = 4;
  INIT_RECTANGLE_MENU_BASE();
  EXPECT_EQ(RectMenuBase.X, 780);
  EXPECT_EQ(RectMenuBase.Y, 1);
  EXPECT_EQ(RectMenuBase.L, 500);
  EXPECT_EQ(RectMenuBase.H, 70);
  EXPECT_EQ(RectMenuBase.Couleur & 0xFFFFFF, 0xFFFFF0u);
  const int xs[4] = {990, 920, 850, 780};
  tPNG* icones[4] = {&XIconePhoto, &PNG_media_record, &PNG_media_playback_start, &XIconeGrapheFt};
  for (int i = 0; i < 4; ++i) {
    const tControle& c = TAB_CONTROLE_MENU.Controle[i];
    EXPECT_EQ(c.Rect.X, xs[i]) << i;
    EXPECT_EQ(c.Rect.L, 70);
    EXPECT_EQ(c.Rect.H, 70);
    EXPECT_EQ(c.Icone, icones[i]);
  }
  EXPECT_EQ(TAB_CONTROLE_MENU.Controle[1].Rect.Couleur, LIGHTRED);
  // The bar's buttons take presses outside the main-page key: trace, then the time chart.
  Appui(950, 35);
  EXPECT_EQ(CallCount("T_TRACER"), 1);
  ConfBase.EtatTracer = cTracer_Arret;   // the armed trace would change the bar's buttons
  Appui(880, 35);
  EXPECT_EQ(CallCount("T_SORTIE"), 1);
  // The memory view opened its own page and bar: the normal set is laid out again.
  TypeStatus = 4;
  INIT_RECTANGLE_MENU_BASE();
  // The time chart key (last: it opens the graph page and its own bar); the chart's way in
  // switches the memory display to the time chart once more.
  Appui(800, 35);
  EXPECT_EQ(CallCount("CHANGE_AFFMEM_FT"), 2);
  EXPECT_EQ(CallCount("MOD_GRAPHE_SCOPE_FT"), 1);
}

TEST_F(MenuBaseTest, DrawnBarOnTheScreenImage) {
  TypeStatus = 4;
  INIT_RECTANGLE_MENU_BASE();
  INIT_RECTANGLE_MENU_BASE();   // the rows follow the bar's top line
  PutsEnregistres().clear();
  AFFICHE_MENU_BASE();
  EXPECT_TRUE(Proche(Pixel(cCairo_ZONE_GRAPHIQUE, 922, 4), 0xFF7F7F));
  EXPECT_TRUE(Proche(Pixel(cCairo_ZONE_GRAPHIQUE, 1277, 67), 0xFFFFF0));
  EXPECT_TRUE(Proche(PixelFenetre(922, 4), 0xFF7F7F));
  EXPECT_EQ(PutsEnregistres().size(), 2u);
  // In debug mode a ready timer result is written at the top left in black on green.
  Debug_VKR7395 = 1;
  TimerMesureMax = TimerMesureCour = 1500;
  AffTimerMesure = 1;
  AFFICHE_MENU_BASE();
  Debug_VKR7395 = 0;
  EXPECT_EQ(AffTimerMesure, 0);
  EXPECT_EQ(Cairo_Courant, cCairo_0);

  // Full-screen graph: nothing drawn, nothing put.
  PEINDRE_ZONE_ECRAN({900, 0, 100, 70, 0, 0, 0}, cCairo_ZONE_GRAPHIQUE, 0);
  PutsEnregistres().clear();
  GraphiqueComplet = 1;
  AFFICHE_MENU_BASE();
  GraphiqueComplet = 0;
  EXPECT_TRUE(PutsEnregistres().empty());
  EXPECT_EQ(Pixel(cCairo_ZONE_GRAPHIQUE, 922, 4), 0u);
}

TEST_F(MenuBaseTest, MainPageKeyLabelsAndIcon) {
  struct Cas {
    const char* nom;
    char remote;
    int16_t expert, verrou;
    const char* m1;
    const char* m2;
    tPNG* icone;
  };
  const Cas cas[] = {
      {"normal", 0, 0, 0, "MENU", "PRINCIPAL", &PNG_package_system},
      {"remote", 1, 0, 0, "Local", "", &PNG_package_system},
      {"expert", 0, 1, 0, "Mode", "Expert", &XIconecle},
      {"locked", 0, 0, 0x1234, "", "", &XIconecle},
      {"locked expert remote", 1, 1, 0x1234, "", "", &XIconecle},
  };
  for (const Cas& c : cas) {
    ModeRemote = c.remote;
    ConfBase.ModeExpert = c.expert;
    ConfBase.BlocageClavier = c.verrou;
    PREPARE_CTRL_PRINCIPALE();
    EXPECT_STREQ(Ctrl_PRINCIPALE.Message1, c.m1) << c.nom;
    EXPECT_STREQ(Ctrl_PRINCIPALE.Message2, c.m2) << c.nom;
    EXPECT_EQ(Ctrl_PRINCIPALE.Icone, c.icone) << c.nom;
    EXPECT_EQ(Ctrl_PRINCIPALE.Rect.X, 1130) << c.nom;
    EXPECT_EQ(Ctrl_PRINCIPALE.Rect.X + Ctrl_PRINCIPALE.Rect.L, 1280) << c.nom;
  }
  ModeRemote = 0;
  ConfBase.ModeExpert = 0;
  ConfBase.BlocageClavier = 0;
  ConfBase.Langue = 1;
  PREPARE_CTRL_PRINCIPALE();
  EXPECT_STREQ(Ctrl_PRINCIPALE.Message1, "MAIN");
  EXPECT_STREQ(Ctrl_PRINCIPALE.Message2, "MENU");
}

TEST_F(MenuBaseTest, ModeIconBySetUp) {
  struct Cas {
    char epa, acqui, fichier, gabarit, papier;
    tPNG* icone;
  };
  const Cas cas[] = {{1, 1, 1, 0, 0, &XIconeEPA},       {0, 1, 1, 1, 0, &XIconeDisque},
                     {0, 1, 0, 1, 0, &XIconegonogo},     {0, 1, 0, 0, 1, &XIconeram},
                     {0, 0, 0, 0, 1, &XIconePrintertexte}, {0, 0, 0, 0, 0, &XIconePrinterft}};
  for (const Cas& c : cas) {
    Config.Valid_Epa_1000 = c.epa;
    Config.ModeAcqui = c.acqui;
    Config.ModeFichier = c.fichier;
    Config.ValidGabarit = c.gabarit;
    Config.ModePapier = c.papier;
    EXPECT_EQ(ICONE_MODE(), c.icone) << c.icone->NomFichier;
  }
}

TEST_F(MenuBaseTest, SetUpNameShownOnlyWhenItMatchesItsFile) {
  char texte[27];
  memcpy(ConfBase.NomConfigCourante, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 26);
  ConfBase.NomConfigCourante[26] = 'Q';   // not terminated in the image
  ConfBase.ValidNomConfigCourante = 0;
  TEXTE_NOM_CONFIG(texte, sizeof texte);
  EXPECT_STREQ(texte, "");
  ConfBase.ValidNomConfigCourante = 0x1234;
  TEXTE_NOM_CONFIG(texte, sizeof texte);
  const std::string s = texte;
  EXPECT_LE(s.size(), 26u);
  EXPECT_EQ(s, std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ").substr(0, s.size()));
  EXPECT_LE(LongMessX(texte), 1280 - 1060 - 4);
  strcpy(ConfBase.NomConfigCourante, "essai");
  TEXTE_NOM_CONFIG(texte, sizeof texte);
  EXPECT_STREQ(texte, "essai");
  // The key and the mode icon are one text line shorter.
  PREPARE_CTRL_PRINCIPALE();
  EXPECT_EQ(Ctrl_PRINCIPALE.Rect.H, 70 - HauteurCarac);
}

TEST_F(MenuBaseTest, ClockColourBySynchronisation) {
  struct Cas {
    char heure, diri, maitre, ntpPtp;
    uint32_t couleur;
  };
  const Cas cas[] = {{0, 0, 0, 0, cCoulTempsCar}, {1, 0, 0, 0, RED}, {3, 0, 0, 0, RED},
                     {2, 0, 1, 1, BLUE_SOMBRE},   {2, 1, 1, 0, BLUE_SOMBRE},
                     {2, 1, 1, 1, DEFINI_COULEUR_RGB(0, 170, 0, 0)}};
  for (const Cas& c : cas) {
    HeureOK = c.heure;
    DiriVudi = c.diri;
    ConfBase.Type_PTP_MAITRE = c.maitre;
    ConfBase.NTP_OU_PTP = c.ntpPtp;
    EXPECT_EQ(COULEUR_HEURE(), c.couleur) << static_cast<int>(c.heure);
  }
  HeureOK = 0;
  DiriVudi = 0;
}

TEST_F(MenuBaseTest, ClockSkippedUnderAPopUpReachingTheTop) {
  CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
  memcpy(timebuf, "12:34:56", 9);
  const tRectangle zone = {1060, 0, 220, 40, 0, 0, 0};
  auto dessine = [&] {
    PEINDRE_ZONE_ECRAN(zone, cCairo_ZONE_VECTEUR, 0);
    AFFICH_HEURE();
    int n = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 1060; x < 1280; ++x) n += Pixel(cCairo_ZONE_VECTEUR, x, y) != 0;
    return n;
  };
  FenetreGlobal = {};
  EXPECT_GT(dessine(), 0);
  FenetreGlobal = {100, 19, 500, 300, 0, 0, 0};
  EXPECT_EQ(dessine(), 0);
  FenetreGlobal = {100, 20, 500, 300, 0, 0, 0};
  EXPECT_GT(dessine(), 0);
  FenetreGlobal = {100, 0, 19, 19, 0, 0, 0};   // too small to be a pop-up
  EXPECT_GT(dessine(), 0);
  EXPECT_EQ(PoliceCourante, cPoliceNormale);
  FenetreGlobal = {};
}

TEST_F(MenuBaseTest, LockedKeyboardUnlocksWithFourPressesOfTheMainPageKey) {
  ConfBase.BlocageClavier = 0x1234;
  ContexteIHM.Contexte_Touche = cTch_Abort;
  ContexteIHM.ValiditeControleFenetre = cControleActive;
  AJOUT_BUTTON(0, 100, 1280, 700, "", [] { NoteCall("Controle"); });
  // Elsewhere while locked: taken and ignored.
  Appui(500, 500);
  EXPECT_EQ(CallCount("Controle"), 0);
  for (int k = 1; k <= 3; ++k) {
    Appui(1170, 35);
    EXPECT_EQ(ConfBase.BlocageClavier, 0x1234) << k;
    EXPECT_EQ(AttenteDeblocageClavier.load(), 600 - 100 * (k - 1)) << k;   // armed by the first
    EXPECT_EQ(CallCount("PAGE_PRINCIPALE"), 0);
    AttenteDeblocageClavier = 600 - 100 * k;   // ticks pass
  }
  Appui(1170, 35);
  EXPECT_EQ(ConfBase.BlocageClavier, 0);
  EXPECT_EQ(CallCount("PAGE_PRINCIPALE"), 1);
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHMMode);
  EXPECT_EQ(AttenteDeblocageClavier.load(), 0);
  // Unlocked, a press elsewhere reaches the window's controls again (the main page's table
  // is replaced by the test's control).
  INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE);
  AJOUT_BUTTON(0, 100, 1280, 700, "", [] { NoteCall("Controle"); });
  Appui(500, 500);
  EXPECT_EQ(CallCount("Controle"), 1);
}

TEST_F(MenuBaseTest, ExpiredUnlockCountdownIsArmedAgain) {
  ConfBase.BlocageClavier = 0x1234;
  Appui(1170, 35);
  Appui(1170, 35);
  Appui(1170, 35);
  AttenteDeblocageClavier = 0;   // 3 s passed
  Appui(1170, 35);
  EXPECT_EQ(ConfBase.BlocageClavier, 0x1234);
  EXPECT_EQ(AttenteDeblocageClavier.load(), 600);
  Appui(1170, 35);
  Appui(1170, 35);
  EXPECT_EQ(ConfBase.BlocageClavier, 0x1234);
  Appui(1170, 35);
  EXPECT_EQ(ConfBase.BlocageClavier, 0);
}

TEST_F(MenuBaseTest, SixQuickPressesShowThePicture) {
  struct Cas {
    const char* nom;
    int16_t expert;
    int64_t pas;   // us between presses
    bool image;
  };
  const Cas cas[] = {{"quick", 0, 900000, true},
                     {"slow", 0, 1100000, false},
                     {"expert", 1, 100000, false}};
  for (const Cas& c : cas) {
    ConfBase.ModeExpert = c.expert;
    ContexteIHM = {};
    ContexteIHM.Contexte_Touche = cValidite_Ihm;
    ContexteIHM.TypeIHM = cIHMMenu;
    Appel_Tch_Principale = 0;
    ClearCalls();
    PutsEnregistres().clear();
    for (int k = 0; k < 6; ++k) {
      if (k) AdvanceManualClock(c.pas);
      Appui(1170, 35);
    }
    EXPECT_EQ(CallCount("PAGE_PRINCIPALE"), c.image ? 5 : 6) << c.nom;
    // Without the picture the main page is open.
    EXPECT_EQ(ContexteIHM.Contexte_Touche, c.image ? cPageGarde : cTch_Fenetre) << c.nom;
    EXPECT_EQ(ContexteIHM.TypeIHM, c.image ? cIHMRien : cIHMMode) << c.nom;
    EXPECT_EQ(Appel_Tch_Principale, 0) << c.nom;   // the count restarts
    if (c.image) {
      ASSERT_FALSE(PutsEnregistres().empty());
      EXPECT_EQ(PutsEnregistres().back().L, 1280);
      EXPECT_EQ(PutsEnregistres().back().H, 800);
      // The picture is the hidden "cafe" one, scaled to the screen.
      CHARGER_ICONE(&XIconecafe);
      EXPECT_EQ(XIconecafe.L, 1280);
      EXPECT_EQ(PixelFenetre(100, 700), Pixel(cCairo_ZONE_GRAPHIQUE, 100, 700));
    }
  }
  ConfBase.ModeExpert = 0;
  // A press elsewhere breaks the run.
  for (int k = 0; k < 5; ++k) Appui(1170, 35);
  Appui(500, 500);
  ClearCalls();
  Appui(1170, 35);
  EXPECT_EQ(CallCount("PAGE_PRINCIPALE"), 1);
  EXPECT_EQ(Appel_Tch_Principale, 1);
}

TEST_F(MenuBaseTest, BarKeysCompileTheScriptsFirstWhenAScriptWindowWasVisited) {
  struct Cas {
    void (*lance)();
    void (*retour)();
    const char* direct;
  };
  const Cas cas[] = {{LANCE_T_TRACER, RETOUR_COMP_TRACE, "T_TRACER"},
                     {LANCE_T_SORTIE, RETOUR_COMP_SORTIE, "T_SORTIE"},
                     {LANCE_T_SCOPE_FT, RETOUR_COMP_FT, "MOD_GRAPHE_SCOPE_FT"}};
  for (const Cas& c : cas) {
    DernierScriptVisite = -1;   // "255"
    RET_COMPILATION = nullptr;
    ClearCalls();
    c.lance();
    ConfBase.EtatTracer = cTracer_Arret;
    EXPECT_EQ(CallCount(c.direct), 1) << c.direct;
    EXPECT_EQ(CallCount("FENETRE_COMPILATION"), 0);
    EXPECT_EQ(RET_COMPILATION, nullptr);

    DernierScriptVisite = 5;
    Entree_Courante = 0;
    ClearCalls();
    c.lance();
    EXPECT_EQ(CallCount("FENETRE_COMPILATION"), 1);
    EXPECT_EQ(RET_COMPILATION, c.retour);
    EXPECT_EQ(Entree_Courante, 77);
    // The (empty) script builds, so the continuation opens the page once the compile is done.
    EXPECT_EQ(CallCount(c.direct), 1) << c.direct;
    EXPECT_LT(DernierScriptVisite, 0);
    ConfBase.EtatTracer = cTracer_Arret;
  }
  DernierScriptVisite = -1;
  RET_COMPILATION = nullptr;
  // The memory view waits for a running acquisition to stop.
  ClearCalls();
  LANCE_T_SORTIE();
  EXPECT_GE(CallCount("TEST_ACQUIS"), 1);   // the memory page asks again itself
  EXPECT_EQ(CallCount("ERREUR_ACQUIS"), 1);
}

}  // namespace
