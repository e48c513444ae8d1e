// The screen kind set by a remote client on the running recorder: SCREEN TEXTE brings up the
// text page (its grid in the status file, the cells' fill on screen where the grid puts them)
// and SCREEN FT the chart again; the "Local" key pressed on the screen, after which the client
// is still answered and takes the control back with *REM. Raw-socket client against the program
// on a private Xvfb.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/client_tcp.h"
#include "support/recorder.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "xharness/xcapture.h"

namespace {

class RemoteEcran : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-remote-ecran"; }
  void SetUp() override {
    RecorderScreenTest::SetUp();
    ASSERT_TRUE(GiveOwnPort(root_));
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitUntil([&] { return c_.Connect(PortOfRoot(root_)); }, 20000));
  }
  // Numbers of a "key=a,b,c,..." status line ({} when absent).
  std::vector<int> Ligne(const std::string& key) { return StatusLine(root_, key); }
  // Colours equal to within 3 per component (the drawing's rounding).
  static bool Proche(uint32_t a, uint32_t b) {
    for (int k = 0; k < 3; ++k)
      if (std::abs(static_cast<int>((a >> (8 * k)) & 0xFF) - static_cast<int>((b >> (8 * k)) & 0xFF)) > 3) return false;
    return true;
  }
  uint32_t Pixel(int x, int y) {
    uint32_t rgb = 0xDEADBEEF;
    EXPECT_TRUE(xh::ReadPixel(Injector(), x, y, &rgb)) << x << "," << y;
    return rgb & 0xFFFFFF;
  }
  ClientTcp c_;
};

TEST_F(RemoteEcran, TextPageAndChartByRemote) {
  // The cells' fill of a 24-bit screen.
  CALCUL_COULEUR_MASQUES(24, 0xFF0000, 0xFF00, 0xFF);
  DEFINI_COULEUR();
  const uint32_t fondCellule = cCoulMessageEntreeFond & 0xFFFFFF;

  c_.Send("VALID ALL,OFF;VALID 1,ON;VALID 2,ON");
  c_.Send("SCREEN TEXTE");
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHM_DMM, 30000)) << prog_.Stderr();
  EXPECT_EQ(c_.Ask("SCREEN ?"), ":SCREEN TEXTe");
  // text_grid = x, y, cell width, cell height, columns, cells per column, cells. The probe: in
  // the first cell, past the end of its value text and below its name.
  std::vector<int> g;
  ASSERT_TRUE(WaitUntil([&] { return (g = Ligne("text_grid")).size() == 7 && g[6] > 0; }, 30000));
  const int x = g[0] + g[2] - 10 - 6, y = g[1] + g[3] - 10 - 4;
  EXPECT_TRUE(WaitUntil([&] { return Proche(Pixel(x, y), fondCellule); }, 30000))
      << "no text cell at " << x << "," << y << ": " << std::hex << Pixel(x, y) << " for " << fondCellule;

  c_.Send("SCREEN FT");
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();
  EXPECT_EQ(c_.Ask("SCREEN ?"), ":SCREEN FT");
  // The chart covers the cell's place again.
  std::vector<int> f;
  ASSERT_TRUE(WaitUntil([&] { return (f = Ligne("fenetre_scroll")).size() == 4 && f[2] > 0; }, 30000));
  EXPECT_TRUE(x >= f[0] && x < f[0] + f[2] && y >= f[1] && y < f[1] + f[3])
      << "probe " << x << "," << y << " outside the chart " << f[0] << "," << f[1] << "," << f[2] << "," << f[3];
  EXPECT_TRUE(WaitUntil([&] { return !Proche(Pixel(x, y), fondCellule); }, 30000)) << "the text cell stayed";
}

// The main key of the top bar reads "Local" under remote control: pressed, it gives the control
// to the screen. The client stays connected and read: "*PASSW ?" (a common command, answered in
// both modes) tells the mode, a command with arguments is ignored, and *REM, sent on its own,
// gives the client the control back.
TEST_F(RemoteEcran, LocalKeyThenRemFromTheClient) {
  ASSERT_EQ(c_.Ask("*PASSW ?"), " 'OK'");
  const std::string mode = c_.Ask("MODE ?");
  ASSERT_TRUE(mode == ":MODE DIRect" || mode == ":MODE MEMory") << mode;
  const std::string autre = mode == ":MODE DIRect" ? "MODE MEMORY" : "MODE DIRECT";
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 60000)) << prog_.Stderr();
  const int fin = static_cast<int>(prog_.StatusNumber("fin_status_y"));
  ASSERT_GT(fin, 0);
  xvfb_.SaveScreen("remote-before-local-key");
  ASSERT_TRUE(ClickUntil(1280 - 110, fin / 2, [&] { return c_.Ask("*PASSW ?") == " 'Error'"; })) << prog_.Stderr();
  xvfb_.SaveScreen("remote-local-key");
  ASSERT_TRUE(c_.Send(autre));
  EXPECT_EQ(c_.Ask("*IDN?").rfind(" QNRX VKR7395", 0), 0u);
  ASSERT_TRUE(c_.Send("*REM"));
  EXPECT_EQ(c_.Ask("*PASSW ?"), " 'OK'");
  EXPECT_EQ(c_.Ask("MODE ?"), mode);
}

}  // namespace
