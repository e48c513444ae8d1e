// Clock: the manual clock tests install, and the real clock's sleeps.
#include <gtest/gtest.h>

#include "platform/clock.h"

TEST(Clock, ManualClockAdvancesOnSleepsAndLogsThem) {
  InstallManualClock(1000, 1600000000000000);
  EXPECT_TRUE(ManualClockInstalled());
  EXPECT_EQ(MonoMicros(), 1000);
  EXPECT_EQ(WallMicros(), 1600000000000000);
  SleepMicros(3906);
  SleepMicros(0);       // nothing to wait: not logged
  SleepUntilMono(10000);
  SleepUntilMono(5000);   // already past: no sleep
  EXPECT_EQ(MonoMicros(), 10000);
  EXPECT_EQ(WallMicros(), 1600000000009000);
  EXPECT_EQ(ManualSleeps(), (std::vector<int64_t>{3906, 5094}));
  AdvanceManualClock(500);
  SetManualWall(42);
  EXPECT_EQ(MonoMicros(), 10500);
  EXPECT_EQ(WallMicros(), 42);
  ClearManualSleeps();
  EXPECT_TRUE(ManualSleeps().empty());
  InstallRealClock();
  EXPECT_FALSE(ManualClockInstalled());
}

TEST(Clock, RealClockSleepsAtLeastTheTimeAsked) {
  InstallRealClock();
  int64_t t0 = MonoMicros();
  SleepMicros(2000);
  int64_t t1 = MonoMicros();
  EXPECT_GE(t1 - t0, 2000);
  SleepUntilMono(t1 + 1500);
  EXPECT_GE(MonoMicros(), t1 + 1500);
  EXPECT_GT(WallMicros(), 1500000000000000);   // after 2017: a real calendar time
}
