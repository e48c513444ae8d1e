// XY plot of the memory drawn into the page bitmap: the geometry of both plot sizes, the row and
// dot of a point, inversion, dots against joined points, and the X scale along the plot.
#include <gtest/gtest.h>

#include <cstring>

#include "core/onoff.h"
#include "core/varconf.h"
#include "display/bornes_papier.h"
#include "display/scroll.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/tracer_memoire.h"
#include "paper/tracer_xy.h"
#include "tete_fixture.h"
#include "ui/contexte_graphique.h"

namespace {

class XYTrace : public TeteTest {
 protected:
  void SetUp() override {
    TeteTest::SetUp();
    ContexteGraphique.PageGraphique = cPG_Sortie;
    Config.EntreeX = 0;
    Config.InversionGraphiqueX = Config.InversionGraphiqueY = 0;
    Config.XYDotVecteur = 0;
    Config.TypeXY = 0;
    VIDE_ONOFF(&Config.OnOffPap);
    AJOUT_ONOFF(&Config.OnOffPap, 0);
    AJOUT_ONOFF(&Config.OnOffPap, 1);
    ContexteGraphique.PageGraphique = cPG_TR;   // the drawn set is the paper set
    DemandeTracerMem = 0;
    DemandeCalculMem = 1;
  }
  void TearDown() override {
    TypeTracerEnCours = 1;
    TeteTest::TearDown();
  }
  static bool Pixel(int row, int dot) { return ((TabBorneBMP[row][dot / 32] >> (dot % 32)) & 1u) != 0; }
  static int Points(int row) {
    int n = 0;
    for (int d = 0; d < NB_POINTS_TETE; ++d) n += Pixel(row, d);
    return n;
  }
  // X a ramp over `n` rows, Y (channel 1) from f.
  template <class F>
  static void Tracer(int n, F y) {
    for (int i = 0; i < n; ++i) {
      TabEntGraphe[0] = static_cast<uint16_t>(static_cast<int64_t>(i) * 65535 / (n - 1));
      TabEntGraphe[1] = y(i);
      TRACE_XY();
    }
  }
};

TEST_F(XYTrace, GeometryOfBothPlotSizes) {
  struct Cas { char type; int hauteur, largeur, min; };
  for (const Cas& c : {Cas{0, 1600, 1600, 50}, Cas{1, 2000, 2000, 0}}) {
    Config.TypeXY = c.type;
    CAL_HAUT_XY();
    EXPECT_EQ(HauteurXY, c.hauteur);
    EXPECT_EQ(LargeurXY, c.largeur);
    EXPECT_EQ(PosXYMin, c.min);
    EXPECT_EQ(PosXYMax, 250);
    EXPECT_EQ(DebutCalXY, 0);
  }
}

TEST_F(XYTrace, ConstantYDrawsOneHorizontalLineAndXFullScaleEndsTheRows) {
  CAL_HAUT_XY();
  INIT_TAB_BORNE();
  Tracer(4000, [](int) { return static_cast<uint16_t>(52000); });
  const int y = 400 + 52000 * 1600 / 65536;
  ASSERT_EQ(y, 1669);
  for (int row : {16, 500, 1615}) {
    EXPECT_TRUE(Pixel(row, y)) << row;
    EXPECT_EQ(Points(row), 1) << "dots only: one dot per drawn row";
  }
  EXPECT_EQ(Points(1616), 0) << "X full scale lands on the last row of the plot";
  EXPECT_EQ(Points(15), 0);
}

TEST_F(XYTrace, InvertedXPutsCodeZeroAtTheFarEnd) {
  CAL_HAUT_XY();
  INIT_TAB_BORNE();
  Config.InversionGraphiqueX = 1;
  TabEntGraphe[0] = 0;
  TabEntGraphe[1] = 0;
  TRACE_XY();
  EXPECT_TRUE(Pixel(16 + 1599, 400));
  EXPECT_EQ(Points(16), 0);
  Config.InversionGraphiqueY = 1;
  TRACE_XY();
  EXPECT_TRUE(Pixel(16 + 1599, 400 + 1599)) << "Y full scale stays inside the plot";
}

TEST_F(XYTrace, JoinedPointsFillTheGapsThatDotsLeave) {
  CAL_HAUT_XY();
  // A fast signal: Y jumps between the bottom and the top on successive rows.
  auto rapide = [](int i) { return static_cast<uint16_t>(i % 2 == 0 ? 0 : 65535); };
  INIT_TAB_BORNE();
  Tracer(1600, rapide);
  for (int row : {100, 101, 900}) EXPECT_EQ(Points(row), 1) << row;
  INIT_TAB_BORNE();
  Config.XYDotVecteur = 1;
  DebutCalXY = 0;
  Tracer(1600, rapide);
  EXPECT_GT(Points(900), 1000) << "a joined point runs across the plot";
}

TEST_F(XYTrace, FinishedPageCountsTheDotLinesAndTheHeadStopsThere) {
  ContexteGraphique.PageGraphique = cPG_Sortie;
  INIT_XY_MEMOIRE();
  EXPECT_EQ(TypeTracerEnCours.load(), 2);
  EXPECT_EQ(PtrEcrPointsMem.load(), 2 * 1600);
  CALCUL_FIN_XY();
  EXPECT_EQ(DemandeCalculMem, 3);
  const int lignes = PtrEcrPointsMem.load();
  EXPECT_GE(lignes, 2 * 1600 + 48);
  // Millimetre marks at the start of the plot: dots y, y + 1, y + 4, y + 5 of each millimetre.
  for (int d : {400, 401, 404, 405, 408}) EXPECT_TRUE(Pixel(16, d)) << d;
  EXPECT_FALSE(Pixel(16, 402));
  // The head reads one count per dot line and ends the trace at the page's end.
  DemandeTracerMem = 2;
  VitMoteur = c10mmSec_mot;
  INIT_MOTEUR();
  Ticks(10 * (lignes + 5));
  EXPECT_EQ(PtrLecPointsMem.load(), lignes) << "the count does not wrap at 4000";
  EXPECT_EQ(DemandeTracerMem.load(), 3);
  EXPECT_EQ(AvanceMoteur.load(), 0);
  DemandeTracerMem = 0;
}

}  // namespace
