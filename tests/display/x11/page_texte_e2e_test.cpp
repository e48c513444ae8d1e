// The running recorder's text page on a private Xvfb: opened from the main page's "Numeric"
// button; the channels switched on over the remote port decide the grid (seven cells: one
// centred column; eight: two centred columns of four), every cell drawn at its computed place;
// a press beside the cells opens the settings pop-up that holds the refresh until a press
// outside it; a press on a cell opens that channel's window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/varconfbase.h"
#include "support/client_tcp.h"
#include "support/recorder.h"
#include "support/status_lines.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

// A text of the catalogue in the recorder's language (French, the default of a fresh root).
std::string T(const tMessage* m) {
  ConfBase.Langue = 0;
  return POS_MESS_C(m, 0);
}

struct Grille {
  int x = 0, y = 0, l = 0, h = 0, colonnes = 0, parColonne = 0, cellules = 0;
};

class PageTexteE2e : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-page-texte"; }
  void SetUp() override {
    RecorderScreenTest::SetUp();
    ASSERT_TRUE(GiveOwnPort(root_));
    // A fast board and a twelve-channel one: 18 channels.
    WriteHostFile(root_ + "/root/presence", "12");
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  }
  Grille LireGrille() const {
    const std::vector<int> v = StatusLine(root_, "text_grid");
    if (v.size() != 7) return {};
    return {v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
  }
  // Channels 1..n on, every other channel and the logic inputs off, from a new connection (the
  // main-page key takes the front panel back from an earlier one); the reply to the query says
  // the commands before it were carried out.
  void Allumer(int n) {
    ClientTcp client;
    ASSERT_TRUE(client.Connect(PortOfRoot(root_), 30000));
    ASSERT_TRUE(client.Send("VALID ALL,OFF"));
    ASSERT_TRUE(client.Send("VALID LOG,OFF"));
    for (int c = 1; c <= n; ++c) ASSERT_TRUE(client.Send("VALID " + std::to_string(c) + ",ON"));
    const std::string r = client.Ask("VALID ?");
    ASSERT_EQ(r.rfind(":VALID 1,", 0), 0u) << r;
  }
  void OuvrirPage() {
    ASSERT_TRUE(ClickUntil(1170, 35, [&] { return prog_.StatusNumber("type_ihm") == cIHMMode; }))
        << prog_.Stderr();
    ASSERT_TRUE(ClickControlUntil([&] { return FindControl(root_, T(&M_GrapheTexte)); },
                                  [&] { return prog_.StatusNumber("type_ihm") == cIHM_DMM; }))
        << prog_.Stderr();
  }
  uint32_t Ecran(int x, int y) {
    uint32_t rgb = 0;
    EXPECT_TRUE(xh::ReadPixel(Injector(), x, y, &rgb));
    return rgb & 0xFFFFFF;
  }
  // A point of cell k's face that no text, bar or rounded corner covers: near its lower right.
  static void PointCellule(const Grille& g, int k, int* x, int* y) {
    const int col = k / g.parColonne, rang = k % g.parColonne;
    *x = g.x + col * g.l + (g.l - 10) - 6;
    *y = g.y + rang * g.h + (g.h - 10) - 4;
  }
  // Every cell's face shows the same colour, which the background just left of the grid does not.
  void VerifierCellules(const Grille& g) {
    int x0 = 0, y0 = 0;
    PointCellule(g, 0, &x0, &y0);
    const uint32_t face = Ecran(x0, y0);
    for (int k = 1; k < g.cellules; ++k) {
      int x = 0, y = 0;
      PointCellule(g, k, &x, &y);
      EXPECT_EQ(Ecran(x, y), face) << "cell " << k;
    }
    EXPECT_NE(Ecran(g.x - 4, y0), face);
  }
};

TEST_F(PageTexteE2e, GridFollowsTheChannelsOnAndThePopUpHoldsTheRefresh) {
  Allumer(7);
  OuvrirPage();
  // Seven cells: one column of a third of the screen, centred.
  ASSERT_TRUE(WaitUntil([&] { return LireGrille().cellules == 7; }, 30000)) << prog_.Stderr();
  Grille g = LireGrille();
  EXPECT_EQ(g.colonnes, 1);
  EXPECT_EQ(g.parColonne, 7);
  EXPECT_EQ(g.l, 1280 / 3);
  EXPECT_EQ(g.x, (1280 - 1280 / 3) / 2);
  xvfb_.SaveScreen("seven");
  VerifierCellules(g);

  // Eight: two centred columns of four.
  Allumer(8);
  OuvrirPage();
  ASSERT_TRUE(WaitUntil([&] { return LireGrille().cellules == 8; }, 30000)) << prog_.Stderr();
  g = LireGrille();
  EXPECT_EQ(g.colonnes, 2);
  EXPECT_EQ(g.parColonne, 4);
  EXPECT_EQ(g.x, (1280 - 2 * (1280 / 3)) / 2);
  xvfb_.SaveScreen("eight");
  VerifierCellules(g);

  // A press beside the cells: the settings pop-up, centred, holds the refresh.
  const int hc = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
  ASSERT_GT(hc, 0);
  ASSERT_TRUE(xh::Click(Injector(), g.x / 2, 780));
  ASSERT_TRUE(WaitStatus(prog_, "refresh_held", 1, 30000)) << prog_.Stderr();
  xvfb_.SaveScreen("popup");
  // The pop-up's face below its radios and left of its Return button: one colour.
  const int px = (1280 - 25 * hc) / 2, py = (800 - 20 * hc) / 2;
  EXPECT_EQ(Ecran(px + 2 * hc, py + 18 * hc), Ecran(px + 10 * hc, py + 18 * hc));
  // A press outside it closes it and the refresh goes on.
  ASSERT_TRUE(xh::Click(Injector(), 5, 780));
  ASSERT_TRUE(WaitStatus(prog_, "refresh_held", 0, 30000)) << prog_.Stderr();
  EXPECT_EQ(prog_.StatusNumber("type_ihm"), cIHM_DMM);

  // A press on the first cell opens channel 1's window.
  int x = 0, y = 0;
  PointCellule(g, 0, &x, &y);
  ASSERT_TRUE(xh::Click(Injector(), x, y));
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMEntree_New, 30000)) << prog_.Stderr();

  xh::MovePointer(Injector(), 640, 400);
  ASSERT_TRUE(xh::TapKeycode(Injector(), 110));
  ASSERT_TRUE(prog_.Wait(5000)) << "still running after the quit key";
  EXPECT_EQ(prog_.proc().ExitCode(), 0) << prog_.Stderr();
}

// A keyboard lock from the remote port on the text page resets the soft-key menu: the lock banner
// takes the top of the key column and the page's periodic cell refresh is held.
TEST_F(PageTexteE2e, KeyboardLockShowsItsBannerAndHoldsTheCellRefresh) {
  Allumer(7);
  OuvrirPage();
  ASSERT_TRUE(WaitUntil([&] { return LireGrille().cellules == 7; }, 30000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "refresh_held", 0, 30000)) << prog_.Stderr();
  // The banner's strip at the top of the key column, right of its text.
  const int bx = 1280 - 30, bxFin = 1280 - 6, by = 2;
  int cx = 0, cy = 0;
  PointCellule(LireGrille(), 0, &cx, &cy);
  {
    ClientTcp client;
    ASSERT_TRUE(client.Connect(PortOfRoot(root_), 30000));
    ASSERT_TRUE(client.Send("KEYB ON"));
    ASSERT_FALSE(client.Ask("VALID ?").empty());
    ASSERT_TRUE(WaitStatus(prog_, "refresh_held", 1, 30000)) << prog_.Stderr();
    // The strip is drawn in one face colour.
    uint32_t banniere = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
          banniere = Ecran(bx, by);
          return banniere != 0 && Ecran(bxFin, by) == banniere;
        },
        30000));
    const uint32_t cellule = Ecran(cx, cy);
    xvfb_.SaveScreen("locked");
    // Many status writes later the page is still the text page, its refresh still held and its
    // cells where they were (the base bar's clock may redraw the column's top meanwhile).
    const long long t0 = prog_.StatusNumber("mono_ns");
    ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("mono_ns") > t0 + 2000000000LL; }, 60000));
    EXPECT_EQ(prog_.StatusNumber("type_ihm"), cIHM_DMM);
    EXPECT_EQ(prog_.StatusNumber("refresh_held"), 1);
    EXPECT_EQ(Ecran(cx, cy), cellule);
    ASSERT_TRUE(client.Send("KEYB OFF"));
    ASSERT_FALSE(client.Ask("VALID ?").empty());
  }
  xh::MovePointer(Injector(), 640, 400);
  ASSERT_TRUE(xh::TapKeycode(Injector(), 110));
  ASSERT_TRUE(prog_.Wait(5000)) << "still running after the quit key";
  EXPECT_EQ(prog_.proc().ExitCode(), 0) << prog_.Stderr();
}

}  // namespace
