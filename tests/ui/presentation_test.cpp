// Presentation of a rectangle of the composed image: overlays, and the pieces put around a
// saved help box.
#include <gtest/gtest.h>

#include <vector>

#include "display/graphe_page.h"
#include "ecran_fixture.h"

namespace {

// The base menu bar, the last overlay, is kept off the screen (full-screen graph) so that only
// the presentation's own puts are seen.
class Presentation : public EcranTest {
 protected:
  void SetUp() override {
    EcranTest::SetUp();
    GraphiqueComplet = 1;
  }
  void TearDown() override {
    GraphiqueComplet = 0;
    EcranTest::TearDown();
  }
};

// Pixels covered by the recorded puts, as a screen-sized mask; fails on a pixel put twice.
std::vector<char> Couverture() {
  std::vector<char> m(static_cast<size_t>(MaxEcranX) * MaxEcranY, 0);
  for (const tPutEnregistre& p : PutsEnregistres()) {
    EXPECT_EQ(p.Zone, cCairo_ZONE_GRAPHIQUE);
    EXPECT_EQ(p.SrcX, p.DstX);
    EXPECT_EQ(p.SrcY, p.DstY);
    for (int y = p.DstY; y < p.DstY + p.H; y++)
      for (int x = p.DstX; x < p.DstX + p.L; x++) {
        char& c = m[static_cast<size_t>(y) * MaxEcranX + x];
        EXPECT_EQ(c, 0) << "pixel put twice at " << x << "," << y;
        c = 1;
      }
  }
  return m;
}

TEST_F(Presentation, PiecesCoverTheRectangleLessTheSavedBox) {
  struct Cas {
    const char* nom;
    tRectangle rect, aide;
    char interne;
  } cas[] = {
      {"box inside", {100, 100, 400, 300, 0, 0, 0}, {200, 150, 100, 80, 0, 0, 0}, 1},
      {"box over the left edge", {100, 100, 400, 300, 0, 0, 0}, {50, 150, 100, 80, 0, 0, 0}, 1},
      {"box over the right edge", {100, 100, 400, 300, 0, 0, 0}, {450, 150, 100, 80, 0, 0, 0}, 1},
      {"box over the top edge", {100, 100, 400, 300, 0, 0, 0}, {200, 60, 100, 80, 0, 0, 0}, 1},
      {"box over the bottom edge", {100, 100, 400, 300, 0, 0, 0}, {200, 350, 100, 80, 0, 0, 0}, 1},
      {"box covering a corner", {100, 100, 400, 300, 0, 0, 0}, {450, 350, 100, 80, 0, 0, 0}, 1},
      {"box right of the rectangle", {100, 100, 400, 300, 0, 0, 0}, {600, 150, 100, 80, 0, 0, 0}, 1},
      {"box left of the rectangle", {300, 100, 400, 300, 0, 0, 0}, {50, 150, 100, 80, 0, 0, 0}, 1},
      {"box above the rectangle", {100, 300, 400, 300, 0, 0, 0}, {200, 100, 100, 80, 0, 0, 0}, 1},
      {"box larger than the rectangle", {200, 200, 100, 100, 0, 0, 0}, {150, 150, 300, 300, 0, 0, 0}, 1},
      {"nothing saved", {100, 100, 400, 300, 0, 0, 0}, {200, 150, 100, 80, 0, 0, 0}, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    PutsEnregistres().clear();
    RectAide = c.aide;
    FenetreInterne = c.interne;
    AFFICH_IMAGE_ZONE(&c.rect);
    const std::vector<char> m = Couverture();
    for (int y = 0; y < MaxEcranY; y++)
      for (int x = 0; x < MaxEcranX; x++) {
        const bool dansRect = x >= c.rect.X && x < c.rect.X + c.rect.L && y >= c.rect.Y &&
                              y < c.rect.Y + c.rect.H;
        const bool dansAide = c.interne && x >= c.aide.X && x < c.aide.X + c.aide.L &&
                              y >= c.aide.Y && y < c.aide.Y + c.aide.H;
        const bool attendu = dansRect && !dansAide;
        if (m[static_cast<size_t>(y) * MaxEcranX + x] != attendu) {
          ADD_FAILURE() << "pixel " << x << "," << y << (attendu ? " not put" : " put");
          return;
        }
      }
  }
}

TEST_F(Presentation, ZeroHeightPutsNothingAndRunsNoOverlay) {
  AFFICH_IMAGE_ZONE(100, 100, 300, 0);
  EXPECT_TRUE(PutsEnregistres().empty());
  for (const char* o : {"AFFICHAGE_LIGNE_POINTILLEE", "ECR_TEXTE_INTERNE_RETICULE", "ECR_ZONE_MATH",
                        "ECR_ZONE_CURSEUR", "AFFICH_FFT", "AFFICHE_MENU_BASE"})
    EXPECT_EQ(CallCount(o), 0) << o;
}

TEST_F(Presentation, OverlaysFollowTheDisplayModeAndPowerPage) {
  // A zone on the column top redraws the base bar over it.
  AFFICH_IMAGE_ZONE(cDebToucheMenu, 0, 10, 10);
  for (const char* o : {"AFFICHAGE_LIGNE_POINTILLEE", "ECR_TEXTE_INTERNE_RETICULE", "ECR_ZONE_MATH",
                        "ECR_ZONE_CURSEUR", "AFFICH_FFT", "AFFICHE_MENU_BASE"})
    EXPECT_EQ(CallCount(o), 1) << o;

  // A zone clear of the bar and of the column top leaves the bar alone.
  ClearCalls();
  AFFICH_IMAGE_ZONE(100, 300, 400, 200);
  EXPECT_EQ(CallCount("AFFICH_FFT"), 1);
  EXPECT_EQ(CallCount("AFFICHE_MENU_BASE"), 0);
  AFFICH_IMAGE_ZONE(cDebToucheMenu - 5, HautTouche - 1, 10, 10);
  EXPECT_EQ(CallCount("AFFICHE_MENU_BASE"), 1);

  ClearCalls();
  Config.ModeVisuLCD = cVisuXY;
  ContexteGraphique.PageGraphique = 1;
  Config.Valid_Epa_1000 = 1;
  AFFICH_IMAGE_ZONE(cDebToucheMenu, 0, 10, 10);
  EXPECT_EQ(CallCount("ECR_TEXTE_INTERNE_RETICULE"), 0);
  EXPECT_EQ(CallCount("ECR_ZONE_MATH"), 0);
  EXPECT_EQ(CallCount("ECR_ZONE_CURSEUR"), 0);
  EXPECT_EQ(CallCount("AFFICH_FFT"), 1);
  EXPECT_EQ(CallCount("AFFICHE_MENU_BASE"), 1);
}

TEST_F(Presentation, OpenFormIsBlendedOntoTheComposedImage) {
  const tRectangle forme = {100, 100, 50, 50, 0, 0, 0};
  PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(forme, cCairo_ZONE_FORME, 0x0000FF);
  PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(FenetreTotal, cCairo_ZONE_GRAPHIQUE, 0xFF0000);
  FenetreGlobal = forme;
  ValiditeFenetreGlobal = 1;
  TransparenceFormeInterne = 1.0f;
  AFFICH_IMAGE_ZONE(&FenetreTotal);
  EXPECT_EQ(PixelFenetre(120, 120), 0xFF0000FFu);
  EXPECT_EQ(PixelFenetre(160, 120), 0xFFFF0000u);
}

TEST_F(Presentation, PutsOutsideTheScreenAreClipped) {
  PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(FenetreTotal, cCairo_ZONE_GRAPHIQUE, 0x00FF00);
  AFFICH_IMAGE_ZONE(1200, 750, 200, 200);
  ASSERT_EQ(PutsEnregistres().size(), 1u);
  const tPutEnregistre p = PutsEnregistres()[0];
  EXPECT_EQ(p.L, 80);
  EXPECT_EQ(p.H, 50);
  EXPECT_EQ(PixelFenetre(1279, 799), 0xFF00FF00u);
}

}  // namespace
