// Copies between zones and raw fills: normalisation, clipping and transparency.
#include <gtest/gtest.h>

#include "ecran_fixture.h"
#include "ui/primitives.h"

namespace {

using Copies = EcranTest;

TEST_F(Copies, CopyZoneGraphiqueNormalisesAndWritesBackTheRectangle) {
  struct Cas {
    const char* nom;
    tRectangle entree, attendu;
  } cas[] = {
      {"negative width is the full width", {0, 10, -1, 20, 0, 0, 0}, {0, 10, 1280, 20, 0, 0, 0}},
      {"negative height is the full height", {10, 0, 20, -5, 0, 0, 0}, {10, 0, 20, 800, 0, 0, 0}},
      {"X beyond the screen becomes 0", {1300, 10, 30, 20, 0, 0, 0}, {0, 10, 30, 20, 0, 0, 0}},
      {"negative Y becomes 0", {10, -4, 30, 20, 0, 0, 0}, {10, 0, 30, 20, 0, 0, 0}},
      {"overrun is cut", {1200, 700, 200, 300, 0, 0, 0}, {1200, 700, 80, 100, 0, 0, 0}},
      {"inside is kept", {5, 6, 7, 8, 0, 0, 0}, {5, 6, 7, 8, 0, 0, 0}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    PEINDRE_ZONE_ECRAN(FenetreTotal, cCairo_ZONE_VECTEUR, 0xFF123456);
    PEINDRE_ZONE_ECRAN(FenetreTotal, cCairo_ZONE_GRAPHIQUE, 0);
    tRectangle r = c.entree;
    COPY_ZONE_GRAPHIQUE(r, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
    EXPECT_EQ(r.X, c.attendu.X);
    EXPECT_EQ(r.Y, c.attendu.Y);
    EXPECT_EQ(r.L, c.attendu.L);
    EXPECT_EQ(r.H, c.attendu.H);
    // Copied inside, untouched just outside.
    EXPECT_EQ(Pixel(1, r.X, r.Y), 0xFF123456u);
    EXPECT_EQ(Pixel(1, r.X + r.L - 1, r.Y + r.H - 1), 0xFF123456u);
    if (r.X + r.L < MaxEcranX) {
      EXPECT_EQ(Pixel(1, r.X + r.L, r.Y), 0u);
    }
    if (r.Y + r.H < MaxEcranY) {
      EXPECT_EQ(Pixel(1, r.X, r.Y + r.H), 0u);
    }
  }
}

TEST_F(Copies, TestKeywordMakesCopiesChangeNothing) {
  PEINDRE_ZONE_ECRAN(FenetreTotal, cCairo_ZONE_VECTEUR, 0xFF00FF00);
  PEINDRE_ZONE_ECRAN(FenetreTotal, cCairo_ZONE_FORME, 0xFF0000FF);
  Test_Preemptr = 1;
  tRectangle r = {0, 0, 100, 100, 0, 0, 0};
  COPY_ZONE_GRAPHIQUE(r, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
  COPY_ZONE_GRAPHIQUE(r, cCairo_ZONE_VECTEUR, cCairo_0);
  COPY_ZONE_CAIRO(r, cCairo_ZONE_FORME, cCairo_ZONE_GRAPHIQUE);
  COPY_ZONE_PAR_PIXEL(r, cCairo_ZONE_FORME, cCairo_ZONE_GRAPHIQUE);
  EXPECT_EQ(Pixel(1, 50, 50), 0u);
  EXPECT_TRUE(PutsEnregistres().empty());
  EXPECT_EQ(PixelFenetre(50, 50), 0u);
}

TEST_F(Copies, RawFillsStayInsideTheScreen) {
  struct Cas {
    const char* nom;
    tRectangle r;
    int x0, y0, x1, y1;  // expected filled area, inclusive
  } cas[] = {
      {"negative origin", {-50, -30, 100, 80, 0, 0, 0}, 0, 0, 49, 49},
      {"past the right edge", {1250, 10, 100, 5, 0, 0, 0}, 1250, 10, 1279, 14},
      {"past the bottom", {10, 790, 20, 100, 0, 0, 0}, 10, 790, 29, 799},
      {"whole screen and more", {-10, -10, 2000, 2000, 0, 0, 0}, 0, 0, 1279, 799},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    PEINDRE_ZONE_ECRAN(FenetreTotal, cCairo_ZONE_FORME, 0);
    PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(c.r, cCairo_ZONE_FORME, 0x00ABCDEF);
    long n = 0;
    const uint32_t* b = Tampon(cCairo_ZONE_FORME);
    for (int y = 0; y < MaxEcranY; y++)
      for (int x = 0; x < MaxEcranX; x++) {
        const bool attendu = x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1;
        const uint32_t p = b[y * 1280 + x];
        if (p != (attendu ? 0xFFABCDEFu : 0u)) n++;
      }
    EXPECT_EQ(n, 0);
  }
  // The row after a row that was filled past its right edge is not touched (no wrap).
  PEINDRE_ZONE_ECRAN(FenetreTotal, cCairo_ZONE_FORME, 0);
  PEINDRE_ZONE_ECRAN(tRectangle{1270, 5, 50, 1, 0, 0, 0}, cCairo_ZONE_FORME, 0xFF111111);
  EXPECT_EQ(Pixel(cCairo_ZONE_FORME, 0, 6), 0u);
  EXPECT_EQ(Pixel(cCairo_ZONE_FORME, 39, 6), 0u);
}

TEST_F(Copies, PixelCopySkipsZeroWords) {
  PEINDRE_ZONE_ECRAN(FenetreTotal, cCairo_ZONE_GRAPHIQUE, 0xFF0000FF);
  PEINDRE_ZONE_ECRAN(FenetreTotal, cCairo_ZONE_CURSEUR, 0);
  PixelScroll(10, 10, 0xFFFF0000, cCairo_ZONE_CURSEUR);
  PixelScroll(11, 10, 0x00000001, cCairo_ZONE_CURSEUR);
  COPY_ZONE_PAR_PIXEL(tRectangle{0, 0, 100, 100, 0, 0, 0}, cCairo_ZONE_CURSEUR, cCairo_ZONE_GRAPHIQUE);
  EXPECT_EQ(Pixel(1, 10, 10), 0xFFFF0000u);
  EXPECT_EQ(Pixel(1, 11, 10), 0x00000001u);
  EXPECT_EQ(Pixel(1, 12, 10), 0xFF0000FFu);
  EXPECT_EQ(Pixel(1, 200, 10), 0xFF0000FFu);
}

TEST_F(Copies, CairoCopyKeepsTheDestinationUnderTransparentPixels) {
  PEINDRE_ZONE_ECRAN(FenetreTotal, cCairo_ZONE_GRAPHIQUE, 0xFF0000FF);
  PEINDRE_ZONE_ECRAN(FenetreTotal, cCairo_ZONE_FFT, 0);
  PEINDRE_ZONE_ECRAN(tRectangle{20, 20, 10, 10, 0, 0, 0}, cCairo_ZONE_FFT, 0xFF00FF00);
  COPY_ZONE_CAIRO(tRectangle{0, 0, 100, 100, 0, 0, 0}, cCairo_ZONE_FFT, cCairo_ZONE_GRAPHIQUE);
  EXPECT_EQ(Pixel(1, 25, 25), 0xFF00FF00u);
  EXPECT_EQ(Pixel(1, 5, 5), 0xFF0000FFu);
  // Outside the rectangle nothing is composed.
  PEINDRE_ZONE_ECRAN(tRectangle{200, 200, 10, 10, 0, 0, 0}, cCairo_ZONE_FFT, 0xFF00FF00);
  COPY_ZONE_CAIRO(tRectangle{0, 0, 100, 100, 0, 0, 0}, cCairo_ZONE_FFT, cCairo_ZONE_GRAPHIQUE);
  EXPECT_EQ(Pixel(1, 205, 205), 0xFF0000FFu);
  // Half opacity blends.
  COPY_ZONE_CAIRO_TRANSPARENCE(tRectangle{200, 200, 10, 10, 0, 0, 0}, cCairo_ZONE_FFT,
                               cCairo_ZONE_GRAPHIQUE, 0.5f);
  const uint32_t p = Pixel(1, 205, 205);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 128, 2);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 127, 2);
}

TEST_F(Copies, CopyToTheWindowPutsTheSourceZone) {
  PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(FenetreTotal, cCairo_ZONE_FORME, 0x336699);
  tRectangle r = {10, 20, 30, 40, 0, 0, 0};
  COPY_ZONE_GRAPHIQUE(r, cCairo_ZONE_FORME, cCairo_0);
  ASSERT_EQ(PutsEnregistres().size(), 1u);
  EXPECT_EQ(PutsEnregistres()[0].Zone, cCairo_ZONE_FORME);
  EXPECT_EQ(PixelFenetre(10, 20), 0xFF336699u);
  EXPECT_EQ(PixelFenetre(40, 20), 0u);
}

}  // namespace
