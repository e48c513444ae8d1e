// Text page and numeric panels on headless zones: the grid layout for the cell counts (columns,
// centring, thresholds of the fonts and gaps), the settings pop-up that holds the refresh, the
// presses on a cell, the panel above the chart and the names written inside the chart.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/boucle.h"
#include "display/bargraphe.h"
#include "display/ligne_status.h"
#include "display/page_texte.h"
#include "display/panneau_numerique.h"
#include "display/valeurs_voie.h"
#include "graphe_fixture.h"
#include "power/epa_ecrans.h"
#include "settings/services.h"

namespace {

// Colours drawn through cairo may differ from the word by one step of rounding.
bool Proche(uint32_t a, uint32_t b) {
  for (int s = 0; s < 24; s += 8)
    if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > 2) return false;
  return true;
}

class PageTexteTest : public GrapheTest {
 protected:
  void SetUp() override {
    GrapheTest::SetUp();
    PositionSourisX = PositionSourisY = -1;
    std::fill(TabMinimumEcran, TabMinimumEcran + 72, static_cast<uint16_t>(65535));
    std::fill(TabMaximumEcran, TabMaximumEcran + 72, static_cast<uint16_t>(0));
    Config.NumOnOffTEXTE = 0;
    Config.OnOffPap.VarVoieSup = 0;
  }
  static void Allumer(int n) {
    Config.OnOffPap = {};
    for (int ch = 0; ch < n; ++ch) AJOUT_ONOFF(&Config.OnOffPap, ch);
  }
};

TEST_F(PageTexteTest, GridColumnsFontsAndGapsByCellCount) {
  INIT_RECTANGLE_STATUS(1);
  const int basStatus = RectStatus.Y + RectStatus.H;
  const struct {
    int cellules, colonnes, parColonne, police, interY;
  } cas[] = {
      {1, 1, 1, cPoliceBarreGraphe, 10},  {7, 1, 7, cPoliceBarreGraphe, 10},
      {8, 2, 4, cPoliceBarreGraphe, 10},  {14, 2, 7, cPoliceBarreGraphe, 10},
      {15, 3, 5, cPoliceBarreGraphe, 10}, {28, 3, 10, 30, 10},
      {30, 3, 10, 30, 5},                 {34, 3, 12, 28, 5},
      {50, 3, 17, 15, 0},                 {71, 3, 24, 15, 0},
      {72, 4, 18, 15, 0},                 {73, 4, 19, 15, 0},
  };
  for (const auto& c : cas) {
    DISPOSITION_PAGE_TEXTE(c.cellules);
    EXPECT_EQ(NombreDeColonneTXT, c.colonnes) << c.cellules;
    EXPECT_EQ(NombreEntPremiereColonne, c.parColonne) << c.cellules;
    EXPECT_EQ(PoliceTXT, c.police) << c.cellules;
    EXPECT_EQ(InterLigneY, c.interY) << c.cellules;
    EXPECT_LE(DemarrageTexteGraphiqueY + NombreEntPremiereColonne * HauteurTexteGraphique, MaxEcranY) << c.cellules;
    EXPECT_LE(DemarrageTexteGraphiqueX + NombreDeColonneTXT * LargeurTexteGraphique, MaxEcranX) << c.cellules;
    if (c.cellules < 15) {
      EXPECT_EQ(HauteurTexteGraphique, (MaxEcranY - basStatus) / 8) << c.cellules;
    }
  }
  // Seven cells: one column centred both ways; eight: a centred pair of columns of four.
  DISPOSITION_PAGE_TEXTE(7);
  EXPECT_EQ(DemarrageTexteGraphiqueX, (MaxEcranX - MaxEcranX / 3) / 2);
  EXPECT_EQ(DemarrageTexteGraphiqueY, HautTouche + HauteurTexteGraphique / 2);
  DISPOSITION_PAGE_TEXTE(8);
  EXPECT_EQ(DemarrageTexteGraphiqueX, (MaxEcranX - 2 * (MaxEcranX / 3)) / 2);
  EXPECT_EQ(DemarrageTexteGraphiqueY, HautTouche + 2 * HauteurTexteGraphique);
  DISPOSITION_PAGE_TEXTE(72);
  EXPECT_EQ(LargeurTexteGraphique, MaxEcranX / 4);
  EXPECT_EQ(HauteurTexteGraphique, (MaxEcranY - HautTouche) / 18);
}

TEST_F(PageTexteTest, PageListsTheChannelsOnPlusTheLogicCell) {
  Allumer(7);
  AFF_GRA_TEXTE();
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHM_DMM);
  EXPECT_EQ(ContexteIHM.Contexte_Touche, cTch_Graph_Texte);
  EXPECT_EQ(Config.ModeVisuLCD, cVisuTexte);
  EXPECT_EQ(NombreTotal, 7);
  EXPECT_EQ(NombreDeColonneTXT, 1);
  Config.OnOffPap.VarVoieSup = 1;
  AFF_GRA_TEXTE();
  EXPECT_EQ(NombreTotal, 8);
  EXPECT_EQ(NombreDeColonneTXT, 2);
  // A screen page set lists only its channels that are also recorded.
  Config.NumOnOffTEXTE = 2;
  Config.OnOffLCD[1] = {};
  for (int ch : {1, 2, 40}) AJOUT_ONOFF(&Config.OnOffLCD[1], ch);
  AFF_GRA_TEXTE();
  EXPECT_EQ(NombreTotal, 3);
}

TEST_F(PageTexteTest, MiniBarShowsTheRangeAndAStillChannelAsTwoPixels) {
  for (int ch = 0; ch < 2; ++ch) EchelleIdentite(ch);
  Allumer(2);
  Config.CouleurVoie[0] = 0x00C02020;
  Config.CouleurVoie[1] = 0x002020C0;
  AFF_GRA_TEXTE();
  TabLecEntree[0] = 0;
  CAL_MINMAX_VOIE();
  TabLecEntree[0] = 65535;
  CAL_MINMAX_VOIE();
  TabLecEntree[1] = 32768;
  std::fill(TabMinimumEcran + 1, TabMinimumEcran + 2, static_cast<uint16_t>(32768));
  std::fill(TabMaximumEcran + 1, TabMaximumEcran + 2, static_cast<uint16_t>(32768));
  AFF_VALEUR_VOIE_TOT();
  const int x0 = DemarrageTexteGraphiqueX + 12;
  const int y0 = DemarrageTexteGraphiqueY;
  const int b = HauteurTexteGraphique - 2 - InterLigneY;
  const uint32_t c0 = VRAI_COULEUR(0) & 0xFFFFFF, c1 = VRAI_COULEUR(1) & 0xFFFFFF;
  // Channel 0 swept the whole span: its bar is filled from top to bottom.
  EXPECT_TRUE(Proche(Pixel(cCairo_ZONE_GRAPHIQUE, x0, y0 + 3), c0));
  EXPECT_TRUE(Proche(Pixel(cCairo_ZONE_GRAPHIQUE, x0, y0 + b - 2), c0));
  // Channel 1 did not move: a mark of two pixels at mid-height.
  const int y1 = y0 + HauteurTexteGraphique;
  int n = 0;
  for (int y = y1; y < y1 + b; ++y) n += Proche(Pixel(cCairo_ZONE_GRAPHIQUE, x0, y), c1) ? 1 : 0;
  EXPECT_EQ(n, 2);
}

TEST_F(PageTexteTest, PressOnACellOpensItsChannelAndElsewhereTheSettingsThatHoldTheRefresh) {
  Allumer(3);
  AFF_GRA_TEXTE();
  ClearCalls();
  PositionSourisX = static_cast<int16_t>(DemarrageTexteGraphiqueX + LargeurTexteGraphique / 2);
  PositionSourisY = static_cast<int16_t>(DemarrageTexteGraphiqueY + HauteurTexteGraphique * 3 / 2);
  APPEL_VOIE_TEXTE();
  EXPECT_EQ(Entree_Courante, 1);
  EXPECT_EQ(CallCount("FENETRE_ENTREE"), 1);

  AFF_GRA_TEXTE();
  PositionSourisX = 5;
  PositionSourisY = static_cast<int16_t>(MaxEcranY - 5);
  APPEL_VOIE_TEXTE();
  EXPECT_EQ(Blocage_Fenetre_Cyclique, 1);
  const int c = HauteurPolice(cPoliceNormale);
  EXPECT_EQ(RectModifTexte.L, 25 * c);
  EXPECT_EQ(RectModifTexte.H, 20 * c);
  EXPECT_EQ(RectModifTexte.X, (MaxEcranX - 25 * c) / 2);
  EXPECT_EQ(RectModifTexte.Y, (MaxEcranY - 20 * c) / 2);
  // The refresh leaves the page alone while the pop-up is open.
  const uint32_t avant = Pixel(cCairo_ZONE_GRAPHIQUE, DemarrageTexteGraphiqueX + 40, DemarrageTexteGraphiqueY + 5);
  PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(FenetreTotal, cCairo_ZONE_GRAPHIQUE, 0x123456);
  AFF_VALEUR_VOIE_TOT();
  EXPECT_EQ(Pixel(cCairo_ZONE_GRAPHIQUE, DemarrageTexteGraphiqueX + 40, DemarrageTexteGraphiqueY + 5), 0x123456u);
  // A press outside closes it and the page is back.
  PositionSourisX = 3;
  PositionSourisY = 3;
  ASSERT_TRUE(TESTER_SOUS_FENETRE());
  EXPECT_EQ(Blocage_Fenetre_Cyclique, 0);
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHM_DMM);
  EXPECT_EQ(Pixel(cCairo_ZONE_GRAPHIQUE, DemarrageTexteGraphiqueX + 40, DemarrageTexteGraphiqueY + 5), avant);
}

TEST_F(PageTexteTest, SettingsPageChoiceAndFilterAreStored) {
  Allumer(3);
  AFF_GRA_TEXTE();
  APPEL_MODIF_VOIE_TEXTE();
  const int c = HauteurPolice(cPoliceNormale);
  // Radio button of page 3 (fourth, 2 character heights apart from 4 below the check box).
  PositionSourisX = static_cast<int16_t>(RectModifTexte.X + c + 5);
  PositionSourisY = static_cast<int16_t>(RectModifTexte.Y + c + 4 * c + 2 * c * 3 + 3);
  ASSERT_TRUE(TESTER_SOUS_FENETRE());
  EXPECT_EQ(Config.NumOnOffTEXTE, 3);
  EXPECT_EQ(Blocage_Fenetre_Cyclique, 0);
  APPEL_MODIF_VOIE_TEXTE();
  const char filtre = Config.FiltrageDMM;
  PositionSourisY = static_cast<int16_t>(RectModifTexte.Y + c + 3);
  ASSERT_TRUE(TESTER_SOUS_FENETRE());
  EXPECT_NE(Config.FiltrageDMM, filtre);
  EXPECT_EQ(Blocage_Fenetre_Cyclique, 1);
}

TEST_F(PageTexteTest, NumericPanelColumnsAndHeight) {
  Valid_Aff_Numerique = 1;
  const int c = HauteurPolice(ConfBase.PoliceNomReticule);
  const struct {
    int voies, colonnes, lignes;
  } cas[] = {{1, 2, 1}, {3, 2, 2}, {5, 3, 2}, {6, 4, 2}, {12, 4, 4}};
  for (const auto& k : cas) {
    Allumer(k.voies);
    const int h = CAL_AFF_NUMERIQUE();
    EXPECT_EQ(NbColonneDMM, k.colonnes) << k.voies;
    EXPECT_NEAR(h, (k.lignes + 0.5) * c, 0.51) << k.voies;
  }
  Valid_Aff_Numerique = 2;
  EXPECT_EQ(CAL_AFF_NUMERIQUE(), 0);
  Valid_Aff_Numerique = 0;
}

TEST_F(PageTexteTest, NamesInsideTheChartFollowTheBands) {
  FenetreScroll = {0, 200, 900, 400, 0, 0, 0};
  Valid_NomDansReticule = 1;
  Valid_Aff_Numerique = 0;
  ConfBase.TransparenceNumerique = 0;
  OnOffGraOk = {};
  for (int ch : {0, 1, 2}) AJOUT_ONOFF(&OnOffGraOk, ch);
  EcranLCD[0] = 0;
  EcranLCD[1] = 0;
  EcranLCD[2] = 1;
  TabEcranLCD[0] = 0;
  TabEcranLCD[1] = 200;
  AFF_DMM_GRAPHIQUE(0);
  EXPECT_EQ(PositionEcriture[0], 2);
  EXPECT_EQ(PositionEcriture[1], 1);
  EXPECT_EQ(Rect_DMM_RETICULE.L, FenetreScroll.L);
  // Each text has its background box: the band of its line is written from chart X + 5, the
  // line after the last one is not.
  CHANGE_POLICE(ConfBase.PoliceNomReticule);
  const int h = HauteurCarac;
  const auto ecrit = [&](int y0) {
    int n = 0;
    for (int y = y0 + 1; y < y0 + h - 1; ++y)
      for (int x = FenetreScroll.X + 5; x < FenetreScroll.X + 60; ++x)
        n += (ImageCairo[cCairo_ZONE_TEXTE][static_cast<long>(y) * (Stride / 4) + x] >> 24) != 0 ? 1 : 0;
    return n;
  };
  FLUSH_ZONE(cCairo_ZONE_TEXTE);
  EXPECT_GT(ecrit(200), 0);
  EXPECT_GT(ecrit(200 + h), 0);
  EXPECT_EQ(ecrit(200 + 2 * h), 0);
  EXPECT_GT(ecrit(400), 0);
  EXPECT_EQ(ecrit(400 + h), 0);
  // Paced: only every fourth call acts.
  RalentirDMM = 0;
  PositionEcriture[0] = 9;
  for (int i = 0; i < 3; ++i) AFF_DMM_GRAPHIQUE(1);
  EXPECT_EQ(PositionEcriture[0], 9);
  AFF_DMM_GRAPHIQUE(1);
  EXPECT_EQ(PositionEcriture[0], 2);
  Valid_NomDansReticule = 0;
}

// The names are blended over the chart only where they were written: the chart comes out as a
// blend of the whole text zone would make it, also after a name moved to another band (its old
// place is cleared, not left behind).
TEST_F(PageTexteTest, NamesBlendOverTheChartAsAWholeBlendWouldAfterTheyMove) {
  FenetreScroll = {0, 200, 900, 400, 0, 0, 0};
  Valid_NomDansReticule = 1;
  Valid_Aff_Numerique = 0;
  OnOffGraOk = {};
  for (int ch : {0, 1, 2}) AJOUT_ONOFF(&OnOffGraOk, ch);
  EcranLCD[0] = EcranLCD[1] = 0;
  EcranLCD[2] = 1;
  TabEcranLCD[0] = 0;
  TabEcranLCD[1] = 200;
  const long mots = Stride / 4;
  const auto chart = [&] {
    FLUSH_ZONE(cCairo_ZONE_GRAPHIQUE);
    std::vector<uint32_t> v;
    for (int y = FenetreScroll.Y; y < FenetreScroll.Y + FenetreScroll.H; ++y)
      v.insert(v.end(), ImageCairo[cCairo_ZONE_GRAPHIQUE] + y * mots + FenetreScroll.X,
               ImageCairo[cCairo_ZONE_GRAPHIQUE] + y * mots + FenetreScroll.X + FenetreScroll.L);
    return v;
  };
  for (const char transparent : {0, 1}) {
    ConfBase.TransparenceNumerique = transparent;
    for (const int bande : {1, 0}) {
      EcranLCD[2] = static_cast<char>(bande);
      AFF_DMM_GRAPHIQUE(0);
      PEINDRE_ZONE_ECRAN(FenetreScroll, cCairo_ZONE_GRAPHIQUE, 0x00336699u);
      ECR_TEXTE_INTERNE_RETICULE();
      const std::vector<uint32_t> partiel = chart();
      PEINDRE_ZONE_ECRAN(FenetreScroll, cCairo_ZONE_GRAPHIQUE, 0x00336699u);
      COPY_ZONE_CAIRO(FenetreScroll, cCairo_ZONE_TEXTE, cCairo_ZONE_GRAPHIQUE);
      const std::vector<uint32_t> entier = chart();
      EXPECT_TRUE(partiel == entier) << "transparent " << int(transparent) << ", band " << bande;
      EXPECT_NE(std::count(partiel.begin(), partiel.end(), 0x00336699u), static_cast<long>(partiel.size()));
      // Band 1 holds a name only while channel 2 is there.
      FLUSH_ZONE(cCairo_ZONE_TEXTE);
      int encre = 0;
      for (int y = 400; y < 400 + HauteurCarac; ++y)
        for (int x = 0; x < FenetreScroll.L; ++x) encre += ImageCairo[cCairo_ZONE_TEXTE][y * mots + x] != 0;
      EXPECT_EQ(encre > 0, bande == 1) << "transparent " << int(transparent);
    }
  }
  Valid_NomDansReticule = 0;
}

}  // namespace
