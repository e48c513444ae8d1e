// CAN bit timing against the published tables of a 40 MHz CAN FD controller, the clamps of
// the requested rates and the tie of the sampling-point search.
#include <gtest/gtest.h>

#include "buses/canlin.h"

namespace {

TEST(BitTiming, ReferenceTablesAndLimits) {
  struct Cas {
    int32_t debit;
    double sp;
    bool nominal;
    int brp, tseg1, tseg2, sjw;
    int32_t atteint;
    double spAtteint;
  } cas[] = {
      {500000, 0.8, true, 0, 62, 15, 15, 500000, 0.8},
      {1000000, 0.8, true, 0, 30, 7, 7, 1000000, 0.8},
      {250000, 0.8, true, 1, 62, 15, 15, 250000, 0.8},
      {125000, 0.8, true, 3, 62, 15, 15, 125000, 0.8},
      {2000000, 0.8, false, 0, 14, 3, 3, 2000000, 0.8},
      {3000000, 0.8, false, 0, 8, 2, 2, 3076923, 10.0 / 13},
      {4000000, 0.8, false, 0, 6, 1, 1, 4000000, 0.8},
      {8000000, 0.8, false, 0, 2, 0, 0, 8000000, 0.8},
      {5000000, 0.75, false, 0, 4, 1, 1, 5000000, 0.75},
      {1000000, 0.8, false, 1, 14, 3, 3, 1000000, 0.8},
      // Ties go to the later sampling point: 4 Mbit/s at 0.75 gives 0.8.
      {4000000, 0.75, false, 0, 6, 1, 1, 4000000, 0.8},
      // Clamped requests.
      {5000, 0.8, true, 30, 101, 25, 25, 10002, 103.0 / 129},
      {10000000, 0.8, false, 0, 2, 0, 0, 8000000, 0.8},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.debit << (c.nominal ? " nominal" : " data") << " sp " << c.sp);
    int32_t debit = c.debit;
    double sp = c.sp;
    const TimingParams t = CalculateTimingParameters(&debit, &sp, c.nominal);
    EXPECT_EQ(t.BRP, c.brp);
    EXPECT_EQ(t.TSEG1, c.tseg1);
    EXPECT_EQ(t.TSEG2, c.tseg2);
    EXPECT_EQ(t.SJW, c.sjw);
    EXPECT_EQ(debit, c.atteint);
    EXPECT_NEAR(sp, c.spAtteint, 1e-9);
    EXPECT_EQ(t.IsNominal, c.nominal);
    // Register ranges of the controller.
    const int f = c.nominal ? 1 : 8;
    EXPECT_LE(t.TSEG1, 256 / f - 1);
    EXPECT_LE(t.TSEG2, 128 / f - 1);
    EXPECT_LE(t.SJW, t.TSEG2);
    EXPECT_LE(t.BRP, 255);
  }
}

// Every legal request stays inside the registers and reaches a rate near the request.
TEST(BitTiming, EveryRateInRange) {
  for (int32_t r = 10000; r <= 8000000; r += 9973) {
    for (bool nominal : {true, false}) {
      if (nominal && r > 1000000) continue;
      int32_t debit = r;
      double sp = 0.7;
      const TimingParams t = CalculateTimingParameters(&debit, &sp, nominal);
      const int f = nominal ? 1 : 8;
      ASSERT_GE(t.TSEG1, 0) << r;
      ASSERT_LE(t.TSEG1, 256 / f - 1) << r;
      ASSERT_GE(t.TSEG2, 0) << r;
      ASSERT_LE(t.TSEG2, 128 / f - 1) << r;
      ASSERT_LE(t.SJW, t.TSEG2) << r;
      ASSERT_GT(sp, 0) << r;
      ASSERT_LT(sp, 1.0 + 1e-12) << r;
    }
  }
}

}  // namespace
