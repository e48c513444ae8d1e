// Time-base codes: the period of every code, and the FPGA clock words of the sample and scope
// periods.
#include <gtest/gtest.h>

#include "core/temps_base.h"

namespace {

TEST(TempsBaseDeTemps, EveryCodeGivesItsDuration) {
  // Microseconds by code: 1-2-5 from 1 ns (code 1) to 20 s (code 32), then 1 min .. 1 h.
  const double attendu[40] = {0.001, 0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5,
                              1,     2,     5,     10,    20,   50,   100,  200, 500, 1e3,
                              2e3,   5e3,   1e4,   2e4,   5e4,  1e5,  2e5,  5e5, 1e6, 2e6,
                              5e6,   1e7,   2e7,   6e7,   1.2e8, 3e8, 6e8,  1.2e9, 1.8e9, 3.6e9};
  for (int code = cHorlogeExtern; code <= c1Heure; ++code)
    EXPECT_NEAR(CalculTempsBaseDeTemps(code), attendu[code], attendu[code] * 1e-6) << code;
  EXPECT_NEAR(CalculTempsBaseDeTemps(c1Heure + 1), 3.6e9, 1e3);
}

TEST(TempsBaseDeTemps, ClockWordsFollowThePeriods) {
  // The sample clock word counts codes from 1 us, and reads back as its code.
  EXPECT_EQ(HorlogeFpgaDuCode(c1usec), 0u);
  for (int code = c1usec; code <= c1Heure; ++code)
    EXPECT_EQ(CodeDeHorlogeFpga(HorlogeFpgaDuCode(code)), code) << code;
  // The scope's word gives a sample period of a hundredth of the time per division, wherever
  // the 1-2-5 sequence holds (100 us to 20 s a division).
  for (int code = c100usec; code <= c20sec; ++code)
    EXPECT_NEAR(100.0 * CalculTempsBaseDeTemps(CodeDeHorlogeFpga(HorlogeFpgaScope(code))),
                CalculTempsBaseDeTemps(code), CalculTempsBaseDeTemps(code) * 1e-6)
        << code;
}

}  // namespace
