// Colour picker without a display: the window's place, the field and strip pixels, the colour
// read from a touch (limited to 255), the presets (the sixteenth black), and "Retour" storing
// the colour, running the caller's end procedure once and putting the screen area back.
#include <gtest/gtest.h>

#include "app/threads.h"
#include "dispatch_fixture.h"
#include "ui/menu_couleur.h"
#include "ui/selecteur_couleur.h"

namespace {

int NbFin = 0;
void Fin() { ++NbFin; }

class SelecteurCouleurTest : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    NbFin = 0;
    Mot = 0x33405060;
    SavCoulIHM = &Mot;
    ProcFINIHM = Fin;
  }
  void TearDown() override {
    SavCoulIHM = nullptr;
    ProcFINIHM = nullptr;
    DispatchTest::TearDown();
  }
  // A press through the key dispatch.
  static void Appui(int x, int y) {
    Pointeur(x, y);
    SOURIS_GD(0);
  }
  uint32_t Mot = 0;
};

TEST_F(SelecteurCouleurTest, WindowFieldAndStrip) {
  CALCUL_COULEUR_IHM();
  EXPECT_EQ(RectFenetreCouleur.X, MaxEcranX / 2 - 300);
  EXPECT_EQ(RectFenetreCouleur.Y, MaxEcranY / 2 - 250);
  EXPECT_EQ(RectFenetreCouleur.L, 600);
  EXPECT_EQ(RectFenetreCouleur.H, 500);
  EXPECT_EQ(CouleurIHMCourante, 0x33405060u);
  const tGeometrieCouleur g = GEOMETRIE_COULEUR();
  const int h = HauteurCarac;
  EXPECT_EQ(g.Champ.X, RectFenetreCouleur.X + h);
  EXPECT_EQ(g.Champ.Y, RectFenetreCouleur.Y + 3 * h);
  EXPECT_EQ(g.Bande.X, g.Champ.X + 300 + 2 * h);
  // Field pixel (i, j): red of the working colour, green i x 256 / 300, blue j x 256 / 300;
  // strip row j: pure red j x 256 / 300. Points clear of the markers.
  for (auto [i, j] : {std::pair<int, int>{0, 299}, {299, 0}, {150, 200}, {10, 20}}) {
    const uint32_t attendu = 0xFF000000u | 0x40u << 16 | static_cast<uint32_t>(i * 256 / 300) << 8 |
                             static_cast<uint32_t>(j * 256 / 300);
    EXPECT_EQ(Pixel(cCairo_ZONE_FORME, g.Champ.X + i, g.Champ.Y + j), attendu) << i << "," << j;
    EXPECT_EQ(PixelFenetre(g.Champ.X + i, g.Champ.Y + j) & 0xFFFFFF, attendu & 0xFFFFFF);
  }
  for (int j : {0, 100, 299})
    EXPECT_EQ(Pixel(cCairo_ZONE_FORME, g.Bande.X + 2, g.Bande.Y + j) & 0xFFFFFF,
              static_cast<uint32_t>(j * 256 / 300) << 16);
  EXPECT_EQ(ContexteIHM.ValiditeControleFenetre, cFenetreBloque);
}

TEST_F(SelecteurCouleurTest, TouchesSetTheWorkingColour) {
  CALCUL_COULEUR_IHM();
  const tGeometrieCouleur g = GEOMETRIE_COULEUR();
  // The field's bottom-right pixel and beyond give 255, never 256; the top byte is kept.
  for (int d : {299, 300, 340}) {
    Pointeur(g.Champ.X + d, g.Champ.Y + d);
    MODIF_COULEUR();
    EXPECT_EQ(CouleurIHMCourante, 0x3340FFFFu) << d;
  }
  Pointeur(g.Champ.X + 75, g.Champ.Y + 150);
  MODIF_COULEUR();
  EXPECT_EQ(CouleurIHMCourante, 0x33404080u);
  EXPECT_EQ(ContexteIHM.Auto_Repeat, 1);
  Pointeur(g.Bande.X, g.Bande.Y + 299);
  MODIF_COULEUR_ROUGE();
  EXPECT_EQ(CouleurIHMCourante, 0x33FF4080u);
  Pointeur(g.Bande.X, g.Bande.Y - 10);
  MODIF_COULEUR_ROUGE();
  EXPECT_EQ(CouleurIHMCourante, 0x33004080u);

  // Presets through the dispatch: their index is the control's tag; the sixteenth is black.
  for (int k : {4, 15, 9}) {
    Appui(g.Presets[k].X + 3, g.Presets[k].Y + 3);
    EXPECT_EQ(CouleurIHMCourante, k == 15 ? 0u : InitColor[k]) << k;
  }
  EXPECT_NE(InitColor[15], 0u);
  // The swatch shows the working colour (a preset's top byte is 0: opaque).
  EXPECT_TRUE(Proche(Pixel(cCairo_ZONE_FORME, g.Temoin.X + g.Temoin.L / 2, g.Temoin.Y + g.Temoin.H / 2),
                     InitColor[9]));
  EXPECT_EQ(NbFin, 0);
}

TEST_F(SelecteurCouleurTest, RetourStoresRunsTheEndOnceAndRestoresTheScreen) {
  const tRectangle tout = {0, 0, MaxEcranX, MaxEcranY, 0, 0, 0};
  PEINDRE_ZONE_ECRAN(tout, cCairo_ZONE_GRAPHIQUE, 0xFF2060A0);
  AFF_ZONE_LCD(tout);
  const int cx = MaxEcranX / 2, cy = MaxEcranY / 2;
  ASSERT_EQ(PixelFenetre(cx, cy) & 0xFFFFFF, 0x2060A0u);
  CALCUL_COULEUR_IHM();
  EXPECT_NE(PixelFenetre(cx, cy) & 0xFFFFFF, 0x2060A0u);
  const tGeometrieCouleur g = GEOMETRIE_COULEUR();
  Appui(g.Presets[1].X + 3, g.Presets[1].Y + 3);
  EXPECT_EQ(Mot, 0x33405060u);   // nothing stored before "Retour"
  Appui(g.Retour.X + 5, g.Retour.Y + 5);
  EXPECT_EQ(Mot, InitColor[1]);
  EXPECT_EQ(NbFin, 1);
  EXPECT_EQ(ContexteIHM.ValiditeControleFenetre, cControleInactive);
  for (auto [x, y] : {std::pair<int, int>{cx, cy}, {g.Champ.X + 10, g.Champ.Y + 10},
                      {RectFenetreCouleur.X + 590, RectFenetreCouleur.Y + 490}})
    EXPECT_EQ(PixelFenetre(x, y) & 0xFFFFFF, 0x2060A0u) << x << "," << y;
}

}  // namespace
