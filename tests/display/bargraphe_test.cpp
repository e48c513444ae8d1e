// Bargraph panel on headless zones: the panel and group layout for the board sets (with and
// without the selector strip, the all-on mode, two columns), the min/max fill of a bar, and the
// presses on a check box, a bar, the logic strip and the selector.
#include <algorithm>
#include <cstdlib>

#include "buses/services.h"
#include "app/boucle.h"
#include "display/bargraphe.h"
#include "display/ligne_status.h"
#include "ui/zones.h"
#include "display/valeurs_voie.h"
#include "graphe_fixture.h"
#include "settings/services.h"
#include "ui/sound.h"

namespace {

// Colours drawn through cairo may differ from the word by one step of rounding.
bool Proche(uint32_t a, uint32_t b) {
  for (int s = 0; s < 24; s += 8)
    if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > 2) return false;
  return true;
}

class BargrapheTest : public GrapheTest {
 protected:
  void SetUp() override {
    GrapheTest::SetUp();
    ContexteIHM.TypeIHM = cIHMMode;
    ModeBarGraphe = 0;
    CANLIN = 0;
    ConfBase.ModeExpert = 0;
    ConfBase.InversionBarGraphe = 0;
    PositionSourisX = PositionSourisY = -1;
    std::fill(TabMinimumEcran, TabMinimumEcran + 72, static_cast<uint16_t>(65535));
    std::fill(TabMaximumEcran, TabMaximumEcran + 72, static_cast<uint16_t>(0));
  }
  void TearDown() override {
    ModeBarGraphe = 0;
    CANLIN = 0;
    GrapheTest::TearDown();
  }
  static void Allumer(std::initializer_list<int> voies) {
    Config.OnOffPap = {};
    for (int ch : voies) AJOUT_ONOFF(&Config.OnOffPap, ch);
  }
  static void Appui(const tRectangle& r) {
    PositionSourisX = static_cast<int16_t>(r.X + r.L / 2);
    PositionSourisY = static_cast<int16_t>(r.Y + r.H / 2);
    TESTER_TOUCHE_BARGRAPHE();
  }
};

TEST_F(BargrapheTest, PanelTakesTheWholeHeightBelowFourGroupsAndLeavesTheStripAbove) {
  const int largeur = MaxEcranX / 4 - 4;
  SetBoards({cCarteRapide, cCarteLente});
  AFF_BARGRAPH();
  EXPECT_EQ(RectBarGraphe.X, 0);
  EXPECT_EQ(RectBarGraphe.Y, 0);
  EXPECT_EQ(RectBarGraphe.L, largeur);
  EXPECT_EQ(RectBarGraphe.H, MaxEcranY);
  // Both groups stacked, the 12-channel one twice as high, then the logic strip to the bottom.
  EXPECT_GT(RectGroupeBarGraphe[0].H, 0);
  EXPECT_NEAR(RectGroupeBarGraphe[1].H, 2 * RectGroupeBarGraphe[0].H, 2);
  EXPECT_EQ(RectGroupeBarGraphe[1].Y, RectGroupeBarGraphe[0].Y + RectGroupeBarGraphe[0].H + 3);
  EXPECT_EQ(RectVoieLog.Y + RectVoieLog.H, MaxEcranY);
  EXPECT_GE(RectVoieLog.Y, RectGroupeBarGraphe[1].Y + RectGroupeBarGraphe[1].H);

  SetBoards({cCarteRapide, cCarteRapide, cCarteLente, cCarteRapide});
  AFF_BARGRAPH();
  EXPECT_EQ(RectBarGraphe.Y, HautTouche);
  EXPECT_EQ(RectBarGraphe.H, MaxEcranY - HautTouche);
  // Only the selected group is drawn, from the panel's top.
  EXPECT_EQ(RectGroupeBarGraphe[0].Y, HautTouche);
  EXPECT_EQ(RectGroupeBarGraphe[2].H, 0);

  // A status line over the panel's columns (the main page's) keeps its band: the panel starts
  // below it; one right of the panel (the ordinary pages') leaves it the whole height.
  const tRectangle status = RectStatus;
  const short fin = FinStatusY;
  SetBoards({cCarteRapide, cCarteLente});
  RectStatus = {0, 0, 780, 70, 0, 0, 0};
  FinStatusY = 70;
  AFF_BARGRAPH();
  EXPECT_EQ(RectBarGraphe.Y, 70);
  EXPECT_EQ(RectBarGraphe.H, MaxEcranY - 70);
  EXPECT_EQ(RectVoieLog.Y + RectVoieLog.H, MaxEcranY);
  RectStatus = {static_cast<short>(largeur), 0, 460, 70, 0, 0, 0};
  AFF_BARGRAPH();
  EXPECT_EQ(RectBarGraphe.Y, 0);
  EXPECT_EQ(RectBarGraphe.H, MaxEcranY);
  RectStatus = status;
  FinStatusY = fin;
}

TEST_F(BargrapheTest, GroupWeightsAndCounts) {
  SetBoards({cCarteRapide, cCarteLente, 0, cCarteRapide});
  const struct {
    int groupe, voies, poids;
  } cas[] = {{0, 6, 1}, {1, 12, 2}, {2, 0, 0}, {3, 6, 1}, {6, 0, 0}};
  for (const auto& c : cas) {
    EXPECT_EQ(NOMBRE_VOIE_GROUPE(static_cast<uint8_t>(c.groupe)), c.voies) << c.groupe;
    EXPECT_EQ(POIDS_GROUPE(static_cast<uint8_t>(c.groupe)), c.poids) << c.groupe;
  }
  EXPECT_EQ(NOMBRE_CARTE(), 3);
  Allumer({0, 1, 2, 6, 7, 18});
  EXPECT_EQ(NOMBRE_VOIE_ON(), 6);
  EXPECT_EQ(VOIES_ON_CARTE[0], 3);
  EXPECT_EQ(VOIES_ON_CARTE[1], 2);
  EXPECT_EQ(VOIES_ON_CARTE[3], 1);
  EXPECT_EQ(NOMBRE_VOIES_IMPAIRES(VOIES_ON_CARTE), 2);
}

TEST_F(BargrapheTest, AllOnModeGivesEmptyBoardsNoRoom) {
  SetBoards({cCarteRapide, cCarteRapide, cCarteLente, cCarteRapide});
  ModeBarGraphe = 8;
  Allumer({0, 1, 12, 13, 14, 15});   // boards A and C only
  AFF_BARGRAPH();
  EXPECT_GT(RectGroupeBarGraphe[0].H, 0);
  EXPECT_EQ(RectGroupeBarGraphe[1].H, 0);
  EXPECT_EQ(RectGroupeBarGraphe[3].H, 0);
  EXPECT_EQ(RectGroupeBarGraphe[2].Y, RectGroupeBarGraphe[0].Y + RectGroupeBarGraphe[0].H + 3);
  EXPECT_NEAR(RectGroupeBarGraphe[2].H, 2 * RectGroupeBarGraphe[0].H, 2);
  // Only channels that are on get a bar; the check boxes share one size.
  EXPECT_EQ(RectBarreVoie[2].L, 0);
  EXPECT_GT(RectBarreVoie[12].L, 0);
  EXPECT_EQ(RectCaseVoie[0].L, RectCaseVoie[12].L);
  // Nothing on: only the logic strip.
  Allumer({});
  AFF_BARGRAPH();
  for (const tRectangle& r : RectGroupeBarGraphe) EXPECT_EQ(r.H, 0);
  EXPECT_GT(RectVoieLog.H, 0);
}

TEST_F(BargrapheTest, ManyChannelsGoIntoTwoColumnsWithASmallerFont) {
  SetBoards({cCarteRapide});
  AFF_BARGRAPH();
  EXPECT_EQ(OnA2Colonne, 0);
  SetBoards({cCarteLente, cCarteLente, cCarteLente, cCarteLente, cCarteLente, cCarteLente});
  ModeBarGraphe = 8;
  Config.OnOffPap = {};
  for (int ch = 0; ch < 72; ++ch) AJOUT_ONOFF(&Config.OnOffPap, ch);
  AFF_BARGRAPH();
  EXPECT_EQ(OnA2Colonne, 1);
  EXPECT_LT(PoliceBarGraphe, 25);
  // The second half of a group is drawn in the right column.
  EXPECT_GT(RectBarreVoie[11].X, RectBarreVoie[0].X + RectBarreVoie[0].L);
  EXPECT_EQ(RectBarreVoie[11].Y, RectBarreVoie[5].Y);
  for (int ch = 0; ch < 72; ++ch) {
    ASSERT_GT(RectBarreVoie[ch].L, 0) << ch;
    EXPECT_LE(RectBarreVoie[ch].Y + RectBarreVoie[ch].H, RectVoieLog.Y) << ch;
  }
}

TEST_F(BargrapheTest, FillSpansMinimumToMaximumAndAStillChannelIsOnePixel) {
  SetBoards({cCarteRapide, cCarteLente});
  for (int ch = 0; ch < 18; ++ch) EchelleIdentite(ch);
  Allumer({0, 14});
  Config.CouleurVoie[0] = 0x00C02020;
  Config.CouleurVoie[14] = 0x0020A020;
  TabLecEntree[14] = 56596;
  TabLecEntree[0] = 16384;
  CAL_MINMAX_VOIE();
  TabLecEntree[0] = 49151;
  CAL_MINMAX_VOIE();
  AFF_BARGRAPH();
  const uint32_t c14 = VRAI_COULEUR(14) & 0xFFFFFF;
  const tRectangle b = RectBarreVoie[14];
  ASSERT_GT(b.L, 20);
  const int y = b.Y + b.H / 2;
  const int x = b.X + b.L * 8939 / 65535;
  int trouve = -1;
  for (int dx = -1; dx <= 1 && trouve < 0; ++dx)
    if (Proche(Pixel(cCairo_ZONE_GRAPHIQUE, x + dx, y), c14)) trouve = x + dx;
  ASSERT_GE(trouve, 0) << "no fill near " << x << " bar " << b.X << "," << b.Y << "," << b.L << "," << b.H;
  EXPECT_FALSE(Proche(Pixel(cCairo_ZONE_GRAPHIQUE, trouve - 2, y), c14));
  EXPECT_FALSE(Proche(Pixel(cCairo_ZONE_GRAPHIQUE, trouve + 2, y), c14));
  // Channel 0 moved over the middle half: its fill covers a quarter to three quarters.
  const uint32_t c0 = VRAI_COULEUR(0) & 0xFFFFFF;
  const tRectangle b0 = RectBarreVoie[0];
  const int y0 = b0.Y + b0.H / 2;
  EXPECT_TRUE(Proche(Pixel(cCairo_ZONE_GRAPHIQUE, b0.X + b0.L / 2, y0), c0));
  EXPECT_TRUE(Proche(Pixel(cCairo_ZONE_GRAPHIQUE, b0.X + b0.L * 3 / 10, y0), c0));
  EXPECT_FALSE(Proche(Pixel(cCairo_ZONE_GRAPHIQUE, b0.X + b0.L / 8, y0), c0));
  EXPECT_FALSE(Proche(Pixel(cCairo_ZONE_GRAPHIQUE, b0.X + b0.L * 7 / 8, y0), c0));
  // Each drawn bar starts a new period from the current codes.
  EXPECT_EQ(TabMinimumEcran[0], 49151);
  EXPECT_EQ(TabMaximumEcran[0], 49151);
}

TEST_F(BargrapheTest, CheckBoxSwitchesTheChannelAndOpensItsWindow) {
  SetBoards({cCarteRapide, cCarteLente});
  Allumer({0});
  AFF_BARGRAPH();
  ClearCalls();
  Appui(RectCaseVoie[3]);
  EXPECT_TRUE(TST_B_ONOFF(Config.OnOffPap, 3));
  EXPECT_EQ(Entree_Courante, 3);
  EXPECT_EQ(CallCount("FENETRE_ENTREE"), 1);
  EXPECT_EQ(TypeSon.load(), 9);
  AFF_BARGRAPH();
  Appui(RectCaseVoie[3]);
  EXPECT_FALSE(TST_B_ONOFF(Config.OnOffPap, 3));
  // The bar itself only opens the window; so does the box in expert mode.
  ClearCalls();
  AFF_BARGRAPH();
  Appui(RectBarreVoie[5]);
  EXPECT_FALSE(TST_B_ONOFF(Config.OnOffPap, 5));
  EXPECT_EQ(Entree_Courante, 5);
  EXPECT_EQ(CallCount("FENETRE_ENTREE"), 1);
  // On the trigger page the trigger window is redrawn instead.
  ClearCalls();
  AFF_BARGRAPH();
  ContexteIHM.TypeIHM = cIHMDeclench;
  Appui(RectBarreVoie[1]);
  EXPECT_EQ(CallCount("MOD_DECLENCHEMENT"), 1);
  EXPECT_EQ(CallCount("FENETRE_ENTREE"), 0);
}

TEST_F(BargrapheTest, LogicStripOpensTheLogicWindowExceptInBusMode) {
  SetBoards({cCarteRapide});
  AFF_BARGRAPH();
  ClearCalls();
  Appui(RectVoieLog);
  EXPECT_EQ(CallCount("FENETRE_LOGIQUE"), 1);
  AFF_BARGRAPH();
  ClearCalls();
  CANLIN = 1;
  Appui(RectVoieLog);
  EXPECT_EQ(CallCount("FENETRE_LOGIQUE"), 0);
  EXPECT_EQ(CallCount("FENETRE_ENTREE"), 0);
  // Outside the panel and inside an open form, nothing.
  CANLIN = 0;
  PositionSourisX = static_cast<int16_t>(MaxEcranX / 2);
  PositionSourisY = 400;
  TESTER_TOUCHE_BARGRAPHE();
  ValiditeFenetreGlobal = 1;
  FenetreGlobal = RectVoieLog;
  Appui(RectVoieLog);
  ValiditeFenetreGlobal = 0;
  EXPECT_EQ(CallCount("FENETRE_LOGIQUE"), 0);
}

TEST_F(BargrapheTest, SelectorButtonChoosesTheGroupShown) {
  SetBoards({cCarteRapide, cCarteRapide, cCarteLente, cCarteRapide});
  AFF_BARGRAPH();
  EXPECT_GT(RectGroupeBarGraphe[0].H, 0);
  // The buttons lie in the strip: A, B, C, D then the all-on row; press C.
  PositionSourisY = 3 + 2;
  const int c = HauteurPolice(cPoliceNormale);
  const int l = (RectBarGraphe.L - 2 * c / 3 - 3 - 3 * 4) / 4;
  PositionSourisX = static_cast<int16_t>(6 + 2 * (l + 3) + l / 2);
  TESTER_TOUCHE_BARGRAPHE();
  EXPECT_EQ(ModeBarGraphe, 2);
  EXPECT_GT(RectGroupeBarGraphe[2].H, 0);
  EXPECT_EQ(RectGroupeBarGraphe[0].H, 0);
}

}  // namespace
