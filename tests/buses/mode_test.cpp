// CAN/LIN mode start and stop: the set-up file after the start, the channels of the CAN/LIN
// board reset and saved at the stop, the LIN supplies, and the refusal of the trace key.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "acquisition/board_tables.h"
#include "canlin_fixture.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "platform/clock.h"
#include "support/boards.h"

namespace {

using ModeCanLin = CanLinTest;

TEST_F(ModeCanLin, StartAndStop) {
  EmuleXilinx = 1;
  CANLIN = 1;
  CANLIN_INIT();
  EXPECT_EQ(CANINIT.load(), 1);
  EXPECT_EQ(blocagecanlin, 1);
  const std::string f = ReadHostFile(host("/root/vkr7395/zudazi/ConfCANLIN.bin"));
  ASSERT_EQ(f.size(), 4800u);
  EXPECT_EQ(f[40], 18);
  // The LIN supplies follow the device every 5 ms.
  dev.CanLinSetLinSupply(true, false);
  LECT_DONNEE_CANLIN();
  EXPECT_TRUE(ALIM_LIN1.load());
  EXPECT_FALSE(ALIM_LIN2.load());
  // Stop: the CAN/LIN board's channels get their defaults back; the others keep theirs.
  SetBoards({1, 1, cCarteCANLIN, cCarteCANLIN, cCarteCANLIN});
  for (int ch = 0; ch < 30; ++ch) {
    Config.RangVoie[ch] = 2.5f;
    Config.ZerPosVoie[ch] = 1.0f;
    Config.TypeEntree[ch] = 3;
    std::snprintf(Config.NomVoie[ch], sizeof Config.NomVoie[ch], "bus %d", ch);
  }
  CANLIN = 0;
  CANLIN_INIT();
  EXPECT_EQ(CANINIT.load(), 0);
  EXPECT_EQ(blocagecanlin, 0);
  EXPECT_EQ(ConfigCANLIN.fpgacharge, 0);
  EXPECT_EQ(Config.RangVoie[11], 2.5f);
  EXPECT_STREQ(Config.NomVoie[11], "bus 11");
  for (int ch = 12; ch < 30; ++ch) {
    SCOPED_TRACE(ch);
    EXPECT_EQ(Config.RangVoie[ch], 10.0f);
    EXPECT_EQ(Config.ZerPosVoie[ch], 0.0f);
    EXPECT_EQ(Config.TypeEntree[ch], 0);
    EXPECT_EQ(std::string(Config.NomVoie[ch]).rfind("Voie ", 0), 0u) << Config.NomVoie[ch];
    EXPECT_EQ(Config.NomVoie[ch][std::strlen(Config.NomVoie[ch]) - 1], ' ');
  }
  EmuleXilinx = 0;
}

}  // namespace
