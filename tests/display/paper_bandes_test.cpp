// Automatic band layout of the graticule: channels of the paper set dealt to the bands, equal
// bands in 5 mm steps with equal gaps, the logic strip kept out at either end, and too few
// channels made up from the analogue ones.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "acquisition/inputs.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "display/bandes_papier.h"
#include "display/reticule.h"
#include "display/reticule_papier.h"
#include "paper/services.h"

namespace {

class PaperBandLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    savEntrees_ = Entree_Maximum;
    Entree_Maximum = 16;
    std::memset(&Config.ReticEcran, 0, sizeof Config.ReticEcran);
    ConfRetic = &Config.ReticEcran;
    VIDE_ONOFF(&Config.OnOffPap);
    Config.OnOffPap.VarVoieSup = 0;
    Config.OnOffPap.ValiditeFonction = 0;
    Config.DeHautEnBas = 1;
    Config.PositionLogique = 0;
    Config.HautVoieLogique = 2000;
    InitRetAvecVoieLogique = 1;
    RapportPapiermm = 40;
    HautReticPapierTotalmm = 10000;
  }
  void TearDown() override { Entree_Maximum = savEntrees_; }
  void Voies(std::initializer_list<int> voies) {
    for (int c : voies) AJOUT_ONOFF(&Config.OnOffPap, c);
  }
  // Band limits in millimetres.
  static std::vector<int> Limites() {
    std::vector<int> v;
    for (int b = 0; b < Config.ReticEcran.NombreDEcran; ++b) {
      v.push_back(Config.ReticEcran.PosEcranMin[b] / 40);
      v.push_back(Config.ReticEcran.PosEcranMax[b] / 40);
    }
    return v;
  }
  uint8_t savEntrees_ = 0;
};

TEST_F(PaperBandLayout, ThreeBandsOn200MillimetresAre65WithTwoMillimetreGaps) {
  // 250 mm of paper less a 50 mm logic strip at the top leaves 200 mm from 0.
  Voies({0, 1, 2});
  Config.OnOffPap.VarVoieSup = 1;
  Config.ReticEcran.NombreDEcran = 3;
  VALID_INIT_RET();
  EXPECT_EQ(Limites(), (std::vector<int>{0, 65, 67, 132, 134, 199}));
  for (int b = 0; b < 3; ++b) EXPECT_EQ(Config.ReticEcran.PosEcranMin[b] % 40, 0);

  // The strip at the other end: the bands start after it.
  Config.PositionLogique = 1;
  VALID_INIT_RET();
  EXPECT_EQ(Limites(), (std::vector<int>{50, 115, 117, 182, 184, 249}));
  // Bottom-up paper mirrors the rule.
  Config.DeHautEnBas = 0;
  Config.PositionLogique = 0;
  VALID_INIT_RET();
  EXPECT_EQ(Limites()[0], 50);
  // No strip asked: the whole paper.
  InitRetAvecVoieLogique = 0;
  VALID_INIT_RET();
  EXPECT_EQ(Limites(), (std::vector<int>{0, 80, 85, 165, 170, 250}));
}

TEST_F(PaperBandLayout, ChannelsAreDealtAndTheLastBandTakesTheRest) {
  const struct {
    std::vector<int> voies;
    int bandes;
    std::vector<int> bandeDe;   // band of channels 0..11
  } cas[] = {
      // 8 channels on 3 bands: 2 (8/3), 3 (6/2), 3.
      {{0, 1, 2, 3, 4, 5, 6, 7}, 3, {1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3}},
      // Gaps in the set: channels outside it take the band of the last set channel reached.
      {{2, 5, 9}, 2, {0, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2}},
      // 7 channels on 2 bands: 3, then the last takes 4.
      {{0, 1, 2, 3, 4, 5, 6}, 2, {1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
      // One channel, four bands: channels 0, 1, 2 are added from the analogue ones.
      {{5}, 4, {1, 2, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4}},
  };
  for (const auto& c : cas) {
    SetUp();
    // The function channels never count.
    Config.OnOffPap.ValiditeFonction = 1;
    AJOUT_ONOFF(&Config.OnOffPap, 75);
    for (int v : c.voies) AJOUT_ONOFF(&Config.OnOffPap, v);
    Config.ReticEcran.NombreDEcran = static_cast<char>(c.bandes);
    VALID_INIT_RET();
    ASSERT_EQ(Config.ReticEcran.NombreDEcran, c.bandes);
    std::vector<int> vu;
    for (int ch = 0; ch < 12; ++ch) vu.push_back(Config.ReticEcran.VoieSpecEcran[ch]);
    // The repair afterwards makes band 0 (before the first set channel) band 1.
    std::vector<int> attendu = c.bandeDe;
    for (int& b : attendu) b = b == 0 ? 1 : b;
    EXPECT_EQ(vu, attendu) << c.voies.size() << " channels on " << c.bandes << " bands";
  }
}

TEST_F(PaperBandLayout, BandCountZeroAndMoreBandsThanFiveMillimetreSteps) {
  Voies({0});
  Config.ReticEcran.NombreDEcran = 0;
  VALID_INIT_RET();
  EXPECT_EQ(Config.ReticEcran.NombreDEcran, 1);
  EXPECT_EQ(Limites(), (std::vector<int>{0, 250}));

  // 16 bands on 40 mm: no 5 mm step fits, so each band is 2 mm rather than none.
  HautReticPapierTotalmm = 1600;
  Config.ReticEcran.NombreDEcran = 16;
  VALID_INIT_RET();
  const auto v = Limites();
  ASSERT_EQ(v.size(), 32u);
  for (int b = 0; b < 16; ++b) EXPECT_EQ(v[2 * b + 1] - v[2 * b], 2) << "band " << b;
  EXPECT_LE(v.back(), 40);
}

}  // namespace
