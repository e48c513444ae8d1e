// Raw lines and bars: gap-free, clipped, independent of the order of their ends.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "ecran_fixture.h"
#include "ui/primitives.h"

namespace {

using Lignes = EcranTest;

std::set<std::pair<int, int>> PixelsDe(int zone, uint32_t c) {
  std::set<std::pair<int, int>> s;
  const uint32_t* b = EcranTest::Tampon(zone);
  for (int y = 0; y < MaxEcranY; y++)
    for (int x = 0; x < MaxEcranX; x++)
      if (b[y * 1280 + x] == c) s.insert({x, y});
  return s;
}

TEST_F(Lignes, LigneCairoIsGapFreeClippedAndSymmetric) {
  struct {
    int x0, y0, x1, y1;
  } cas[] = {
      {10, 10, 200, 15},  {10, 10, 15, 300},   {100, 500, 400, 20}, {5, 5, 5, 50},
      {-100, -50, 300, 400}, {1200, 700, 1500, 900}, {0, 799, 1279, 0}, {50, 50, 60, 50},
  };
  const uint32_t c = 0xFFFF00FF;
  for (const auto& k : cas) {
    SCOPED_TRACE(testing::Message() << k.x0 << "," << k.y0 << " - " << k.x1 << "," << k.y1);
    PEINDRE_ZONE_ECRAN(FenetreTotal, cCairo_ZONE_VECTEUR, 0);
    Ligne_CAIRO(k.x0, k.y0, k.x1, k.y1, c, cCairo_ZONE_VECTEUR);
    const auto aller = PixelsDe(cCairo_ZONE_VECTEUR, c);
    PEINDRE_ZONE_ECRAN(FenetreTotal, cCairo_ZONE_VECTEUR, 0);
    Ligne_CAIRO(k.x1, k.y1, k.x0, k.y0, c, cCairo_ZONE_VECTEUR);
    const auto retour = PixelsDe(cCairo_ZONE_VECTEUR, c);
    EXPECT_EQ(aller, retour);
    ASSERT_FALSE(aller.empty());
    // Every column from the first to the last holds one run touching the previous column's.
    int colPrec = -1, minPrec = 0, maxPrec = 0;
    for (int x = aller.begin()->first; x <= aller.rbegin()->first; x++) {
      int mn = 1 << 20, mx = -1, n = 0;
      for (const auto& p : aller)
        if (p.first == x) {
          mn = std::min(mn, p.second);
          mx = std::max(mx, p.second);
          n++;
        }
      ASSERT_GT(n, 0) << "column " << x << " empty";
      EXPECT_EQ(n, mx - mn + 1) << "column " << x << " has a hole";
      if (colPrec >= 0) {
        EXPECT_TRUE(mn <= maxPrec + 1 && mx >= minPrec - 1) << "gap at " << x;
      }
      colPrec = x;
      minPrec = mn;
      maxPrec = mx;
    }
  }
}

TEST_F(Lignes, BarFillsTheSameCellsWithCornersInAnyOrder) {
  CHANGE_CAIRO(cCairo_ZONE_FORME);
  CoulCar = 0x00C0FFEE;
  bar(100, 50, 120, 60);
  const uint32_t v = Pixel(cCairo_ZONE_FORME, 110, 55);
  EXPECT_EQ(v >> 24, 0xFFu);
  const auto a = PixelsDe(cCairo_ZONE_FORME, v);
  PEINDRE_ZONE_ECRAN(FenetreTotal, cCairo_ZONE_FORME, 0);
  bar(120, 60, 100, 50);
  const auto b = PixelsDe(cCairo_ZONE_FORME, v);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.size(), 21u * 11u);
  EXPECT_EQ(a.count({100, 50}), 1u);
  EXPECT_EQ(a.count({120, 60}), 1u);
}

}  // namespace
