// A memory acquisition traced on paper through the running recorder with paper emulation
// ("DWE") on the simulated device: the acquisition and the trace are asked over the remote port,
// the strip right of the screen scrolls with the trace, and each strip column is the line the head
// model captured for it, squeezed into the strip's 800 rows.
#include <gtest/gtest.h>

#include <algorithm>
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
constexpr int kPointsPapier = 2000;   // the 250 mm paper grid in dots

// The strip squeezes the paper width into its 800 rows, dot 0 at the bottom: a row is lit when
// any dot of its share is.
bool RangAllume(const Vidage& v, size_t ligne, int rang) {
  const int debut = rang * kPointsPapier / kHauteur;
  const int fin = std::max(debut + 1, (rang + 1) * kPointsPapier / kHauteur);
  for (int d = debut; d < fin; ++d)
    if (v.Point(ligne, d)) return true;
  return false;
}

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
  // The strip once the periodic display has drawn what the head sent last (it stands still),
  // and the emulation ring's counts from a status written after that.
  void BandeStable(std::vector<uint32_t>* bande, std::string* temul) {
    *bande = Bande();
    ASSERT_TRUE(WaitUntil(
        [&] {
          std::vector<uint32_t> b = Bande();
          const bool stable = b == *bande;
          *bande = std::move(b);
          return stable;
        },
        10000));
    const long long ecrit = prog_.StatusNumber("mono_ns");
    ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("mono_ns") != ecrit; }, 10000));
    *temul = prog_.Statut()["temul"];
  }
  // Each strip column, newest first, is the next earlier captured line: a full ring drops lines
  // when the display falls behind (counted), so the strip is the captured lines' tail with at
  // most that many left out.
  static void BandeEstLaFinDuVidage(const Vidage& v, const std::vector<uint32_t>& apres, const std::string& temul) {
    int ecr = -1;
    unsigned perdues = 0;
    ASSERT_EQ(std::sscanf(temul.c_str(), "%d,%u", &ecr, &perdues), 2) << temul;
    size_t j = v.largeur;   // the next captured line to match is below j
    unsigned sautees = 0;
    std::vector<size_t> trous;
    std::vector<bool> vue(kBandeL, false);
    for (int age = 1; age <= kAnneau && j > 0; ++age) {   // a short paper fills part of the ring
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
          if (blanc != RangAllume(v, k, kHauteur - 1 - y)) return false;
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
  }
  ClientTcp c_;
};

TEST_F(MemoireSurPapier, PlotRecTracesTheMemoryOnTheStripAsTheHeadPrintsIt) {
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DWE", {"VKR_FPGA=sim", "VKR_PAPER_DUMP=/var/log/mem"}));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();
  ASSERT_TRUE(c_.Connect(PortOfRoot(root_), 20000));
  c_.Ask("*ESR?");   // clears the power-on bit

  // Channel 1 alone, in one 90 mm track from the top edge (dots 1280..2000, inside the strip), 1 ms
  // samples traced at 20 samples a millimetre.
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
  std::vector<uint32_t> apres;
  std::string temul;
  ASSERT_NO_FATAL_FAILURE(BandeStable(&apres, &temul));
  ASSERT_NE(avant, apres) << "the strip did not scroll";
  Quitter();

  Vidage v;
  ASSERT_TRUE(WaitUntil([&] { return Lire(root_ + "/var/log/mem.pbm", &v); }, 10000)) << "no head dump";
  ASSERT_EQ(v.hauteur, 2048u);
  ASSERT_GE(v.largeur, static_cast<size_t>(kBandeL)) << "fewer lines than the strip holds";
  ASSERT_NO_FATAL_FAILURE(BandeEstLaFinDuVidage(v, apres, temul));
  // The curve stays in its track, between dots 1280 and 2000.
  size_t dansLaPiste = 0;
  for (size_t x = 0; x < v.largeur; ++x)
    for (int dot = 1290; dot < 1990; ++dot)
      if (v.Point(x, dot)) {
        ++dansLaPiste;
        break;
      }
  EXPECT_GE(dansLaPiste, v.largeur / 2);
}

// A remote WRIte while the paper stands prints the message on its own (the text from column 4:
// its cells alone, in dots 992..1983 for 62 characters) and leaves the paper stopped; CAPtion
// then prints the set-up printout, which ends like a trace. The strip holds the tail of both.
TEST_F(MemoireSurPapier, RemoteMessageAloneThenThePrintoutScrollOnTheStrip) {
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DWE", {"VKR_FPGA=sim", "VKR_PAPER_DUMP=/var/log/pages"}));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();
  ASSERT_TRUE(c_.Connect(PortOfRoot(root_), 20000));
  c_.Ask("*ESR?");
  const std::string dump = root_ + "/var/log/pages.pbm";
  const std::string texte = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz";
  ASSERT_EQ(texte.size(), 62u);

  const std::vector<uint32_t> avant = Bande();
  ASSERT_TRUE(c_.Send("WRIte \"" + texte + "\""));
  Vidage v;
  ASSERT_TRUE(WaitUntil([&] { return Lire(dump, &v) && v.largeur >= 32; }, 30000)) << "the message did not print";
  EXPECT_EQ(std::atoi(c_.Ask("*ESR?").c_str()), 0);
  EXPECT_TRUE(WaitStatus(prog_, "etat_tracer", 0, 10000)) << "the stopped state comes back after the message";
  size_t lignesEcrites = 0;
  for (size_t x = 0; x < v.largeur; ++x) {
    bool point = false;
    for (int dot = 0; dot < 2048; ++dot) {
      if (!v.Point(x, dot)) continue;
      point = true;
      ASSERT_TRUE(dot >= 992 && dot < 1984) << "line " << x << " has dot " << dot << " outside the message's cells";
    }
    if (point) ++lignesEcrites;
  }
  EXPECT_GE(lignesEcrites, 16u);
  std::vector<uint32_t> apres;
  std::string temul;
  ASSERT_NO_FATAL_FAILURE(BandeStable(&apres, &temul));
  ASSERT_NE(avant, apres);
  ASSERT_NO_FATAL_FAILURE(BandeEstLaFinDuVidage(v, apres, temul));
  const size_t message = v.largeur;

  ASSERT_TRUE(c_.Send("CAPtion"));
  ASSERT_TRUE(WaitUntil([&] { return Lire(dump, &v) && v.largeur > message + 200; }, 60000))
      << "the printout did not print";
  ASSERT_TRUE(WaitStatus(prog_, "etat_tracer", 0, 30000)) << "the printout did not end";
  ASSERT_TRUE(WaitUntil([&] {
    Vidage w;
    return Lire(dump, &w) && w.largeur == v.largeur;
  }, 10000));
  ASSERT_NO_FATAL_FAILURE(BandeStable(&apres, &temul));
  Lire(dump, &v);
  ASSERT_NO_FATAL_FAILURE(BandeEstLaFinDuVidage(v, apres, temul));
  Quitter();
}

}  // namespace
