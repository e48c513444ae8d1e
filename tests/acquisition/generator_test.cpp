// Signal generator of the emulated sample stream: the channel shapes, counters and copies, the
// wrap of the ring and of the sample counter, and the power-network test signals.
#include <gtest/gtest.h>

#include <cstring>

#include "acquisition/echant_min.h"
#include "acquisition/etat_partage.h"
#include "acquisition/flux_rapide.h"
#include "acquisition/temps_reel.h"
#include "app/demarrage.h"
#include "core/type.h"
#include "core/varconf.h"
#include "support/temproot.h"
#include "support/ticks.h"

namespace {

class generatorTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    ResetSampleStream();
    cPeriodeIT200 = 200;
    std::memset(&Config, 0, sizeof Config);
    Config.TrigEnt[2][0] = 0.5f;   // factory frequency factor of channel 0
    VitesseEPA_Rapide = 0;
    DEMARRAGE_IT();
    Mal_IT200->DemarrageIT.store(1);
  }
  void TearDown() override {
    ResetSampleStream();
    std::memset(&Config, 0, sizeof Config);
    TempRootTest::TearDown();
  }
  // Generates one sample and returns its entry.
  const uint16_t* Suivant() {
    INC_ENTREE_200_SIMUL();
    return Mal_IT200->TabLecCAN[Mal_IT200->EcrTabIT.load()];
  }
  int Entree() const { return Mal_IT200->EcrTabIT.load(); }
};

TEST_F(generatorTest, FixedNoiseAndSawtoothChannels) {
  uint16_t scie = 0;
  int retours = 0;
  for (int k = 0; k < 5000; ++k) {
    const uint16_t* v = Suivant();
    EXPECT_EQ(v[14], 56596);
    EXPECT_GE(v[13], 32768 - 16);
    EXPECT_LE(v[13], 32768 + 16);
    EXPECT_GE(v[8], 20000);
    EXPECT_LE(v[8], 55000);
    if (k == 0) {
      EXPECT_EQ(v[8], 20000);
    } else if (v[8] < scie) {
      EXPECT_EQ(scie, 55000);
      EXPECT_EQ(v[8], 20000);
      ++retours;
    } else {
      EXPECT_EQ(v[8], scie + 20);
    }
    scie = v[8];
  }
  EXPECT_EQ(retours, 2);   // 1751 values per lap
}

TEST_F(generatorTest, ChannelZeroHasATwoSecondPeriodCountedInSlotZero) {
  int montees = 0;
  uint16_t precedent = 32768;
  for (int k = 0; k < 50000; ++k) {   // 10 s
    const uint16_t* v = Suivant();
    if (precedent < 32768 && v[0] >= 32768) ++montees;
    precedent = v[0];
  }
  EXPECT_NEAR(montees, 5, 1);
  EXPECT_NEAR(Mal_IT200->TabLecFreq[Entree()][0], 5, 1);
  EXPECT_EQ(Mal_IT200->TabLecFreq[Entree()][0], montees);
}

TEST_F(generatorTest, RampLogicWordAndCounterSlots) {
  uint16_t slot1 = 0;
  for (int k = 1; k <= 3000; ++k) {
    const uint16_t* v = Suivant();
    const int e = Entree();
    EXPECT_EQ(v[10], 2000 + k / 10) << k;
    EXPECT_EQ(Mal_IT200->TabLogique[e], (k - 1) / 512) << k;
    EXPECT_EQ(Mal_IT200->TabLecFreq[e][1], static_cast<uint16_t>(slot1 + 2)) << k;
    slot1 = Mal_IT200->TabLecFreq[e][1];
  }
}

TEST_F(generatorTest, StepChannelsRiseAndFallEveryTenthSample) {
  for (int k = 1; k <= 30; ++k) {
    const uint16_t* v = Suivant();
    EXPECT_EQ(v[15], (k / 10) * 100) << k;
    EXPECT_EQ(v[16], 65535 - (k / 10) * 100) << k;
  }
  // Near the top, channel 15 goes back to 0 instead of passing 65535.
  ResetSampleStream();
  DEMARRAGE_IT();
  Mal_IT200->DemarrageIT.store(1);
  uint16_t haut = 0;
  for (int k = 1; k <= 6600; ++k) {
    const uint16_t* v = Suivant();
    if (v[15] < haut) {
      EXPECT_EQ(v[15], 0);
      EXPECT_GT(haut + 100, 65535);
    }
    haut = v[15];
  }
}

TEST_F(generatorTest, UpperChannelsAreOffsetCopiesTakenBeforeChannels6_7And12) {
  for (int k = 0; k < 30000; ++k) {   // more than a lap of the ring
    const uint16_t* v = Suivant();
    for (int c = 0; c < 24; ++c) {
      if (c == 6 || c == 7 || c == 12) continue;   // they carry the previous lap's values
      ASSERT_EQ(v[24 + c], static_cast<uint16_t>(v[c] + 100)) << "sample " << k << " ch " << c;
      ASSERT_EQ(v[48 + c], static_cast<uint16_t>(v[c] - 100)) << "sample " << k << " ch " << c;
    }
    ASSERT_EQ(v[12], v[0]);
    ASSERT_EQ(v[7], v[6]);
    ASSERT_EQ(v[19], v[17]);
    ASSERT_EQ(v[21], v[3]);
  }
}

TEST_F(generatorTest, RingAndSampleCounterWrap) {
  Mal_IT200->EcrTabIT.store(cTailleTabIT - 1);
  Suivant();
  EXPECT_EQ(Entree(), 0);
  // The sample counter restarts after 3600 s of samples.
  cptfiltre = 5000u * 3600u - 1;
  Suivant();
  EXPECT_EQ(cptfiltre, 5000u * 3600u);
  Suivant();
  EXPECT_EQ(cptfiltre, 0u);
}

TEST_F(generatorTest, PowerNetworkTestSignalsOnInputZero) {
  Config.Valid_Epa_1000 = 1;   // test frequency below 1: the 50 Hz defaults
  int montees = 0;
  uint16_t precedent = 32768;
  for (int k = 0; k < 5000; ++k) {
    const uint16_t* v = Suivant();
    EXPECT_EQ(v[0] % 4, 0);
    EXPECT_LE(v[0], 65472);
    if (k > 0 && precedent < 32768 && v[0] >= 32768) ++montees;
    precedent = v[0];
  }
  EXPECT_NEAR(montees, 50, 1);
}

}  // namespace
