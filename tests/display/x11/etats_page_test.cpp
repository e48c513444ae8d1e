// The graph page of the running recorder follows the state it shows: the keys of a paper trace
// go when the trace stops, the file status of a file recording stays inside the status line
// while it runs and after it ends, and a mode set by the remote control opens the trigger page
// of the new mode in place of the graph page's keys. Keys are read from the status file and probed on the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/client_tcp.h"
#include "support/recorder.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

// The record key of the graph page's base bar.
constexpr int kEnregX = 1024, kEnregY = 35;

class EtatsPage : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-display-etats"; }
  void SetUp() override {
    RecorderScreenTest::SetUp();
    ASSERT_TRUE(GiveOwnPort(root_));
  }
  void Demarrer() {
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();
  }
  uint32_t Ecran(int x, int y) {
    uint32_t rgb = 0;
    xh::ReadPixel(Injector(), x, y, &rgb);
    return rgb & 0xFFFFFF;
  }
  // A key is drawn: its face, left of its text, is not the column's background beside it.
  bool ToucheDessinee(const StatusKey& k) { return Ecran(k.x + 4, k.cy()) != Ecran(k.x - 2, k.cy()); }
  // The record key is pressed until the trace state becomes etat (a press read by the loop that
  // changed nothing is repeated; the key toggles, so never more).
  void Enregistrement(int etat) {
    for (int essai = 0; essai < 3; ++essai) {
      ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), kEnregX, kEnregY); }));
      if (WaitStatus(prog_, "etat_tracer", etat, 5000)) return;
    }
    FAIL() << "etat_tracer=" << prog_.StatusNumber("etat_tracer");
  }
};

TEST_F(EtatsPage, TheKeysOfAPaperTraceGoWhenItStops) {
  Demarrer();
  ASSERT_TRUE(prog_.FindKey("Auto"));
  ASSERT_NO_FATAL_FAILURE(Enregistrement(1));
  EXPECT_TRUE(WaitUntil([&] { return prog_.FindKey("Vitesse papier") && !prog_.FindKey("Auto"); }, 10000));
  StatusKey vitesse;
  ASSERT_TRUE(prog_.FindKey("Vitesse papier", &vitesse));
  EXPECT_TRUE(WaitUntil([&] { return ToucheDessinee(vitesse); }, 10000));

  ASSERT_NO_FATAL_FAILURE(Enregistrement(0));
  EXPECT_TRUE(WaitUntil(
      [&] { return prog_.FindKey("Auto") && !prog_.FindKey("Annotation") && !prog_.FindKey("Vitesse papier"); },
      10000));
  StatusKey autoset;
  ASSERT_TRUE(prog_.FindKey("Auto", &autoset));
  EXPECT_TRUE(WaitUntil([&] { return ToucheDessinee(autoset) && !ToucheDessinee(vitesse); }, 10000))
      << "the column still shows the keys of the trace";
}

TEST_F(EtatsPage, TheFileStatusStaysInsideTheStatusLine) {
  Demarrer();
  ClientTcp c;
  ASSERT_TRUE(c.Connect(PortOfRoot(root_), 20000));
  ASSERT_TRUE(c.Send("MODE FILE"));
  ASSERT_EQ(c.Ask("MODE ?"), ":MODE FILE");
  ASSERT_TRUE(c.Send("RECORD ON"));
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("acquis_trans") > 0; }, 20000));
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 20000));
  const int bas = static_cast<int>(prog_.StatusNumber("fin_status_y"));
  ASSERT_GT(bas, 10);
  // The band under the status line, down to the chart, holds no text: one colour all along.
  auto bandeUnie = [&] {
    std::vector<uint32_t> v;
    if (!xh::ReadRegion(Injector(), 0, bas, 700, 12, &v) || v.empty()) return false;
    for (uint32_t p : v)
      if ((p & 0xFFFFFF) != (v[0] & 0xFFFFFF)) return false;
    return true;
  };
  // The status line shows the file's texts: dark pixels on its light background.
  auto texteDansLaLigne = [&] {
    std::vector<uint32_t> v;
    if (!xh::ReadRegion(Injector(), 40, 2, 600, bas - 4, &v)) return false;
    int sombres = 0;
    for (uint32_t p : v) sombres += ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
    return sombres > 20;
  };
  EXPECT_TRUE(WaitUntil([&] { return texteDansLaLigne(); }, 20000)) << "no file status in the line";
  // Over several refreshes of the running recording.
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(SendAndWaitRead(prog_, [] { return true; }, 0));
    EXPECT_TRUE(bandeUnie()) << "text under the status line while recording";
  }
  ASSERT_TRUE(c.Send("RECORD OFF"));
  ASSERT_TRUE(WaitStatus(prog_, "acquis_trans", 0, 30000));
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(SendAndWaitRead(prog_, [] { return true; }, 0));
    EXPECT_TRUE(bandeUnie()) << "text left under the status line after the stop";
  }
}

// A mode set remotely opens the trigger page, drawn over the graph page and its keys, and the
// mode icon of the base bar follows; each change of mode does so again.
TEST_F(EtatsPage, ARemoteModeChangeOpensTheTriggerPageOfTheNewMode) {
  Demarrer();
  const std::vector<StatusKey> touches = prog_.Keys();
  ASSERT_GE(touches.size(), 4u);
  auto zone = [&](int x, int y, int l, int h) {
    std::vector<uint32_t> v;
    EXPECT_TRUE(xh::ReadRegion(Injector(), x, y, l, h, &v));
    return v;
  };
  // The mode icon: the base bar's square left of the main-page key (x 1060..1130 below the clock).
  auto icone = [&] { return zone(1065, 25, 60, 40); };
  // Every control of the trigger page the status file lists is drawn over what the graph page
  // showed there, and no key of the graph page is left in the column.
  const std::vector<uint32_t> graphe = zone(0, 0, 1280, 800);
  auto pageDessinee = [&] {
    if (prog_.StatusNumber("type_ihm") != cIHMDeclench) return false;
    const std::vector<std::string> ctl = prog_.StatusLines("ctl");
    if (ctl.empty()) return false;
    std::vector<uint32_t> v;
    if (!xh::ReadRegion(Injector(), 0, 0, 1280, 800, &v) || v.size() != graphe.size()) return false;
    auto change = [&](int x, int y) { return v[static_cast<size_t>(y) * 1280 + x] != graphe[static_cast<size_t>(y) * 1280 + x]; };
    for (const std::string& l : ctl) {
      int type = 0, x = 0, y = 0, w = 0, h = 0;
      if (std::sscanf(l.c_str(), "%d,%d,%d,%d,%d", &type, &x, &y, &w, &h) != 5 || w <= 0 || h <= 0) continue;
      bool vu = false;
      for (int yy = y; yy < y + h && yy < 800 && !vu; ++yy)
        for (int xx = x; xx < x + w && xx < 1280 && !vu; ++xx) vu = change(xx, yy);
      if (!vu) return false;
    }
    for (const StatusKey& k : touches)
      if (!change(k.x + 4, k.cy()) && !change(k.x + k.l / 2, k.cy())) return false;
    return true;
  };
  const std::vector<uint32_t> iconeDirect = icone();
  ClientTcp c;
  ASSERT_TRUE(c.Connect(PortOfRoot(root_), 20000));
  ASSERT_TRUE(c.Send("MODE MEMORY"));
  EXPECT_TRUE(WaitUntil(pageDessinee, 20000)) << "type_ihm=" << prog_.StatusNumber("type_ihm");
  EXPECT_EQ(c.Ask("MODE ?").substr(0, 8), ":MODE ME");
  EXPECT_TRUE(WaitUntil([&] { return icone() != iconeDirect; }, 20000)) << "the mode icon stays the direct one";
  const std::vector<uint32_t> iconeMemoire = icone();

  ASSERT_TRUE(c.Send("MODE FILE"));
  EXPECT_TRUE(WaitUntil([&] { return icone() != iconeMemoire && icone() != iconeDirect; }, 20000))
      << "the mode icon does not show the file mode";
  EXPECT_TRUE(WaitUntil(pageDessinee, 20000));
  ASSERT_TRUE(c.Send("MODE DIRECT"));
  EXPECT_TRUE(WaitUntil([&] { return icone() == iconeDirect; }, 20000)) << "the mode icon does not come back";
  EXPECT_TRUE(WaitUntil(pageDessinee, 20000));
  EXPECT_EQ(c.Ask("MODE ?").substr(0, 8), ":MODE DI");
}

}  // namespace
