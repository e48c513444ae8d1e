// Wake-ups of the threads: what the end of a pass waits for, and which waiting threads the fast
// thread signals after its pass.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "core/reveils.h"
#include "platform/clock.h"

namespace {

std::atomic<bool> g_du{false};
bool Du() { return g_du.load(); }

// Listed once for the whole program: the list keeps the address.
tReveilFil& Fil() {
  static tReveilFil f{Du};
  static const bool liste = (INSCRIRE_FIL(f), true);
  (void)liste;
  return f;
}

TEST(Reveils, EndOfAPassSleepsItsPaceWhenSomethingIsDueElseWaitsLong) {
  InstallManualClock(1000, 0);
  struct Cas {
    const char* nom;
    bool liste, du;
    int64_t dort;
  };
  const Cas cas[] = {
      {"not listed: the thread's pace", false, false, 5000},
      {"due: the thread's pace", true, true, 5000},
      {"nothing due: the long wait", true, false, 900000},
  };
  tReveilFil seul{Du};
  for (const Cas& c : cas) {
    g_du = c.du;
    ClearManualSleeps();
    ATTENDRE_FIL(c.liste ? Fil() : seul, 5000, 900000);
    EXPECT_EQ(ManualSleeps(), std::vector<int64_t>{c.dort}) << c.nom;
    EXPECT_FALSE(Fil().EnAttente.load()) << c.nom;
  }
  InstallRealClock();
}

TEST(Reveils, TheFastThreadSignalsOnlyAWaitingThreadWithSomethingDue) {
  InstallRealClock();
  tReveilFil& f = Fil();
  struct Cas {
    bool attend, du, signale;
  };
  for (const Cas& c : {Cas{true, true, true}, Cas{true, false, false}, Cas{false, true, false}}) {
    f.EnAttente = c.attend;
    g_du = c.du;
    REVEILLER_FILS_DUS();
    EXPECT_EQ(WaitWakeEvent(f.Evenement, 0), c.signale) << c.attend << c.du;
  }
  f.EnAttente = false;
  REVEILLER_FIL(f);   // a thread handing work signals it at once
  EXPECT_TRUE(WaitWakeEvent(f.Evenement, 0));
}

}  // namespace
