// Vezezivo text lines in the running recorder on the simulated device: TX 5 over the remote
// prints its text on text lines 5 and 6, each at the byte its PTEX gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customer/x11/vidage_papier.h"

namespace {

class VezezivoPapier : public PapierSimuleTest {
 protected:
  std::string RootTag() const override { return "vkr-vezezivo"; }
  std::string Options() const override { return "VEZEZIVO\n"; }
};

TEST_F(VezezivoPapier, TextFivePrintsOnLinesFiveAndSix) {
  ASSERT_TRUE(c_.Send("GRATicule WOUT,FIne"));
  ASSERT_TRUE(c_.Send("CHART:BOUndary WOUT"));
  // Line 5 at byte 230 (dots 1840-1871), line 6 at byte 240 (dots 1920-1951).
  ASSERT_TRUE(c_.Send("PTEX 5,230"));
  ASSERT_TRUE(c_.Send("PTEX 6,240"));
  ASSERT_EQ(Esr(), 0);
  ASSERT_NO_FATAL_FAILURE(Imprimer(0, 20));
  const size_t de = v_.largeur;
  const std::vector<size_t> ligne6 = ImprimerTexte([&] { EXPECT_TRUE(c_.Send("TX 5,'KM12'")); }, 1920, 1951);
  ASSERT_FALSE(ligne6.empty()) << "line 6 never printed whole";
  VerifierCaracteres(ligne6, 4);
  // Line 5 printed the same text on the same dot lines.
  const std::vector<size_t> ligne5 = LignesDeTexte(v_, ligne6.front(), ligne6.back() + 1, 1840, 1871);
  EXPECT_EQ(ligne5, ligne6);
  EXPECT_TRUE(LignesDeTexte(v_, 0, de, 1920, 1951).empty()) << "text before the command";
  EXPECT_TRUE(LignesDeTexte(v_, 0, de, 1840, 1871).empty()) << "text before the command";
}

}  // namespace
