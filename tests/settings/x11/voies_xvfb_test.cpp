// Channel selection window and logic channels page on a private Xvfb, driven through the main
// loop's input path by XTest presses at the controls' own rectangles: the main page's opener,
// a box unticked, a board's "Unselect all", the page 2 tab with a faded box that a press leaves
// alone, a press outside closing the window; on the logic page the count stepped up with the
// marker strips following it, and a press on line 5's row selecting it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../ui/x11/xvfb_dispatch_fixture.h"
#include "acquisition/board_tables.h"
#include "acquisition/loop_hooks.h"
#include "core/onoff.h"
#include "core/type.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "paper/vecteurs.h"
#include "settings/page_logique.h"
#include "settings/selection_voies.h"
#include "settings/services.h"
#include "support/boards.h"
#include "support/xdisplay.h"
#include "ui/controles.h"
#include "ui/contexte_ihm.h"
#include "ui/loop_hooks.h"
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

}  // namespace
