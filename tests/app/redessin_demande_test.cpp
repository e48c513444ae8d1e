// The whole redraw the screen tests ask for is off unless its switch is set: no status key, no
// request taken, and the two signals keep their default handling.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>

#include "app/redessin_test.h"

namespace {

TEST(RedessinDemande, OffWithoutItsSwitch) {
  ASSERT_EQ(std::getenv("VKR_REDRAW_CHECK"), nullptr);
  char texte[256] = "";
  tTexteStatus t{texte, sizeof texte, 0, false};
  STATUS_REDESSIN(t);
  EXPECT_EQ(t.Longueur, 0u);
  INSTALLER_DEMANDE_REDESSIN();
  for (int s : {SIGUSR1, SIGUSR2}) {
    struct sigaction sa {};
    ASSERT_EQ(sigaction(s, nullptr, &sa), 0);
    EXPECT_EQ(sa.sa_handler, SIG_DFL) << s;
  }
  EXPECT_FALSE(REDESSIN_DEMANDE());
  EXPECT_FALSE(STATUT_DEMANDE());
}

}  // namespace
