// A sandboxed "date -s" moves the program's wall clock (read as local time, as date reads it);
// the host clock is untouched and a new clock install clears the offset.
#include <gtest/gtest.h>

#include <ctime>

#include "platform/clock.h"
#include "platform/runner.h"
#include "support/canned.h"
#include "support/temproot.h"

namespace {

class DecalageDateTest : public TempRootTest {};

TEST_F(DecalageDateTest, DateSetMovesTheProgramClockOnly) {
  EXPECT_EQ(System("date -s '3/5/2024 12:34:56'"), 0);
  EXPECT_TRUE(JournalHas("skipped", "date -s '3/5/2024 12:34:56'"));
  const time_t t = static_cast<time_t>(WallMicros() / 1000000);
  struct tm local;
  localtime_r(&t, &local);
  EXPECT_EQ(local.tm_year, 124);
  EXPECT_EQ(local.tm_mon, 2);
  EXPECT_EQ(local.tm_mday, 5);
  EXPECT_EQ(local.tm_hour, 12);
  EXPECT_EQ(local.tm_min, 34);
  // Malformed text: nothing moves.
  const int64_t decalage = WallOffset();
  System("date -s 'tomorrow'");
  EXPECT_EQ(WallOffset(), decalage);
  InstallRealClock();
  EXPECT_EQ(WallOffset(), 0);
}

}  // namespace
