// Vodor threshold lines in the running recorder on the simulated device: GRID:LINe over the
// remote puts the channel's two marks on every dot line printed after it, at the dots its scale
// and paper track give, as the print head's dump shows.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "customer/x11/vidage_papier.h"
#include "support/client_tcp.h"
#include "support/recorder.h"
#include "support/temproot.h"

namespace {

void Dormir(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class VodorEnDirect : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-vodor"; }
  void SetUp() override {
    RecorderScreenTest::SetUp();
    ASSERT_TRUE(GiveRestartMarks(root_));
    ASSERT_TRUE(GiveSerialNumber(root_));
    ASSERT_TRUE(GiveOwnPort(root_, "VODOR\n"));
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", {"VKR_FPGA=sim", "VKR_PAPER_DUMP=/var/log/vodor"}));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(c_.Connect(PortOfRoot(root_), 20000));
    c_.Ask("*ESR?");   // clears the power-on bit
  }
  int Esr() { return std::atoi(c_.Ask("*ESR?").c_str()); }
  // Runs the paper until the dump holds at least `lignes` more lines than `depuis` (the head
  // model writes it each time the paper stops); the dump read last is left in v_.
  void Imprimer(size_t depuis, size_t lignes) {
    for (int essai = 0; essai < 20; ++essai) {
      ASSERT_TRUE(c_.Send("RECord ON"));
      ASSERT_TRUE(WaitStatus(prog_, "etat_tracer", 1, 20000)) << "the paper did not start";
      Dormir(500);
      const size_t avant = v_.largeur;
      ASSERT_TRUE(c_.Send("RECord OFF"));
      ASSERT_TRUE(WaitStatus(prog_, "etat_tracer", 0, 20000)) << "the paper did not stop";
      WaitUntil([&] { return Lire(root_ + "/var/log/vodor.pbm", &v_) && v_.largeur > avant; }, 10000);
      if (v_.largeur >= depuis + lignes) return;
    }
    FAIL() << "the paper printed " << v_.largeur - depuis << " lines";
  }
  // Dots set on every line of [de, a) and not on every line of [0, avant).
  std::set<int> Marques(size_t de, size_t a, size_t avant) const {
    std::set<int> s;
    for (int dot = 0; dot < static_cast<int>(v_.hauteur); ++dot) {
      bool partout = true, avantPartout = true;
      for (size_t x = de; x < a && partout; ++x) partout = v_.Point(x, dot);
      for (size_t x = 0; x < avant && avantPartout; ++x) avantPartout = v_.Point(x, dot);
      if (partout && !avantPartout) s.insert(dot);
    }
    return s;
  }
  ClientTcp c_;
  Vidage v_;
};

TEST_F(VodorEnDirect, GridLineMarksEveryLinePrintedAfterIt) {
  // Channel 1 from -10 to 10; no grid or boundaries to print.
  ASSERT_TRUE(c_.Send("GRATicule WOUT,FIne"));
  ASSERT_TRUE(c_.Send("CHART:BOUndary WOUT"));
  ASSERT_TRUE(c_.Send("CHAN 1;RANGE 20,0,0"));
  ASSERT_EQ(Esr(), 0);

  ASSERT_NO_FATAL_FAILURE(Imprimer(0, 20));
  const size_t l0 = v_.largeur;
  // Limits at the scale's ends: the two edges of the channel's track.
  ASSERT_TRUE(c_.Send("GRID:LINe 1,-10,10,1,ON"));
  ASSERT_NO_FATAL_FAILURE(Imprimer(l0, 20));
  const size_t l1 = v_.largeur;
  // A quarter of the scale, width 3: one mark, three dots wide, centred on its dot.
  ASSERT_TRUE(c_.Send("GRID:LINe 1,-5,-5,3,ON"));
  ASSERT_NO_FATAL_FAILURE(Imprimer(l1, 20));
  const size_t l2 = v_.largeur;
  ASSERT_TRUE(c_.Send("GRID:LINe 1,-5,-5,3,OFF"));
  ASSERT_NO_FATAL_FAILURE(Imprimer(l2, 20));
  const size_t l3 = v_.largeur;
  EXPECT_EQ(Esr(), 0);

  // The track's first dot is 8 n + 1 and its last 8 m - 1.
  const std::set<int> bords = Marques(l0, l1, l0);
  ASSERT_EQ(bords.size(), 2u) << "lines " << l0 << ".." << l1;
  const int bas = *bords.begin(), haut = *bords.rbegin();
  EXPECT_EQ(bas % 8, 1) << bas;
  EXPECT_EQ(haut % 8, 7) << haut;
  EXPECT_GT(haut - bas, 8);

  const int quart = static_cast<int>(0.25f * static_cast<float>(haut - bas) + static_cast<float>(bas));
  EXPECT_EQ(Marques(l1, l2, l0), (std::set<int>{quart - 1, quart, quart + 1}));
  // The edges went with the new limits (past the one line the head had composed before the
  // command), and switched off nothing is marked any more.
  for (size_t x = l1 + 1; x < l2; ++x) {
    EXPECT_FALSE(v_.Point(x, bas) && v_.Point(x, haut)) << x;
  }
  EXPECT_TRUE(Marques(l2, l3, l0).empty());
}

}  // namespace
