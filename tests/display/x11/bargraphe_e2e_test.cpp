// The running recorder on a private Xvfb with a fast and a twelve-channel board: the main page
// shows the bargraph panel down the left quarter, a still channel as a one-pixel fill; a press on a channel's check box switches the channel in the stored set-up,
// changes the box on screen and opens the channel window.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/client_tcp.h"
#include "support/recorder.h"
#include "ui/contexte_ihm.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

class BargrapheE2e : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-bargraph-e2e"; }
  std::vector<uint32_t> Zone(int x, int y, int w, int h) {
    std::vector<uint32_t> v;
    EXPECT_TRUE(xh::ReadRegion(Injector(), x, y, w, h, &v));
    return v;
  }
  // Numbers of a "key=a,b,c,..." status line whose first number is `first` (any when -1).
  std::vector<int> Ligne(const std::string& key, int first) { return StatusLine(root_, key, first); }
  // Bit of a channel in the recorded set of the stored set-up (words at offset 76).
  bool VoieStockee(int ch) {
    std::ifstream f(root_ + "/root/vkr7395/conf_vkr7395.cnf", std::ios::binary);
    f.seekg(76 + 4 * (ch / 32));
    uint32_t w = 0;
    f.read(reinterpret_cast<char*>(&w), 4);
    return (w >> (ch % 32)) & 1u;
  }
};

TEST_F(BargrapheE2e, CheckBoxSwitchesTheChannelInTheStoredSetUp) {
  {
    std::ofstream p(root_ + "/root/presence");
    p << "12";
  }
  ASSERT_TRUE(GiveOwnPort(root_));
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();
  {
    // Channel 14 on (its bar drawn opaque) over the remote port.
    ClientTcp client;
    ASSERT_TRUE(client.Connect(PortOfRoot(root_), 30000));
    ASSERT_TRUE(client.Send("VALID 15,ON"));
    const std::string r = client.Ask("VALID ?");
    ASSERT_NE(r.find("15,"), std::string::npos) << r;
  }
  ASSERT_TRUE(ClickUntil(1170, 35, [&] { return prog_.StatusNumber("type_ihm") != cIHMGraphique; }));
  // Two boards: no selector, the panel down the left quarter from the bottom of the page's status
  // line, which starts over the panel's columns on this page (the panel never covers its text).
  ASSERT_TRUE(WaitUntil([&] { return Ligne("box", 14).size() == 5; }, 30000)) << prog_.Stderr();
  const std::vector<int> status = prog_.StatusNumbers("rect_status");
  ASSERT_EQ(status.size(), 4u);
  ASSERT_LT(status[0], 1280 / 4 - 4);
  const int haut = status[1] + status[3];
  ASSERT_GT(haut, 0);
  EXPECT_EQ(Ligne("panel", -1), (std::vector<int>{0, haut, 1280 / 4 - 4, 800 - haut}));
  const std::vector<int> bar = Ligne("bar", 14);
  ASSERT_EQ(bar.size(), 5u);
  EXPECT_GT(bar[3], 50);
  EXPECT_LT(bar[1] + bar[3], 1280 / 4);
  // Channel 14 holds one code: its fill is one pixel wide (its place depends on the channel's
  // scale, checked on the headless panel), the bar's face on both sides.
  const int y14 = bar[2] + bar[4] / 2;
  int remplis = -1;
  const bool unPixel = WaitUntil(
      [&] {
        const std::vector<uint32_t> v = Zone(bar[1] + 3, y14, bar[3] - 7, 1);
        if (v.size() < 20) return false;
        // The face is the colour of most of the row.
        std::map<uint32_t, int> n;
        for (uint32_t p : v) ++n[p];
        uint32_t face = v[0];
        for (const auto& [p, k] : n)
          if (k > n[face]) face = p;
        remplis = 0;
        for (uint32_t p : v) remplis += p != face ? 1 : 0;
        return remplis == 1;
      },
      30000);
  xvfb_.SaveScreen("bargraph");
  EXPECT_TRUE(unPixel) << remplis << " pixels of fill on the bar of channel 14";

  const std::vector<int> box = Ligne("box", 3);
  ASSERT_EQ(box.size(), 5u);
  const bool avant = VoieStockee(3);
  const std::vector<uint32_t> caseAvant = Zone(box[1], box[2], box[3], box[4]);
  ASSERT_TRUE(xh::Click(Injector(), box[1] + box[3] / 2, box[2] + box[4] / 2));
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMEntree_New, 30000)) << prog_.Stderr();
  EXPECT_TRUE(WaitUntil([&] { return VoieStockee(3) != avant; }, 30000)) << "the stored set-up did not change";
  EXPECT_TRUE(WaitUntil([&] { return Zone(box[1], box[2], box[3], box[4]) != caseAvant; }, 30000))
      << "the check box did not change";

  xh::MovePointer(Injector(), 640, 400);
  ASSERT_TRUE(xh::TapKeycode(Injector(), 110));
  ASSERT_TRUE(prog_.Wait(5000)) << "still running after the quit key";
  EXPECT_EQ(prog_.proc().ExitCode(), 0) << prog_.Stderr();
}

TEST_F(BargrapheE2e, SelectorStripAboveFourBoardsAndTheLogicStrip) {
  {
    std::ofstream p(root_ + "/root/presence");
    p << "1121";
  }
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(ClickUntil(1170, 35, [&] { return prog_.StatusNumber("type_ihm") == cIHMMode; }))
      << prog_.Stderr();
  // Four boards: the panel starts below the selector strip and shows board A alone.
  ASSERT_TRUE(WaitUntil([&] { return Ligne("box", 0).size() == 5; }, 30000)) << prog_.Stderr();
  const std::vector<int> panel = Ligne("panel", -1);
  ASSERT_EQ(panel.size(), 4u);
  EXPECT_GT(panel[1], 0);
  EXPECT_EQ(panel[1] + panel[3], 800);
  EXPECT_EQ(panel[2], 1280 / 4 - 4);
  EXPECT_TRUE(Ligne("box", 12).empty());
  xvfb_.SaveScreen("board_a");
  // The third selector button shows the twelve-channel board C (channels 12-23) instead.
  const int c = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
  const int l = (panel[2] - 2 * c / 3 - 3 - 3 * 4) / 4;
  ASSERT_TRUE(xh::Click(Injector(), 6 + 2 * (l + 3) + l / 2, 5));
  ASSERT_TRUE(WaitUntil([&] { return Ligne("box", 12).size() == 5 && Ligne("box", 0).empty(); }, 30000))
      << prog_.Stderr();
  EXPECT_EQ(Ligne("box", 23).size(), 5u);
  EXPECT_TRUE(Ligne("box", 24).empty());
  xvfb_.SaveScreen("board_c");
  // The logic strip opens the logic channels page.
  const std::vector<int> strip = Ligne("logic_strip", -1);
  ASSERT_EQ(strip.size(), 4u);
  ASSERT_GT(strip[3], 0);
  ASSERT_TRUE(xh::Click(Injector(), strip[0] + strip[2] / 2, strip[1] + strip[3] / 2));
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMEntLogique, 30000)) << prog_.Stderr();
}

}  // namespace
