// CAN/LIN windows on a real X server: the flash update's progress bar measured on the screen,
// and the warning window's frame at its computed place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "fenetres_x_fixture.h"
#include "buses/canlin.h"
#include "display/graphe_page.h"
#include "support/xdisplay.h"
#include "ui/primitives.h"
#include "xharness/xcapture.h"

#include <X11/Xlib.h>

namespace {

using FenetresCanLinX = FenetresXTest;

TEST_F(FenetresCanLinX, ProgressBarLengthIsTheShareOfTheExpectedTime) {
  T_FENETRE_BARREPROGRESSION_RELEASECAN(30, 60, 1000000, 0, 4, 5000);
  const int H = HauteurCarac;
  const int x0 = MaxEcranX / 4 - 5 + (3 * MaxEcranX / 4 + 5) / 3 + H;
  const int y = FinStatusY + (MaxEcranY - FinStatusY) / 3 + 4 * H;
  // Light green: the green channel well above the other two (the window body is grey).
  auto vert = [](uint32_t c) {
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return g > r + 40 && g > b + 40;
  };
  int run = 0;
  for (int x = x0; x < x0 + 17 * H; ++x) {
    if (vert(Ecran(x, y))) ++run;
    else if (run > 0) break;
  }
  const double attendu = 16.0 * H * 30000000.0 / 60020000.0;
  EXPECT_NEAR(run, attendu, 2.0);
  EXPECT_TRUE(vert(Ecran(x0 + 2, y)));
  EXPECT_FALSE(vert(Ecran(x0 + static_cast<int>(attendu) + 3, y)));
}

TEST_F(FenetresCanLinX, WarningWindowOnTheRightThreeQuarters) {
  T_FENETRE_CANLIN_WARNINGCSVCANENCOUR();
  const int H = HauteurCarac;
  const int L = 27 * H / 2;
  const int gauche = MaxEcranX / 4 - 5;
  const int cx = gauche + (MaxEcranX - gauche) / 2;
  const int cy = MaxEcranY / 2 + HautTouche;
  const uint32_t fond = Ecran(cx - L / 2 + H / 2, cy + H);
  // Inside near both side edges the window's body; well outside, not.
  EXPECT_EQ(Ecran(cx + L / 2 - H / 2, cy + H), fond);
  EXPECT_NE(Ecran(cx - L / 2 - H, cy + H), fond);
  EXPECT_NE(Ecran(cx + L / 2 + H, cy + H), fond);
  EXPECT_NE(Ecran(cx, cy + 2 * H + H / 2), fond);
  EXPECT_EQ(Blocage_Fenetre_Cyclique, 1);
  Blocage_Fenetre_Cyclique = 0;
}

}  // namespace
