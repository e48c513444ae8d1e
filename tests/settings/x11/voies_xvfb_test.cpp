// Channel selection window and logic channels page on a private Xvfb, driven through the main
// loop's input path by XTest presses at the controls' own rectangles: the main page's opener,
// a box unticked, a board's "Unselect all", the page 2 tab with a faded box that a press leaves
// alone, a press outside closing the window; on the logic page the count stepped up with the
// marker strips following it, and a press on line 5's row selecting it. The follow-on window's
// rows by mode and its total-time fields stepped at their limits; the
// function channels confirmed with one script that does not compile, drawn red.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "../../ui/x11/xvfb_dispatch_fixture.h"
#include "acquisition/board_tables.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/type.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "paper/vecteurs.h"
#include "remote/reseau.h"
#include "scripting/etat_scripts.h"
#include "scripting/services.h"
#include "settings/declencheur.h"
#include "settings/liste_voies.h"
#include "settings/page_logique.h"
#include "settings/selection_voies.h"
#include "settings/services.h"
#include "settings/suite_acquisition.h"
#include "support/boards.h"
#include "support/xdisplay.h"
#include "ui/controles.h"
#include "ui/contexte_ihm.h"
#include "ui/page_principale.h"
#include "ui/texte.h"
#include "ui/zones.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

class VoiesXvfb : public XvfbDispatchTest {
 protected:
  void SetUp() override {
    XvfbDispatchTest::SetUp();
    ConfBase.Langue = 1;
    ConfBase.AcquisTrans = cAcquisTransArret;
    SetBoards({cCarteRapide, cCarteRapide, cCarteJauge, cCarteLente, cCarte1000V});
    Config.NombreFonctionsActives = 3;
    Config.OnOffPap = {};
    for (int c = 0; c < 36; ++c) AJOUT_ONOFF(&Config.OnOffPap, c);
    Config.OnOffPap.Nb_Voie_logique = 4;
    Config.OnOffPap.VarVoieSup = 1;
    for (auto& s : Config.OnOffLCD) s = Config.OnOffPap;
    Config.CoulFondLCD = 0x000000;
    Config.CoulReticule = 0x808080;
    cVoieLogMax = 16;
    // Room for every logic trace on the chart (16 x 120).
    Config.HautVoieLogique = 2400;
  }
  void TearDown() override {
    xvfb_.SaveScreenIfFailed();
    RECUP_FIN_CHOIX_ONOFF();
    SetBoards({});
    XvfbDispatchTest::TearDown();
  }
  static tControle* Controle(void (*f)(), int v = -1) {
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
      tControle& c = TAB_CONTROLE.Controle[i];
      if (c.Appuie == f && (v < 0 || c.ValeurMax == v)) return &c;
    }
    return nullptr;
  }
  // A press at (x, y); waits for the dispatch to take it (a control hit or the window's own
  // zone), not for a time.
  void Presser(int x, int y) {
    OnVientDappuyerSurLeControle = cAucunControle;
    ASSERT_TRUE(xh::Click(Injector(), x, y));
    for (int i = 0; i < 400 && OnVientDappuyerSurLeControle == cAucunControle; ++i) Pump(25);
    ASSERT_NE(OnVientDappuyerSurLeControle, cAucunControle);
    Pump(25);
  }
  void Presser(const tControle* c, int depuisDroite = -1) {
    ASSERT_NE(c, nullptr);
    const tRectangle r = c->Rect;
    Presser(depuisDroite >= 0 ? r.X + r.L - depuisDroite : r.X + r.L / 2, r.Y + r.H / 2);
  }
  // Pumps the input path until done() holds (false after 20 s): a held control's action may
  // come a pass after the press was taken.
  bool Attendre(const std::function<bool()>& done) {
    for (int i = 0; i < 800; ++i) {
      if (done()) return true;
      Pump(25);
    }
    return done();
  }
  uint32_t Pixel(int x, int y) {
    std::vector<uint32_t> p;
    XSync(DisplayX11, False);
    EXPECT_TRUE(xh::ReadRegion(Injector(), x, y, 1, 1, &p));
    return p.empty() ? 0 : p[0] & 0xFFFFFF;
  }
};

TEST_F(VoiesXvfb, SelectionFromTheMainPage) {
  PAGE_PRINCIPALE();
  AFF_VALIDITE_CHOIX();
  Pump(100);
  xvfb_.SaveScreen("grid");
  // The window's lower right corner at the anchor (the middle of the main page), white inside.
  tControle* retour = Controle(RETOUR_VALIDITE_CHOIX_MODE);
  ASSERT_NE(retour, nullptr);
  const uint32_t fond = Pixel(PositionSauveX - LongTotMax + 3, PositionSauveY - HauteurTotMax / 2);
  EXPECT_GE(fond & 0xFF, 0xFDu);
  EXPECT_GE((fond >> 8) & 0xFF, 0xFDu);
  EXPECT_GE((fond >> 16) & 0xFF, 0xFDu);
  // Untick channel 2.
  Presser(Controle(MODIF_ONOFF, 2));
  EXPECT_FALSE(TST_B_ONOFF(Config.OnOffPap, 2));
  // Board A: 5 of 6 on reads "Unselect all"; the press empties it.
  tControle* tout = Controle(MODIF_SELECT_ALL, 0);
  ASSERT_NE(tout, nullptr);
  EXPECT_STREQ(tout->Message1, "Unselect all");
  Presser(tout);
  EXPECT_EQ(Config.OnOffPap.A[0] & 0x3Fu, 0u);
  // Page 2: board A is faded and a press on its box changes nothing.
  Presser(Controle(VALID_NUM_2));
  EXPECT_EQ(Config.NumOnOff, 2);
  xvfb_.SaveScreen("page2");
  const uint32_t avant = Config.OnOffLCD[1].A[0];
  const tControle* faded = nullptr;
  // Channel 1's box (the grid comes before the logic and function boxes, tagged 1 too).
  for (int i = 0; i < TAB_CONTROLE.CompteurControle && faded == nullptr; ++i) {
    const tControle& c = TAB_CONTROLE.Controle[i];
    if (c.type == cControleCheckBox && c.ValeurMax == 1 && c.TestCheckBox != TST_SELECT_ALL) faded = &c;
  }
  ASSERT_NE(faded, nullptr);
  EXPECT_EQ(faded->Validite, 0);
  Presser(faded);
  EXPECT_EQ(Config.OnOffLCD[1].A[0], avant);
  // A press outside the window is its Return: the main page again.
  Presser(5, MaxEcranY - 5);
  EXPECT_EQ(Controle(MODIF_ONOFF), nullptr);
  EXPECT_EQ(Controle(VALID_NUM_2), nullptr);
}

TEST_F(VoiesXvfb, LogicPageCountAndLineSelection) {
  FENETRE_LOGIQUE();
  Pump(100);
  const int h = HauteurCarac;
  const int x = MaxEcranX / 4 + 18;
  auto strip = [&](int n) { return Pixel(x, MaxEcranY - (18 - n) * h + h / 2); };
  EXPECT_EQ(strip(4), 0x808080u);
  EXPECT_EQ(strip(5), 0x000000u);
  // The count's upper square: 4 -> 5, and strip 5 follows.
  tControle* compte = Controle(MOD_NOMBRE_DE_VOIE);
  ASSERT_NE(compte, nullptr);
  Presser(compte, compte->Rect.H / 2);
  EXPECT_EQ(Config.OnOffPap.Nb_Voie_logique, 5);
  xvfb_.SaveScreen("logic");
  EXPECT_EQ(strip(5), 0x808080u);
  // A press on line 5's row selects it.
  const tLigneLogique l5 = POSITION_LIGNE_LOGIQUE(RectValeurLogique, 5, 16, HauteurCarac);
  Presser(l5.Zone.X + 4, l5.Zone.Y + l5.Zone.H / 2);
  EXPECT_EQ(NumeroLogique, 5);
}

// The "Next" window in memory mode with re-arming and a total time: its rows, the mail row left
// out without a valid address (the flag kept), each time field pressed past its limit on the
// screen; in file mode the CSV box brings the time-stamp rows.
TEST_F(VoiesXvfb, FollowOnWindowRowsAndTotalTimeLimits) {
  TOADRRMAIL[0] = 0;
  File_Math = 0;
  Config.ModeAcqui = 1;
  Config.ModeFichier = 0;
  Config.SauveDisquette = 0;
  Config.SauveFichier_csv = 0;
  Config.TraceAuto = 0;
  Config.EnvoieEmaiFinRecord = 1;
  Config.DeclRearme = 1;
  Config.Valid_TempsTotalAcq = 1;
  Config.TempsTotalAcq = {};
  Config.TempsTotalAcq.Jour = 30;
  Config.TempsTotalAcq.Heure = 23;
  Config.TempsTotalAcq.Minute = 59;
  PAGE_PRINCIPALE();
  Pump(50);
  MODIF_SUITE_ACQ();
  Pump(100);
  xvfb_.SaveScreen("next-memory");
  EXPECT_NE(Controle(MOD_SAV_FICHIER_DIFFERER), nullptr);
  EXPECT_NE(Controle(MOD_TRACE_AUTO), nullptr);
  EXPECT_EQ(Controle(MOD_CSV_AUTO), nullptr);
  EXPECT_EQ(Controle(MOD_ENVOIE_EMAIL), nullptr);
  EXPECT_EQ(Config.EnvoieEmaiFinRecord, 1);
  // Each field's right square is "+", the square left of it "-" (the window is rebuilt after
  // every press, so the control is looked up again).
  struct Cas {
    void (*champ)();
    bool plus;
    char tDate::*membre;
    int attendu;
  };
  const Cas cas[] = {{MODIF_JOUR_0, true, &tDate::Jour, 31},     {MODIF_JOUR_0, true, &tDate::Jour, 31},
                     {MODIF_HEURE_0, true, &tDate::Heure, 23},   {MODIF_MINUTE_0, true, &tDate::Minute, 59},
                     {MODIF_MINUTE_0, false, &tDate::Minute, 58}};
  for (const Cas& c : cas) {
    tControle* k = Controle(c.champ);
    ASSERT_NE(k, nullptr);
    Presser(k, c.plus ? k->Rect.H / 2 : k->Rect.H + k->Rect.H / 2);
    EXPECT_TRUE(Attendre([&] { return static_cast<uint8_t>(Config.TempsTotalAcq.*c.membre) == c.attendu; }))
        << static_cast<int>(static_cast<uint8_t>(Config.TempsTotalAcq.*c.membre)) << " for " << c.attendu;
  }
  Config.TempsTotalAcq.Jour = 0;
  MODIF_SUITE_ACQ();
  Pump(50);
  tControle* jour = Controle(MODIF_JOUR_0);
  ASSERT_NE(jour, nullptr);
  Presser(jour, jour->Rect.H + jour->Rect.H / 2);
  Pump(200);
  EXPECT_EQ(static_cast<uint8_t>(Config.TempsTotalAcq.Jour), 0) << "a step below 0 wrapped";
  // Plot the memory ticked on the screen.
  Presser(Controle(MOD_TRACE_AUTO));
  EXPECT_TRUE(Attendre([] { return Config.TraceAuto == 1; }));
  xvfb_.SaveScreen("next-total-time");

  // File mode: CSV, then its time stamps.
  Config.ModeAcqui = 0;
  Config.ModeFichier = 1;
  MODIF_SUITE_ACQ();
  Pump(50);
  EXPECT_EQ(Controle(MOD_SAV_FICHIER_DIFFERER), nullptr);
  EXPECT_EQ(Controle(MOD_TRACE_AUTO), nullptr);
  EXPECT_EQ(Controle(MOD_HORODATAGE_CSV), nullptr);
  Presser(Controle(MOD_CSV_AUTO));
  EXPECT_TRUE(Attendre([] { return Config.SauveFichier_csv == 1; }));
  EXPECT_TRUE(Attendre([] { return Controle(MOD_HORODATAGE_CSV) != nullptr; }));
  xvfb_.SaveScreen("next-file");

}

// The main page's selection window with three function channels, the third one's script not
// compiling: "Confirm function" pressed on the screen builds the engines (each one released
// first), marks the third failed and draws its label in red, the others not.
TEST_F(VoiesXvfb, ConfirmFunctionMarksTheFailedScriptRedOnTheScreen) {
  std::memset(Script, 0, sizeof Script);
  std::snprintf(Script[2][0], 200, "%s", "this is not a script ;");
  Config.OnOffPap.ValiditeFonction = 0;
  for (auto& s : Config.OnOffLCD) s.ValiditeFonction = 0;
  PAGE_PRINCIPALE();
  AFF_VALIDITE_CHOIX();
  Pump(100);
  Presser(Controle(MODIF_VALID_FONCTION));
  EXPECT_EQ(Config.OnOffPap.ValiditeFonction, 1);
  for (const auto& s : Config.OnOffLCD) EXPECT_EQ(s.ValiditeFonction, 1);
  EXPECT_EQ(EtatScript[0], 1);
  EXPECT_EQ(EtatScript[2], 0);
  Pump(100);
  xvfb_.SaveScreen("failed-script");
  auto rouges = [&](const tControle* c) {
    std::vector<uint32_t> px;
    XSync(DisplayX11, False);
    if (c == nullptr || !xh::ReadRegion(Injector(), c->Rect.X, c->Rect.Y, c->Rect.L, c->Rect.H, &px)) return -1L;
    return static_cast<long>(std::count_if(px.begin(), px.end(), [](uint32_t p) {
      const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      return r > 160 && g < 90 && b < 90;
    }));
  };
  const tControle* fc = Controle(MODIF_ONOFF, 74);
  ASSERT_NE(fc, nullptr);
  EXPECT_GT(rouges(fc), 0) << "the failed script's label is not red";
  EXPECT_EQ(rouges(Controle(MODIF_ONOFF, 72)), 0);
  // The channel list's function table: the script status row (its last zone) reads in red for
  // the failed channel only.
  AFF_FONCTION_CHOIX();
  Pump(100);
  xvfb_.SaveScreen("failed-script-list");
  const tControle* nomA = Controle(APPEL_NOM, 72);
  const tControle* nomC = Controle(APPEL_NOM, 74);
  ASSERT_NE(nomA, nullptr);
  ASSERT_NE(nomC, nullptr);
  const tControle* statut = nullptr;
  for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
    const tControle& c = TAB_CONTROLE.Controle[i];
    if (c.Appuie == APPEL_VOIE && c.Rect.X <= nomA->Rect.X && nomC->Rect.X < c.Rect.X + c.Rect.L &&
        (statut == nullptr || c.Rect.Y > statut->Rect.Y))
      statut = &c;
  }
  ASSERT_NE(statut, nullptr);
  tControle celluleA = *nomA, celluleC = *nomC;
  celluleA.Rect.Y = celluleC.Rect.Y = statut->Rect.Y;
  celluleA.Rect.H = celluleC.Rect.H = statut->Rect.H;
  EXPECT_GT(rouges(&celluleC), 0) << "the failed script's status is not red";
  EXPECT_EQ(rouges(&celluleA), 0);
  AFF_VALIDITE_CHOIX();
  Pump(100);
  // Off again: the engines are released.
  Presser(Controle(MODIF_VALID_FONCTION));
  EXPECT_EQ(Config.OnOffPap.ValiditeFonction, 0);
  EXPECT_EQ(EtatScript[0], 0);
  for (int i = 0; i < 24; ++i) {
    std::lock_guard<std::mutex> l(verrou);
    quit_moteur_script(static_cast<char>(i));
  }
  std::free(erreur_compilation);
  erreur_compilation = nullptr;
  std::memset(Script, 0, sizeof Script);
}

}  // namespace
