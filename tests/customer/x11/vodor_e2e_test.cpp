// Vodor threshold lines in the running recorder on the simulated device: GRID:LINe over the
// remote puts the channel's two marks on every dot line printed after it, at the dots its scale
// and paper track give, as the print head's dump shows.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "customer/x11/vidage_papier.h"

namespace {

class VodorEnDirect : public PapierSimuleTest {
 protected:
  std::string RootTag() const override { return "vkr-vodor"; }
  std::string Options() const override { return "VODOR\n"; }
  // Dots set on every line of [de, a) and not on every line of [0, avant).
  std::set<int> Marques(size_t de, size_t a, size_t avant) const {
    std::set<int> s;
    for (int dot = 0; dot < static_cast<int>(v_.hauteur); ++dot) {
      bool partout = true, avantPartout = true;
      for (size_t x = de; x < a && partout; ++x) partout = v_.Point(x, dot);
      for (size_t x = 0; x < avant && avantPartout; ++x) avantPartout = v_.Point(x, dot);
      if (partout && !avantPartout) s.insert(dot);
    }
    return s;
  }
};

TEST_F(VodorEnDirect, GridLineMarksEveryLinePrintedAfterIt) {
  // Channel 1 from -10 to 10; no grid or boundaries to print.
  ASSERT_TRUE(c_.Send("GRATicule WOUT,FIne"));
  ASSERT_TRUE(c_.Send("CHART:BOUndary WOUT"));
  ASSERT_TRUE(c_.Send("CHAN 1;RANGE 20,0,0"));
  ASSERT_EQ(Esr(), 0);

  ASSERT_NO_FATAL_FAILURE(Imprimer(0, 20));
  const size_t l0 = v_.largeur;
  // Limits at the scale's ends: the two edges of the channel's track.
  ASSERT_TRUE(c_.Send("GRID:LINe 1,-10,10,1,ON"));
  ASSERT_NO_FATAL_FAILURE(Imprimer(l0, 20));
  const size_t l1 = v_.largeur;
  // A quarter of the scale, width 3: one mark, three dots wide, centred on its dot.
  ASSERT_TRUE(c_.Send("GRID:LINe 1,-5,-5,3,ON"));
  ASSERT_NO_FATAL_FAILURE(Imprimer(l1, 20));
  const size_t l2 = v_.largeur;
  ASSERT_TRUE(c_.Send("GRID:LINe 1,-5,-5,3,OFF"));
  ASSERT_NO_FATAL_FAILURE(Imprimer(l2, 20));
  const size_t l3 = v_.largeur;
  EXPECT_EQ(Esr(), 0);

  // The track's first dot is 8 n + 1 and its last 8 m - 1.
  const std::set<int> bords = Marques(l0, l1, l0);
  ASSERT_EQ(bords.size(), 2u) << "lines " << l0 << ".." << l1;
  const int bas = *bords.begin(), haut = *bords.rbegin();
  EXPECT_EQ(bas % 8, 1) << bas;
  EXPECT_EQ(haut % 8, 7) << haut;
  EXPECT_GT(haut - bas, 8);

  const int quart = static_cast<int>(0.25f * static_cast<float>(haut - bas) + static_cast<float>(bas));
  EXPECT_EQ(Marques(l1, l2, l0), (std::set<int>{quart - 1, quart, quart + 1}));
  // The edges went with the new limits (past the one line the head had composed before the
  // command), and switched off nothing is marked any more.
  for (size_t x = l1 + 1; x < l2; ++x) {
    EXPECT_FALSE(v_.Point(x, bas) && v_.Point(x, haut)) << x;
  }
  EXPECT_TRUE(Marques(l2, l3, l0).empty());
}

}  // namespace
