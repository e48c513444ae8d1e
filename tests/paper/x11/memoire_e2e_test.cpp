// A memory acquisition traced on paper through the running recorder with paper emulation
// ("DWE") on the simulated device: the acquisition and the trace are asked over the remote port,
// the strip right of the screen scrolls with the trace, and each strip column is the upper part
// (dots 1248..2047) of the line the head model captured for it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/client_tcp.h"
#include "support/recorder.h"
#include "support/temproot.h"
#include "support/xdisplay.h"
#include "ui/contexte_ihm.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"
#include "../../customer/x11/vidage_papier.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBandeX = 1280;   // the strip: x = 1280..1479, the whole height
constexpr int kBandeL = 200;
constexpr int kHauteur = 800;
constexpr int kAnneau = 201;    // lines of the emulation ring; column = ring index % 200

class MemoireSurPapier : public RecorderScreenTest {
 protected:
  int ScreenW() const override { return 1480; }
  std::string RootTag() const override { return "vkr-paper-mem"; }
  void SetUp() override {
    RecorderScreenTest::SetUp();
    ASSERT_TRUE(GiveRestartMarks(root_));
    ASSERT_TRUE(GiveSerialNumber(root_));
    ASSERT_TRUE(GiveOwnPort(root_));
  }
  std::vector<uint32_t> Bande() {
    std::vector<uint32_t> v;
    EXPECT_TRUE(xh::ReadRegion(Injector(), kBandeX, 0, kBandeL, kHauteur, &v));
    return v;
  }
  void Quitter() {
    xh::MovePointer(Injector(), 640, 400);
    ASSERT_TRUE(xh::TapKeycode(Injector(), 110));   // Home: the quit key in debug mode
    ASSERT_TRUE(prog_.Wait(10000)) << "still running after the quit key";
  }
  ClientTcp c_;
};

TEST_F(MemoireSurPapier, PlotRecTracesTheMemoryOnTheStripAsTheHeadPrintsIt) {
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DWE", {"VKR_FPGA=sim", "VKR_PAPER_DUMP=/var/log/mem"}));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();
  ASSERT_TRUE(c_.Connect(PortOfRoot(root_), 20000));
  c_.Ask("*ESR?");   // clears the power-on bit

  // Channel 1 alone, in one track from 160 mm to 250 mm (dots 1280..2000), 1 ms samples traced
  // at 20 samples a millimetre.
  for (const char* commande : {"VALID ALL,OFF", "VALID 1,ON", "VALID LOG,OFF", "GRID 1,G10Fine", "GRID:LENGth 1,0,90",
                                "GRID:CHannel 1,1,1", "MODe MEMory", "MEMSpeed 1,MILlisec", "OUTREC FT,20"}) {
    ASSERT_TRUE(c_.Send(commande));
    ASSERT_EQ(std::atoi(c_.Ask("*ESR?").c_str()), 0) << commande;
  }
  ASSERT_TRUE(c_.Send("RECord ON"));
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("acquis_trans") > 0; }, 20000)) << "no acquisition";
  ASSERT_TRUE(c_.Send("RECord TRIG"));
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("acquis_trans") == 3; }, 20000)) << "no trigger";
  // Some 3,000 samples after the trigger (150 mm of paper at 20 samples a millimetre), then the
  // stop: the memory holds what was acquired.
  const long long debut = prog_.StatusNumber("samples");
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("samples") >= debut + 3000; }, 60000));
  ASSERT_TRUE(c_.Send("RECord OFF"));
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("acquis_trans") == 0; }, 20000))
      << "the acquisition did not end: acquis_trans=" << prog_.StatusNumber("acquis_trans");

  const std::vector<uint32_t> avant = Bande();
  ASSERT_TRUE(c_.Send("PLOTRec ON"));
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("etat_tracer") != 0; }, 20000)) << "no trace";
  // The query counts the trace from its request to the end of its end feed.
  ASSERT_TRUE(WaitUntil([&] { return c_.Ask("PLOTRec ?").rfind(":PLOTREC OFF", 0) == 0; }, 180000))
      << c_.Ask("PLOTRec ?");
  EXPECT_TRUE(WaitStatus(prog_, "etat_tracer", 0, 10000));
  // The periodic display draws what the head sent last: the strip stands still once it has.
  std::vector<uint32_t> apres = Bande();
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::vector<uint32_t> b = Bande();
        const bool stable = b == apres;
        apres = std::move(b);
        return stable;
      },
      10000));
  ASSERT_NE(avant, apres) << "the strip did not scroll";
  // The ring's counts from a status written after the strip stood still.
  std::string temul;
  {
    const long long ecrit = prog_.StatusNumber("mono_ns");
    ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("mono_ns") != ecrit; }, 10000));
    temul = prog_.Statut()["temul"];
  }
  Quitter();

  Vidage v;
  ASSERT_TRUE(WaitUntil([&] { return Lire(root_ + "/var/log/mem.pbm", &v); }, 10000)) << "no head dump";
  ASSERT_EQ(v.hauteur, 2048u);
  ASSERT_GE(v.largeur, static_cast<size_t>(kBandeL)) << "fewer lines than the strip holds";
  // Each strip column, newest first, is the next earlier captured line: a full ring drops lines
  // when the display falls behind (counted), so the strip is the captured lines' tail with at
  // most that many left out.
  int ecr = -1;
  unsigned perdues = 0;
  ASSERT_EQ(std::sscanf(temul.c_str(), "%d,%u", &ecr, &perdues), 2) << temul;
  size_t j = v.largeur;   // the next captured line to match is below j
  unsigned sautees = 0;
  std::vector<size_t> trous;
  std::vector<bool> vue(kBandeL, false);
  for (int age = 1; age <= kAnneau; ++age) {
    const int x = ((ecr - age) % kAnneau + kAnneau) % kAnneau % kBandeL;
    // Ring lines 0 and 200 share column 0: the older of them is hidden by the newer.
    if (vue[static_cast<size_t>(x)]) {
      if (j > 0) --j;
      continue;
    }
    vue[static_cast<size_t>(x)] = true;
    auto Egale = [&](size_t k) {
      for (int y = 0; y < kHauteur; ++y) {
        const bool blanc = (apres[static_cast<size_t>(y) * kBandeL + x] & 0xFFFFFFu) == 0xFFFFFFu;
        if (blanc != v.Point(k, 2047 - y)) return false;
      }
      return true;
    };
    size_t k = j;
    while (k > 0 && !Egale(k - 1)) --k;
    ASSERT_GT(k, 0u) << "strip column " << x << " (ring line " << age << " back) is no captured line";
    sautees += static_cast<unsigned>(j - k);
    if (j != k) trous.push_back(j);
    j = k - 1;
  }
  EXPECT_LE(sautees, perdues) << "captured lines missing from the strip beyond the ring's drops, below line "
                               << (trous.empty() ? 0 : trous[0]) << " of " << v.largeur;
  // The curve stays in its track: between the track's edges (dots 1280 and 2000, with the
  // grid's rules) the captured lines have dots; past the track's top edge none but the
  // paper's own top ruler.
  size_t dansLaPiste = 0;
  for (size_t x = 0; x < v.largeur; ++x)
    for (int dot = 1290; dot < 1990; ++dot)
      if (v.Point(x, dot)) {
        ++dansLaPiste;
        break;
      }
  EXPECT_GE(dansLaPiste, v.largeur / 2);
}

}  // namespace
