// XY plot on headless zones: point scaling and inversion, dot and line modes, the pen, the live
// rows queued by the 5 ms tick and plotted by the main thread, the crosses, the area of a closed
// curve (valid cases, empty and degenerate areas), and the replay of a finished acquisition in
// slices of 10000 rows.
#include <cmath>

#include "display/xy.h"
#include "filemanager/gestionnaire.h"
#include "ui/primitives.h"
#include "memoire_vue_fixture.h"

namespace {

constexpr tRectangle kZone = {100, 100, 500, 500, 0, 0, 0};

class XYTest : public MemoireVueTest {
 protected:
  void SetUp() override {
    MemoireVueTest::SetUp();
    ContexteGraphique.TypeGraphe = cGrapheNormal;
    ContexteGraphique.PageGraphique = cPG_TR;
    Config.ModeVisuLCD = cVisuXY;
    FenetreScroll = kZone;
    FenetreVisu = {0, 0, 1060, 800, 0, 0, 0};
    OnCalculGraphe = 0;
    PenUpDown = 0;
    AncPosXY_X = 65535;
    Config.InversionGraphiqueX = Config.InversionGraphiqueY = 0;
    OnOffGraOk = {};
    Config.OnOffPap = {};
    Config.NumOnOff = 0;
    RESET_VECTEUR_ECRAN();
  }
  void TearDown() override {
    ArretEcranXY = 0;
    MemoireVueTest::TearDown();
  }
  // X channel x, Y channels ys, identity scaling, all displayed and recorded.
  void Voies(int x, std::initializer_list<int> ys) {
    Config.EntreeX = static_cast<char>(x);
    for (int ch : ys) {
      AJOUT_ONOFF(&OnOffGraOk, ch);
      AJOUT_ONOFF(&Config.OnOffPap, ch);
      EchelleIdentite(ch);
    }
    AJOUT_ONOFF(&OnOffGraOk, x);
    AJOUT_ONOFF(&Config.OnOffPap, x);
    EchelleIdentite(x);
    CALCUL_ONOFF_XY();
  }
  void Point(int x, int y, uint16_t cx, uint16_t cy) {
    TabEntGraphe[x] = cx;
    TabEntGraphe[y] = cy;
    AFFICH_GRAPH_XY_DIRECT();
  }
  // Pixels of colour c in zone 2 inside the chart area.
  static int Compte(uint32_t c) {
    int n = 0;
    for (int y = kZone.Y; y <= kZone.Y + kZone.H; ++y)
      for (int x = kZone.X; x <= kZone.X + kZone.L; ++x) n += Pixel(cCairo_ZONE_VECTEUR, x, y) == (c & 0xFFFFFF);
    return n;
  }
};

TEST_F(XYTest, PointsScaleToTheAreaWithTheirInversions) {
  Voies(0, {1});
  Config.XYDotVecteur = 0;
  const uint32_t c = CCOUL(1) & 0xFFFFFF;
  Point(0, 1, 0, 65535);   // top row (larger values higher)
  EXPECT_EQ(Pixel(cCairo_ZONE_VECTEUR, kZone.X, kZone.Y), c);
  Point(0, 1, 32768, 0);   // row Y + H
  EXPECT_EQ(Pixel(cCairo_ZONE_VECTEUR, kZone.X + 250, kZone.Y + kZone.H), c);
  EXPECT_EQ(AncPosXY_X, kZone.X + 250);
  EXPECT_EQ(AncPosXY_Y[1], kZone.Y + kZone.H);
  Config.InversionGraphiqueX = Config.InversionGraphiqueY = 1;
  Point(0, 1, 16384, 16384);   // X: 65536 - code; Y: not inverted any more
  EXPECT_EQ(Pixel(cCairo_ZONE_VECTEUR, kZone.X + 375, kZone.Y + 125), c);
  EXPECT_EQ(Compte(c), 3);
  EXPECT_GE(CallCount("TRACE_XY"), 3);
  // Nothing while the page is being rebuilt.
  OnCalculGraphe = 1;
  Point(0, 1, 100, 100);
  EXPECT_EQ(Compte(c), 3);
  OnCalculGraphe = 0;
}

TEST_F(XYTest, LineModeJoinsPointsOnlyFromAPreviousPointAndThePenUpDrawsNothing) {
  Voies(0, {1});
  Config.XYDotVecteur = 1;
  const uint32_t c = CCOUL(1) & 0xFFFFFF;
  Point(0, 1, 0, 0);   // first point: no line from column 65535
  EXPECT_EQ(Compte(c), 0);
  Point(0, 1, 65535, 65535);   // the diagonal
  const int n = Compte(c);
  EXPECT_GE(n, 500);
  for (int k : {50, 250, 450}) {
    bool trouve = false;
    for (int d = -1; d <= 1; ++d) trouve |= Pixel(cCairo_ZONE_VECTEUR, kZone.X + k, kZone.Y + kZone.H - k + d) == c;
    EXPECT_TRUE(trouve) << k;
  }
  // Dot mode marks the point only.
  Config.XYDotVecteur = 0;
  Point(0, 1, 32768, 0);
  EXPECT_EQ(Compte(c), n + 1);
  // Pen up on a live graph: the point moves, nothing is drawn.
  PenUpDown = 1;
  Config.XYDotVecteur = 1;
  Point(0, 1, 0, 32768);
  EXPECT_EQ(Compte(c), n + 1);
  EXPECT_EQ(AncPosXY_X, kZone.X);
  EXPECT_EQ(AncPosXY_Y[1], kZone.Y + 250);
  PenUpDown = 0;
}

// X = channel 15 in rising steps, Y = channel 16 with the same codes: rows queued by the tick,
// plotted on the periodic pass along the diagonal, the cross on the last point.
TEST_F(XYTest, LiveRowsQueuedByTheTickArePlottedByThePeriodicPass) {
  Voies(15, {16});
  Config.XYDotVecteur = 1;
  ContexteIHM.TypeIHM = cIHMGraphique;
  const uint32_t c = CCOUL(16) & 0xFFFFFF;
  for (int k = 0; k <= 64; ++k) {
    TabLecEntree[15] = TabLecEntree[16] = static_cast<uint16_t>(std::min(65535, k * 1024));
    CALCUL_XY_TEMPS_REEL();
    EXPECT_EQ(Aff_Cyclique.load(), 0);
    if (k == 20) {
      EXPECT_EQ(Compte(c), 0);   // nothing drawn by the tick itself
    }
  }
  AFFICH_GRAPH_XY();
  int hors = 0, sur = 0;
  for (int y = kZone.Y; y <= kZone.Y + kZone.H; ++y)
    for (int x = kZone.X; x <= kZone.X + kZone.L; ++x) {
      if (Pixel(cCairo_ZONE_VECTEUR, x, y) != c) continue;
      ++sur;
      const int d = (x - kZone.X) - (kZone.Y + kZone.H - y);
      hors += std::abs(d) > 3;
    }
  EXPECT_GT(sur, 400);
  EXPECT_EQ(hors, 0);
  for (int k : {100, 250, 400}) {
    bool trouve = false;
    for (int d = -2; d <= 2; ++d) trouve |= Pixel(cCairo_ZONE_VECTEUR, kZone.X + k, kZone.Y + kZone.H - k + d) == c;
    EXPECT_TRUE(trouve) << k;
  }
  // The cross on the last point, in the X channel's colour, arms of 6 pixels (pulled inside).
  const uint32_t cx = CCOUL(15) & 0xFFFFFF;
  const int x0 = AncPosXY_X, y0 = AncPosXY_Y[16];
  EXPECT_EQ(x0, kZone.X + 511 * kZone.L / 512);
  EXPECT_EQ(Pixel(cCairo_ZONE_GRAPHIQUE, x0 - 5, kZone.Y + 2), cx);
  EXPECT_NE(Pixel(cCairo_ZONE_GRAPHIQUE, x0 - 9, kZone.Y + 2), cx);
  // Not on a live graph in another mode, nor on a memory graph.
  Config.ModeVisuLCD = cVisuFt;
  CALCUL_XY_TEMPS_REEL();
  Config.ModeVisuLCD = cVisuXY;
  ContexteGraphique.TypeGraphe = cGrapheMem;
  CALCUL_XY_TEMPS_REEL();
  ContexteGraphique.TypeGraphe = cGrapheNormal;
  ArretEcranXY = 1;
  const long avant = CallCount("TRACE_XY");
  AFFICH_GRAPH_XY();
  EXPECT_EQ(CallCount("TRACE_XY"), avant);
  ArretEcranXY = 0;
  (void)y0;
}

TEST_F(XYTest, AFullQueueDropsTheNewestRowsAndCountsThem) {
  Voies(15, {16});
  ContexteIHM.TypeIHM = cIHMGraphique;
  const long avant = PointsXYPerdus.load();
  for (int k = 0; k < cFileXY + 10; ++k) CALCUL_XY_TEMPS_REEL();
  EXPECT_EQ(PointsXYPerdus.load() - avant, 11);
  AFFICH_GRAPH_XY();
  CALCUL_XY_TEMPS_REEL();
  EXPECT_EQ(PointsXYPerdus.load() - avant, 11);
  AFFICH_GRAPH_XY();
}

TEST_F(XYTest, AreaOfAClosedSquareAndTheCasesWithoutArea) {
  Voies(0, {1});
  Config.XYDotVecteur = 1;
  Config.AfficheAireXY = 1;
  ContexteGraphique.PageGraphique = cPG_Sortie;
  EXPECT_TRUE(VALID_AFF_AIRE());
  // No pixel of the colour: 0.
  CALCUL_AIRE(0);
  EXPECT_EQ(AireCalculer, 0.0f);
  // A square of 200 pixels.
  const uint32_t c = CCOUL(1);
  const int x0 = kZone.X + 100, y0 = kZone.Y + 100, s = 200;
  Ligne_CAIRO(x0, y0, x0 + s, y0, c, cCairo_ZONE_VECTEUR);
  Ligne_CAIRO(x0 + s, y0, x0 + s, y0 + s, c, cCairo_ZONE_VECTEUR);
  Ligne_CAIRO(x0 + s, y0 + s, x0, y0 + s, c, cCairo_ZONE_VECTEUR);
  Ligne_CAIRO(x0, y0 + s, x0, y0, c, cCairo_ZONE_VECTEUR);
  CALCUL_AIRE(0);
  const double attendu = s * s * 100.0 / (kZone.L * kZone.H);
  EXPECT_NEAR(AireCalculer, attendu, attendu * 0.02);
  EXPECT_EQ(VoieAireTrouver, 1);
  // The inside is painted in the curve's colour.
  EXPECT_EQ(Pixel(cCairo_ZONE_VECTEUR, x0 + s / 2, y0 + s / 2), c & 0xFFFFFF);
  // A flat chart area: 0, no division by zero.
  FenetreScroll.H = 0;
  CALCUL_AIRE(0);
  EXPECT_EQ(AireCalculer, 0.0f);
  FenetreScroll = kZone;
  // Dot mode, two Y channels, another page: not computed.
  Config.XYDotVecteur = 0;
  EXPECT_FALSE(VALID_AFF_AIRE());
  Config.XYDotVecteur = 1;
  ContexteGraphique.PageGraphique = cPG_TR;
  EXPECT_FALSE(VALID_AFF_AIRE());
  ContexteGraphique.PageGraphique = cPG_Sortie;
  Voies(0, {1, 2});
  EXPECT_FALSE(VALID_AFF_AIRE());
}

// A finished acquisition tracing a square replayed on the output page: slices of 10000 rows, the
// area at the end, progress 101.
TEST_F(XYTest, ReplayOfASquareInSlicesEndsWithItsArea) {
  const int lignes = 25000;
  Banque(2 * lignes, 2, 1, 0);
  Voies(0, {1});
  Config.XYDotVecteur = 1;
  Config.AfficheAireXY = 1;
  ContexteGraphique.TypeGraphe = cGrapheMem;
  ContexteGraphique.PageGraphique = cPG_Sortie;
  ConfBase.AcquisTrans = cAcquisTransArret;
  // Square from code 16384 to 49152 on both axes, one side per quarter of the rows.
  for (int r = 0; r < lignes; ++r) {
    const int q = r * 4 / lignes;
    const int t = 16384 + static_cast<int>((r % (lignes / 4)) * 32768LL / (lignes / 4));
    const int xs[4] = {t, 49152, 65536 - t, 16384};
    const int ys[4] = {16384, t, 49152, 65536 - t};
    Mot(r, 0) = static_cast<uint16_t>(xs[q]);
    Mot(r, 1) = static_cast<uint16_t>(ys[q]);
  }
  DemandeAffAuxilMem = 1;
  int passes = 0;
  while (DemandeAffAuxilMem != 0 && passes < 10) {
    AFFICH_GRAPH_XY();
    ++passes;
  }
  EXPECT_EQ(passes, 3);
  EXPECT_EQ(TauxL, 101.0);
  const double cote = 250.0;   // half the area's side
  const double attendu = cote * cote * 100.0 / (kZone.L * kZone.H);
  EXPECT_NEAR(AireCalculer, attendu, attendu * 0.02);
}

}  // namespace
