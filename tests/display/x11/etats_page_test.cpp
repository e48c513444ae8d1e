// The graph page of the running recorder follows the state it shows: the keys of a paper trace
// go when the trace stops, and the file status of a file recording stays inside the status line
// while it runs and after it ends. Keys are read from the status file and probed on the screen.
#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace
