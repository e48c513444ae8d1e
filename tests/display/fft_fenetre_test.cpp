// FFT spectrum window on headless zones: the amplitude scale, the frequency labels, the vertical
// positions, the window layout from a saved rectangle, the zoom and pan presses of the tool bar,
// the corner drags, the blend at the set opacity, and a live 25 Hz sine whose peak lands on the
// frequency axis at 25 Hz.
#include <cmath>
#include <string>

#include "acquisition/flux_rapide.h"
#include "app/boucle.h"
#include "acquisition/spectre_fft.h"
#include "display/fft_fenetre.h"
#include "display/releve_graphe.h"
#include "graphe_fixture.h"
#include "support/coherence_graphe.h"
#include "ui/touche.h"

namespace {

class FenetreFFT : public GrapheTest {
 protected:
  void SetUp() override {
    GrapheTest::SetUp();
    FenetreVisu = {0, 0, 1060, 800, 0, 0, 0};
    Config.VoieFFT = 3;
    Config.ValiditeFFT = 1;
    Config.NombreDivisionFFT = 4;
    Config.EcranLogarithmeFFT = 0;
    Config.NombreEchantillonFFT = 3;
    Config.OpaciteFFT = 255;
    Config.Valid_Epa_1000 = 0;
    ConfBase.PositionRectangleFFT = {100, 100, 600, 400};
    ContexteGraphique.ValiditeFFT = 1;
    ContexteGraphique.PageGraphique = cPG_TR;
    ZoomT_ZoomFFT = 1;
    ZoomT_MinFFT = 0;
    Cpt_Appel_Touche_FFT.store(0);
    HorlogeFFT_Rapide.store(0);
    CptAcquFFT.store(0);
  }
  void TearDown() override {
    ContexteGraphique.ValiditeFFT = 0;
    Touchescrolling = 0;
    AppelScrolling = nullptr;
    LancerFinScrolling = nullptr;
    GrapheTest::TearDown();
  }
  void Presse(int dx, int dy) {
    PositionSourisX = static_cast<int16_t>(FenetreFFTVisu.X + dx);
    PositionSourisY = static_cast<int16_t>(FenetreFFTVisu.Y + dy);
    ASSERT_TRUE(TESTER_SOURIS_FENETRE_FFT());
  }
};

TEST_F(FenetreFFT, AmplitudeScaleFromTheChannelGain) {
  struct Cas {
    float gain;
    char log;
    float coef, max;
  } cas[] = {
      {0.0f, 0, 2e-5f, 0.5f},          // 0.357 -> 3.57e-1: 5e-1
      {0.0f, 1, 2e-5f, 1.0f},
      {1e-4f, 0, 1e-4f, 2.0f},         // 1.786 -> 2
      {1e-3f, 0, 1e-3f, 20.0f},        // 17.86 -> 1.786e1 -> 2e1
      {5e-4f, 0, 5e-4f, 10.0f},        // 8.93 -> 10
      {2e-4f, 1, 2e-4f, 10.0f},        // 3.57, logarithmic: 10
      {-1.0f, 0, 2e-5f, 0.5f},         // below 1e-12: the gain-0 scale
  };
  for (const Cas& c : cas) {
    CoefGainReel[3] = c.gain;
    Config.EcranLogarithmeFFT = c.log;
    CALCUL_RANGE_MAX_FFT();
    EXPECT_FLOAT_EQ(CoefFFT, c.coef) << c.gain;
    EXPECT_NEAR(MaxRangeFFT, c.max, c.max * 1e-5) << c.gain << " log " << int(c.log);
  }
  // The memory gain while frozen.
  ContexteGraphique.FreezeEcran = 1;
  CoefGainMem[3] = 1e-4f;
  CoefGainReel[3] = 0;
  Config.EcranLogarithmeFFT = 0;
  CALCUL_RANGE_MAX_FFT();
  EXPECT_FLOAT_EQ(CoefFFT, 1e-4f);
  ContexteGraphique.FreezeEcran = 0;
}

// Every decade of the logarithmic amplitude scale reads its own value, ten times the one below
// it; the linear scale keeps the channel's format.
TEST_F(FenetreFFT, LogarithmicAmplitudeLabelsShowEachDecadesOwnValue) {
  Config.EcranLogarithmeFFT = 1;
  Config.NombreDivisionFFT = 5;
  MaxRangeFFT = 1.0f;
  AFF_BORNE_FFT();
  ASSERT_EQ(ReleveGraphe.NbEtiquettesFFT, 6);
  double avant = 0;
  for (int k = 0; k < ReleveGraphe.NbEtiquettesFFT; ++k) {
    const std::string t = ReleveGraphe.EtiquetteFFT[k];
    double v = 0;
    ASSERT_TRUE(ValeurTexte(t, &v)) << t;
    EXPECT_GT(v, 0) << "decade " << k << " reads " << t;
    if (k > 0) EXPECT_NEAR(avant / v, 10.0, 0.05) << ReleveGraphe.EtiquetteFFT[k - 1] << " then " << t;
    avant = v;
  }
}

// Every amplitude label, on either scale, lies inside the window right of the plot (the log
// scale's "100.0m" ran past the window's edge).
TEST_F(FenetreFFT, AmplitudeLabelsFitRightOfThePlot) {
  FenetreFFTVisu = {100, 100, 300, 250, 0, 0, 0};
  for (char log : {0, 1}) {
    Config.EcranLogarithmeFFT = log;
    Config.NombreDivisionFFT = 5;
    RETICULE_FFT();
    CHANGE_POLICE(cPoliceTimeBase);
    ASSERT_EQ(ReleveGraphe.NbEtiquettesFFT, 6);
    for (int k = 0; k < ReleveGraphe.NbEtiquettesFFT; ++k)
      EXPECT_LE(FenetreFFTScroll.X + FenetreFFTScroll.L + LongMessX(ReleveGraphe.EtiquetteFFT[k]),
                FenetreFFTVisu.X + FenetreFFTVisu.L)
          << (log ? "log " : "linear ") << ReleveGraphe.EtiquetteFFT[k];
    EXPECT_GT(FenetreFFTScroll.L, FenetreFFTVisu.L / 2);
  }
}

TEST_F(FenetreFFT, FrequencyLabels) {
  struct Cas {
    float hz;
    const char* texte;
  } cas[] = {{12500, " 12.5k"}, {1e6f, "1000k"},  {1.2e6f, " 1.2M"}, {0, "0"},   {-3, "0"},
             {50, " 50 "},      {2.5f, " 2.5 "}, {999.5f, " 999.5 "},  {250, " 250 "}};
  for (const Cas& c : cas) {
    char t[32];
    CALCUL_FREQUENCE_FFT(t, c.hz);
    EXPECT_STREQ(t, c.texte) << c.hz;
  }
}

TEST_F(FenetreFFT, VerticalPositionsInLinearAndLogarithmicModes) {
  CoefFFT = 1;
  MaxRangeFFT = 1;
  Config.NombreDivisionFFT = 4;
  Config.EcranLogarithmeFFT = 0;
  EXPECT_DOUBLE_EQ(POSITION_PIXEL_FFT(1.0f), 0.0);
  EXPECT_DOUBLE_EQ(POSITION_PIXEL_FFT(5.0f), 0.0);
  EXPECT_NEAR(POSITION_PIXEL_FFT(0.25f), 0.75, 1e-9);
  EXPECT_NEAR(POSITION_PIXEL_FFT(0.0f), 1.0, 1e-6);
  Config.EcranLogarithmeFFT = 1;
  // MaxRangeFFT, /10, /100, /1000, /10000 from top to bottom; below the bottom decade: bottom.
  for (int k = 0; k <= 4; ++k) EXPECT_NEAR(POSITION_PIXEL_FFT(std::pow(10.0f, -k)), k / 4.0, 1e-6) << k;
  EXPECT_DOUBLE_EQ(POSITION_PIXEL_FFT(1e-7f), 1.0);
  EXPECT_DOUBLE_EQ(POSITION_PIXEL_FFT(0.0f), 1.0);
  EXPECT_DOUBLE_EQ(POSITION_PIXEL_FFT(NAN), 1.0);
  MaxRangeFFT = 0;   // a zero gain gives a zero range: no division by zero
  EXPECT_DOUBLE_EQ(POSITION_PIXEL_FFT(3.0f), 1.0);
}

TEST_F(FenetreFFT, SavedRectangleIsBroughtIntoTheGraphArea) {
  struct Cas {
    uint16_t x, y, l, h;
    short X, Y, L, H;
  } cas[] = {
      {static_cast<uint16_t>(-5), static_cast<uint16_t>(-5), 0, 0, 0, 0, 300, 250},   // wrapped negatives
      {100, 100, 600, 400, 100, 100, 600, 400},
      {1000, 700, 600, 400, 810, 550, 250, 250},    // pushed back inside, then cut
      {700, 100, 600, 260, 700, 100, 360, 260},
  };
  for (const Cas& c : cas) {
    ConfBase.PositionRectangleFFT = {c.x, c.y, c.l, c.h};
    CALCUL_GRAPHIQUE_FFT();
    const tRectangle& w = FenetreFFTVisu;
    EXPECT_EQ(w.X, c.X) << c.x;
    EXPECT_EQ(w.Y, c.Y) << c.y;
    EXPECT_EQ(w.L, c.L) << c.x;
    EXPECT_EQ(w.H, c.H) << c.y;
  }
}

TEST_F(FenetreFFT, ToolBarPanZoomAndFullView) {
  CALCUL_GRAPHIQUE_FFT();
  // The first press only shows the tool bar.
  Presse(4 * 50 + 10, 20);
  EXPECT_EQ(Cpt_Appel_Touche_FFT.load(), 800u);
  EXPECT_FLOAT_EQ(ZoomT_ZoomFFT, 1.0f);
  const float attendu[6] = {0.5f, 0.2f, 0.1f, 0.05f, 0.02f, 0.02f};
  for (float z : attendu) {
    Presse(4 * 50 + 10, 20);   // zoom in
    EXPECT_FLOAT_EQ(ZoomT_ZoomFFT, z);
    EXPECT_GE(ZoomT_MinFFT, 0.0f);
    EXPECT_LE(ZoomT_MinFFT + ZoomT_ZoomFFT, 1.0f + 1e-6f);
  }
  EXPECT_NEAR(ZoomT_MinFFT, 0.5f - 0.01f, 1e-5);   // centred on the middle
  const float m = ZoomT_MinFFT;
  Presse(1 * 50 + 10, 20);   // pan left by a tenth of the view
  EXPECT_NEAR(ZoomT_MinFFT, m - 0.002f, 1e-6);
  Presse(2 * 50 + 10, 20);
  EXPECT_NEAR(ZoomT_MinFFT, m, 1e-6);
  Presse(5 * 50 + 10, 20);   // full view
  EXPECT_FLOAT_EQ(ZoomT_ZoomFFT, 1.0f);
  EXPECT_FLOAT_EQ(ZoomT_MinFFT, 0.0f);
  // Zoom out from 0.5 gives 1 starting at 0.
  ZoomT_ZoomFFT = 0.5f;
  ZoomT_MinFFT = 0.4f;
  Presse(3 * 50 + 10, 20);
  EXPECT_FLOAT_EQ(ZoomT_ZoomFFT, 1.0f);
  EXPECT_FLOAT_EQ(ZoomT_MinFFT, 0.0f);
  // A press on the zoom bar centres the view on it.
  ZoomT_ZoomFFT = 0.2f;
  ZoomT_MinFFT = 0.0f;
  CALCUL_GRAPHIQUE_FFT();
  Presse(2 + FenetreFFTScroll.L * 3 / 4, FenetreFFTVisu.H - 10);
  EXPECT_NEAR(ZoomT_MinFFT, 0.75f - 0.1f, 0.01f);
  // Pan left at the start stays at 0.
  ZoomT_MinFFT = 0;
  Presse(1 * 50 + 10, 20);
  EXPECT_FLOAT_EQ(ZoomT_MinFFT, 0.0f);
}

TEST_F(FenetreFFT, CornersMoveAndResizeTheSavedRectangle) {
  CALCUL_GRAPHIQUE_FFT();
  Presse(5, 5);
  EXPECT_EQ(ModifFenFFTHaut, 1);
  EXPECT_EQ(AppelScrolling, &APPEL_FENETRE_FFT_DEPLACE);
  PositionSourisX = 210;
  PositionSourisY = 120;
  APPEL_FENETRE_FFT_DEPLACE();
  EXPECT_EQ(ConfBase.PositionRectangleFFT.X, 194);
  EXPECT_EQ(ConfBase.PositionRectangleFFT.Y, 104);
  EXPECT_EQ(FenetreFFTVisu.X, 194);
  // Dragged past the left edge: stored as 0, not wrapped.
  PositionSourisX = 3;
  PositionSourisY = 2;
  APPEL_FENETRE_FFT_DEPLACE();
  EXPECT_EQ(ConfBase.PositionRectangleFFT.X, 0);
  EXPECT_EQ(ConfBase.PositionRectangleFFT.Y, 0);
  Touchescrolling = 0;
  // Bottom-right corner: resize, at least 100.
  Presse(FenetreFFTVisu.L - 5, FenetreFFTVisu.H - 5);
  EXPECT_EQ(ModifFenFFTHaut, 0);
  PositionSourisX = 700;
  PositionSourisY = 500;
  APPEL_FENETRE_FFT_DEPLACE();
  // The corner's place less the window's top left (the window keeps below the texts at the chart's top).
  EXPECT_EQ(ConfBase.PositionRectangleFFT.L, 716 - FenetreFFTVisu.X);
  EXPECT_EQ(ConfBase.PositionRectangleFFT.H, 516 - FenetreFFTVisu.Y);
  PositionSourisX = 10;
  PositionSourisY = 10;
  APPEL_FENETRE_FFT_DEPLACE();
  EXPECT_EQ(ConfBase.PositionRectangleFFT.L, 100);
  EXPECT_EQ(ConfBase.PositionRectangleFFT.H, 100);
  // Outside the window, or with the window off: not taken.
  PositionSourisX = 1000;
  PositionSourisY = 700;
  EXPECT_FALSE(TESTER_SOURIS_FENETRE_FFT());
  ContexteGraphique.ValiditeFFT = 0;
  PositionSourisX = 5;
  PositionSourisY = 5;
  EXPECT_FALSE(TESTER_SOURIS_FENETRE_FFT());
}

// A 25 Hz sine filled per sample at the 200 us base: its peak sits at 25 Hz on the frequency
// axis of that period (2500 Hz across the plot), and the blend follows the opacity.
TEST_F(FenetreFFT, LiveSinePeaksAtItsFrequencyAndTheWindowBlendsAtItsOpacity) {
  CoefGainReel[3] = 1e-4f;
  for (int n = 0; n < 8192; ++n) {
    TabLecEntree[3] = static_cast<uint16_t>(std::lround(32768 + 20000 * std::sin(2 * M_PI * 25 * n * 200e-6)));
    ACQUISITION_FFT();
  }
  RECALCULER_FFT();
  EXPECT_FLOAT_EQ(PERIODE_ECHANTILLON_FFT(), 200.0f);
  // The chart under the window: a flat colour in zone 1.
  const uint32_t fond = 0xFF204060u;
  PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(FenetreTotal, cCairo_ZONE_GRAPHIQUE, fond);
  AFFICH_FFT();
  const tRectangle p = FenetreFFTScroll;
  const uint32_t c = CCOUL(3) & 0xFFFFFF;
  int meilleure = -1, haut = 0;
  for (int x = p.X; x < p.X + p.L; ++x) {
    int n = 0;
    for (int y = p.Y; y <= p.Y + p.H; ++y) n += Pixel(cCairo_ZONE_GRAPHIQUE, x, y) == c;
    if (n > haut) {
      haut = n;
      meilleure = x;
    }
  }
  EXPECT_GT(haut, p.H / 3);
  EXPECT_NEAR(meilleure, p.X + p.L * 25.0 / 2500.0, 3);

  // Opacity 128: chart and window mixed at a background point of the window.
  const int px = p.X + p.L - 3, py = p.Y + 3;
  const uint32_t fft = Pixel(cCairo_ZONE_FFT, px, py);
  PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(FenetreTotal, cCairo_ZONE_GRAPHIQUE, fond);
  Config.OpaciteFFT = 128;
  AFFICH_FFT();
  const uint32_t mix = Pixel(cCairo_ZONE_GRAPHIQUE, px, py);
  const double a = 128.0 / 255.0;
  for (int s : {0, 8, 16}) {
    const double attendu = a * ((fft >> s) & 0xFF) + (1 - a) * ((fond >> s) & 0xFF);
    EXPECT_NEAR(static_cast<double>((mix >> s) & 0xFF), attendu, 2.0) << s;
  }
  // Power analysis: the window is not laid on the screen.
  PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(FenetreTotal, cCairo_ZONE_GRAPHIQUE, fond);
  Config.Valid_Epa_1000 = 1;
  AFFICH_FFT();
  EXPECT_EQ(Pixel(cCairo_ZONE_GRAPHIQUE, px, py), fond & 0xFFFFFF);
  Config.Valid_Epa_1000 = 0;
}

}  // namespace
