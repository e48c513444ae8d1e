// Wake-up events: a signal given before the wait is kept, one from another thread ends it, a
// readable descriptor ends it, and on the manual clock (or unopened) a wait is a logged sleep.
#include <gtest/gtest.h>

#include <unistd.h>

#include <thread>

#include "platform/clock.h"
#include "platform/wake.h"

namespace {

// Long enough never to elapse in a passing test: a lost signal hangs the test instead.
constexpr int64_t kJamais = 600LL * 1000000;

class WakeEvent : public ::testing::Test {
 protected:
  void SetUp() override { InstallRealClock(); }
  void TearDown() override {
    InstallRealClock();
    if (e_.Fd.load() >= 0) close(e_.Fd.load());
  }
  tWakeEvent e_;
};

TEST_F(WakeEvent, SignalsAreKeptUntilTheWaitAndClearedByIt) {
  ASSERT_TRUE(OpenWakeEvent(e_));
  ASSERT_TRUE(OpenWakeEvent(e_));   // idempotent
  EXPECT_FALSE(WaitWakeEvent(e_, 0)) << "nothing signalled yet";
  SignalWakeEvent(e_);
  SignalWakeEvent(e_);
  EXPECT_TRUE(WaitWakeEvent(e_, kJamais)) << "signals given before the wait end it";
  EXPECT_FALSE(WaitWakeEvent(e_, 0)) << "the wait cleared every signal";

  std::thread autre([this] { SignalWakeEvent(e_); });
  EXPECT_TRUE(WaitWakeEvent(e_, kJamais));
  autre.join();
}

TEST_F(WakeEvent, AReadableInputEndsTheWait) {
  ASSERT_TRUE(OpenWakeEvent(e_));
  int tube[2];
  ASSERT_EQ(pipe(tube), 0);
  const int entrees[2] = {-1, tube[0]};   // a closed slot (-1) is left out
  ASSERT_EQ(write(tube[1], "x", 1), 1);
  EXPECT_FALSE(WaitWakeEvent(e_, kJamais, entrees, 2)) << "ended by the input, not a signal";
  close(tube[0]);
  close(tube[1]);
}

TEST_F(WakeEvent, ManualClockOrUnopenedEventSleeps) {
  InstallManualClock(1000, 0);
  ASSERT_TRUE(OpenWakeEvent(e_));
  SignalWakeEvent(e_);
  EXPECT_FALSE(WaitWakeEvent(e_, 20000));
  tWakeEvent ferme;
  SignalWakeEvent(ferme);   // no effect
  EXPECT_FALSE(WaitWakeEvent(ferme, 3000));
  EXPECT_EQ(ManualSleeps(), (std::vector<int64_t>{20000, 3000}));
  EXPECT_FALSE(WakeEventOpen(ferme));
}

}  // namespace
