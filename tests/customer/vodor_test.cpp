// Vodor threshold lines: positions within the channel's paper track and the marks ORed into
// the text layer of each dot line.
#include <gtest/gtest.h>

#include <cstring>

#include "acquisition/inputs.h"
#include "core/echelle_voie.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "customer/vodor.h"
#include "display/reticule.h"
#include "display/reticule_papier.h"
#include "paper/services.h"

namespace {

class VodorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(ValidVodor, 0, sizeof ValidVodor);
    std::memset(PosVodor, 0, sizeof PosVodor);
    std::memset(ValeurPosVodor, 0, sizeof ValeurPosVodor);
    ConfRetic = &Config.ReticEcran;
    // Channel 2 on track 1: dots 8 x 10 + 1 = 81 .. span 8 x 20 - 2 = 158; scale -10..10.
    ConfRetic->VoieSpecEcran[2] = 1;
    PosEcrMin[0] = 10;
    PosEcrMax[0] = 30;
    MinVoie[2] = -10.0f;
    MaxVoie[2] = 10.0f;
    // Channel 3 on track 2: dot 8 x 2 + 1 = 17 for its minimum; scale 0..1.
    ConfRetic->VoieSpecEcran[3] = 2;
    PosEcrMin[1] = 2;
    PosEcrMax[1] = 40;
    MinVoie[3] = 0.0f;
    MaxVoie[3] = 1.0f;
  }
  void TearDown() override { Vodor = 0; }
  uint16_t Mot16(int w) {
    uint16_t m[128];
    std::memcpy(m, Mot_Texte, sizeof m);
    return m[w];
  }
};

TEST_F(VodorTest, LimitsBecomeMarksInTheChannelsTrack) {
  struct Cas {
    float bas, haut;
    char largeur;
    char valide;
    int motBas, motHaut;
    uint16_t basW0, basW1, hautW0, hautW1;
  };
  const Cas cas[] = {
      // Scale edges: dot 81 and 81 + 158 = 239 (width 1: no shift).
      {-10.0f, 10.0f, 1, 1, 5, 14, 1u << 1, 0, 1u << 15, 0},
      // A high limit above the maximum: both marks at the low limit (0 -> 81 + 79 = 160).
      {0.0f, 11.0f, 1, 1, 10, 10, 1u << 0, 0, 1u << 0, 0},
      // A low limit below the minimum takes the high one.
      {-20.0f, 10.0f, 1, 1, 14, 14, 1u << 15, 0, 1u << 15, 0},
      // Width 2 at dot 239: starts at 238, bits 14-15.
      {10.0f, 10.0f, 2, 1, 14, 14, 3u << 14, 0, 3u << 14, 0},
      // Width 8 at dot 160: starts at 156 = word 9 bit 12: bits 12-15 and 0-3 of the next word.
      {0.0f, 0.0f, 8, 1, 9, 9, 0xF000, 0x000F, 0xF000, 0x000F},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.bas << " " << c.haut << " w" << int(c.largeur));
    CHANGE_VODOR(2, c.bas, c.haut, c.largeur, c.valide);
    EXPECT_EQ(ValidVodor[2], 1);
    EXPECT_EQ(PosVodor[2][0], c.motBas);
    EXPECT_EQ(PosVodor[2][1], c.motHaut);
    EXPECT_EQ(ValeurPosVodor[2][0], c.basW0);
    EXPECT_EQ(ValeurPosVodor[2][1], c.basW1);
    EXPECT_EQ(ValeurPosVodor[2][2], c.hautW0);
    EXPECT_EQ(ValeurPosVodor[2][3], c.hautW1);
  }
  // Width 3 at dot 17 starts one dot before: bits 0-2 of word 1.
  CHANGE_VODOR(3, 0.0f, 0.0f, 3, 1);
  EXPECT_EQ(PosVodor[3][0], 1);
  EXPECT_EQ(ValeurPosVodor[3][0], 0x0007);
  EXPECT_EQ(ValeurPosVodor[3][1], 0);
}

TEST_F(VodorTest, LinesGoOffOutsideTheScaleOnAnEmptyScaleOrWhenInvalid) {
  CHANGE_VODOR(2, -1.0f, 1.0f, 1, 1);
  ASSERT_EQ(ValidVodor[2], 1);
  CHANGE_VODOR(2, -11.0f, 11.0f, 1, 1);   // both outside
  EXPECT_EQ(ValidVodor[2], 0);
  CHANGE_VODOR(2, -1.0f, 1.0f, 1, 0);     // switched off by the command
  EXPECT_EQ(ValidVodor[2], 0);
  MinVoie[2] = MaxVoie[2] = 5.0f;         // empty scale: no position can be computed
  CHANGE_VODOR(2, 5.0f, 5.0f, 1, 1);
  EXPECT_EQ(ValidVodor[2], 0);
  ConfRetic->VoieSpecEcran[3] = 0;        // no paper track
  CHANGE_VODOR(3, 0.5f, 0.5f, 1, 1);
  EXPECT_EQ(ValidVodor[3], 0);
  CHANGE_VODOR(static_cast<char>(200), 0.0f, 0.0f, 1, 1);   // no such channel: nothing happens
}

TEST_F(VodorTest, MarksAreOredIntoTheTextLineOfFittedChannels) {
  Vodor = 1;
  Entree_Maximum = 6;
  std::memset(Mot_Texte, 0, sizeof Mot_Texte);
  Mot_Texte[0] = 0x00000100;
  CHANGE_VODOR(2, -10.0f, 10.0f, 1, 1);   // words 5 (bit 1) and 14 (bit 15)
  CHANGE_VODOR(3, 0.0f, 0.0f, 8, 1);      // dot 17 - 4 = 13: word 0 bits 13-15, word 1 bits 0-4
  MARQ_VODOR();
  EXPECT_EQ(Mot16(0), 0x0100 | 0xE000);
  EXPECT_EQ(Mot16(1), 0x001F);
  EXPECT_EQ(Mot16(5), 1u << 1);
  EXPECT_EQ(Mot16(14), 1u << 15);

  // Channels beyond the fitted inputs and a mode that is off add nothing.
  std::memset(Mot_Texte, 0, sizeof Mot_Texte);
  Entree_Maximum = 3;
  MARQ_VODOR();
  EXPECT_EQ(Mot16(1), 0);
  EXPECT_EQ(Mot16(5), 1u << 1);
  std::memset(Mot_Texte, 0, sizeof Mot_Texte);
  Vodor = 0;
  MARQ_VODOR();
  EXPECT_EQ(Mot16(5), 0);
}

TEST_F(VodorTest, AMarkInTheLastWordDropsItsSecondWord) {
  Vodor = 1;
  Entree_Maximum = 6;
  ConfRetic->VoieSpecEcran[2] = 3;
  PosEcrMin[2] = 250;
  PosEcrMax[2] = 255;   // dots 2001 .. 2039: the top limit at word 127
  CHANGE_VODOR(2, 10.0f, 10.0f, 8, 1);
  EXPECT_EQ(PosVodor[2][1], 127);
  std::memset(Mot_Texte, 0, sizeof Mot_Texte);
  MARQ_VODOR();
  EXPECT_NE(Mot16(127), 0);
}

}  // namespace
