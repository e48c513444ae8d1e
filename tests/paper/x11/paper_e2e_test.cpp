// The running recorder with paper emulation ("DWE") on a private Xvfb of 1480x800: the record
// key of the main page arms a live paper trace with the default set-up, the paper runs and
// scrolls in the 200-pixel strip right of the screen, and the key again stops it. The strip holds
// the whole paper width: the default sine's crest and trough both show. On the simulated FPGA the
// head model's dump, written when the program ends, holds the printed lines.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/recorder.h"
#include "support/temproot.h"
#include "support/xdisplay.h"
#include "ui/contexte_ihm.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBandeX = 1280;   // the strip: x = 1280..1479, the whole height
constexpr int kBandeL = 200;
constexpr int kHauteur = 800;

class PaperEndToEnd : public RecorderScreenTest {
 protected:
  int ScreenW() const override { return 1480; }
  std::string RootTag() const override { return "vkr-paper-e2e"; }
  void SetUp() override {
    RecorderScreenTest::SetUp();
    // A serial number, so that the start page reports nothing and gives way to the pages, and a
    // port of the run's own.
    ASSERT_TRUE(GiveRestartMarks(root_));
    ASSERT_TRUE(GiveSerialNumber(root_));
    ASSERT_TRUE(GiveOwnPort(root_));
  }

  std::vector<uint32_t> Bande() {
    std::vector<uint32_t> v;
    EXPECT_TRUE(xh::ReadRegion(Injector(), kBandeX, 0, kBandeL, kHauteur, &v));
    return v;
  }
  // Columns of the strip in which at least one pixel differs.
  static int ColonnesChangees(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size() || a.size() != static_cast<size_t>(kBandeL * kHauteur)) return -1;
    int n = 0;
    for (int x = 0; x < kBandeL; ++x) {
      for (int y = 0; y < kHauteur; ++y) {
        if (a[static_cast<size_t>(y) * kBandeL + x] != b[static_cast<size_t>(y) * kBandeL + x]) {
          ++n;
          break;
        }
      }
    }
    return n;
  }
  // Polls a status value for up to timeout_ms.
  bool AttendreStatut(const char* cle, long long valeur, int timeout_ms) {
    return WaitStatus(prog_, cle, valeur, timeout_ms);
  }
  // The paper has stopped (motor and end feed) and the strip has drawn every line it received.
  bool PapierArrete() {
    const auto s = prog_.Statut();
    const auto it = s.find("papier");
    int moteur = -1, avance = -1, ecr = -1, lec = -2;
    return it != s.end() && std::sscanf(it->second.c_str(), "%d,%d,%d,%d", &moteur, &avance, &ecr, &lec) == 4 &&
           moteur == 0 && avance == 0 && ecr == lec;
  }
  // The record key of the main page: the main-page key first (its base bar holds the record
  // key as its second button, left of the soft-key column), then the record key until the trace
  // state becomes `etat`. A press that came while the page was still being drawn is repeated.
  void ToucheEnregistrement(int etat) {
    ASSERT_TRUE(ClickUntil(1170, 35, [&] { return prog_.StatusNumber("type_ihm") == cIHMMode; }))
        << "the main page did not open";
    // The key toggles: it is pressed again only when a press that was read brought nothing.
    ASSERT_TRUE(ClickUntil(955, 35, [&] { return prog_.StatusNumber("etat_tracer") == etat; }))
        << "the record key did not bring the trace state " << etat << ": etat_tracer="
        << prog_.StatusNumber("etat_tracer");
  }
  void Quitter() {
    xh::MovePointer(Injector(), 640, 400);
    ASSERT_TRUE(xh::TapKeycode(Injector(), 110));   // Home: the quit key in debug mode
    ASSERT_TRUE(prog_.Wait(10000)) << "still running after the quit key";
    EXPECT_EQ(prog_.proc().ExitCode(), 0) << prog_.Stderr();
  }
  // Starts the recorder, arms a trace with the record key and lets it run until at least
  // `colonnes` columns of the strip have changed.
  void TracerPendant(int colonnes, const std::vector<std::string>& env, std::vector<uint32_t>* avant,
                     std::vector<uint32_t>* apres) {
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DWE", env));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    // The start page gives way to the graph page (no press may come before: a press at the top
    // right during the start-up resets the set-up).
    ASSERT_TRUE(AttendreStatut("type_ihm", cIHMGraphique, 90000))
        << "type_ihm=" << prog_.StatusNumber("type_ihm") << " " << prog_.Stderr();
    ASSERT_EQ(prog_.StatusNumber("etat_tracer"), 0);
    *avant = Bande();
    ASSERT_NO_FATAL_FAILURE(ToucheEnregistrement(1));
    EXPECT_TRUE(WaitUntil(
        [&] {
          *apres = Bande();
          return ColonnesChangees(*avant, *apres) >= colonnes;
        },
        60000))
        << ColonnesChangees(*avant, *apres) << " columns changed";
    ASSERT_EQ(prog_.StatusNumber("etat_tracer"), 1) << "the trace stopped by itself";
  }

};

TEST_F(PaperEndToEnd, RecordKeyRunsThePaperOnTheStripAndTheKeyAgainStopsIt) {
  std::vector<uint32_t> avant, apres;
  // 5 mm/s is 80 dot lines a second: the ring of 200 columns turns over.
  ASSERT_NO_FATAL_FAILURE(TracerPendant(150, {}, &avant, &apres));

  ASSERT_NO_FATAL_FAILURE(ToucheEnregistrement(0));
  // The end feed (25 mm at 100 mm/s) prints nothing: once the paper has stopped and the strip
  // has drawn all it received, it stays as it is.
  ASSERT_TRUE(WaitUntil([&] { return PapierArrete(); }, 20000)) << prog_.Statut()["papier"];
  const std::vector<uint32_t> a = Bande();
  ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::MovePointer(Injector(), 640, 400); }, 0));
  ASSERT_TRUE(PapierArrete());
  const std::vector<uint32_t> b = Bande();
  EXPECT_EQ(ColonnesChangees(a, b), 0) << "the strip still moves after the stop";
  Quitter();
}

// The rows of the strip a trace line goes through: a lit pixel with a lit pixel in the row above
// or below, beside it or diagonally. The grid's dots stand alone in their column (dotted rows
// every 32 rows, dotted time lines every third row); a column lit over half its height is a solid
// time line and is left out. {-1, -1} when no trace is seen.
std::pair<int, int> RangsDuTrace(const std::vector<uint32_t>& bande) {
  auto allume = [&](int x, int y) { return (bande[static_cast<size_t>(y) * kBandeL + x] & 0xFFFFFF) != 0; };
  std::vector<bool> pleine(kBandeL, false);
  for (int x = 0; x < kBandeL; ++x) {
    int n = 0;
    for (int y = 0; y < kHauteur; ++y) n += allume(x, y);
    pleine[x] = n > kHauteur / 2;
  }
  int haut = -1, bas = -1;
  for (int y = 0; y < kHauteur; ++y) {
    for (int x = 0; x < kBandeL; ++x) {
      if (pleine[x] || !allume(x, y)) continue;
      bool lie = false;
      for (int dy : {-1, 1})
        for (int dx = -1; dx <= 1 && !lie; ++dx) {
          const int xx = x + dx, yy = y + dy;
          lie = xx >= 0 && xx < kBandeL && yy >= 0 && yy < kHauteur && !pleine[xx] && allume(xx, yy);
        }
      if (!lie) continue;
      if (haut < 0) haut = y;
      bas = y;
    }
  }
  return {haut, bas};
}

TEST_F(PaperEndToEnd, TheDefaultSineShowsItsCrestAndTroughOnTheStrip) {
  // A1's band is the whole paper width, 250 mm, and its sine is centred in it: the crest in the
  // top quarter of the strip, the trough in the bottom quarter, the two at the same distance
  // from the middle, neither cut at the strip's edge.
  std::vector<uint32_t> avant, apres;
  ASSERT_NO_FATAL_FAILURE(TracerPendant(200, {}, &avant, &apres));
  std::pair<int, int> rangs{-1, -1};
  EXPECT_TRUE(WaitUntil(
      [&] {
        rangs = RangsDuTrace(Bande());
        return rangs.first > 0 && rangs.first < kHauteur / 4 && rangs.second >= kHauteur * 3 / 4 &&
               rangs.second < kHauteur - 1 && std::abs(rangs.first + rangs.second - (kHauteur - 1)) <= 8;
      },
      60000))
      << "trace rows " << rangs.first << ".." << rangs.second;
  ASSERT_NO_FATAL_FAILURE(ToucheEnregistrement(0));
  Quitter();
}

TEST_F(PaperEndToEnd, OnTheSimulatedDeviceTheDumpHoldsThePrintedLines) {
  std::vector<uint32_t> avant, apres;
  // On the simulated device the samples, and so the paper, slow down on a loaded machine (the
  // device skips the records its reader is too late for): the strip has moved, by how much is
  // not checked here.
  ASSERT_NO_FATAL_FAILURE(
      TracerPendant(16, {"VKR_FPGA=sim", "VKR_PAPER_DUMP=/var/log/e2e"}, &avant, &apres));
  ASSERT_NO_FATAL_FAILURE(ToucheEnregistrement(0));
  ASSERT_TRUE(WaitUntil([&] { return PapierArrete(); }, 20000)) << prog_.Statut()["papier"];
  Quitter();

  // The dump is written when the paper stops, on a thread of the head model: wait for the PNG,
  // which is written once the PBM is complete.
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::error_code ec;
        return fs::file_size(root_ + "/var/log/e2e.png", ec) > 0 && !ec;
      },
      20000));
  // P4: "P4\n<lines> 2048\n", then 2048 rows of (lines + 7) / 8 bytes, a set dot black.
  std::ifstream f(root_ + "/var/log/e2e.pbm", std::ios::binary);
  ASSERT_TRUE(f.good()) << "no dump under the root";
  std::string magique;
  size_t largeur = 0, hauteur = 0;
  f >> magique >> largeur >> hauteur;
  f.get();
  ASSERT_EQ(magique, "P4");
  ASSERT_EQ(hauteur, 2048u);
  // The lines of the run were printed (80 a second at full pace; the end feed prints none).
  EXPECT_GE(largeur, 16u);
  const std::vector<char> octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const size_t parRangee = (largeur + 7) / 8;
  ASSERT_EQ(octets.size(), parRangee * hauteur);
  size_t colonnesImprimees = 0;
  for (size_t x = 0; x < largeur; ++x) {
    for (size_t y = 0; y < hauteur; ++y) {
      if ((static_cast<uint8_t>(octets[y * parRangee + x / 8]) & (0x80u >> (x % 8))) != 0) {
        ++colonnesImprimees;
        break;
      }
    }
  }
  // Every printed line carries at least the edge ruler and the grid.
  EXPECT_EQ(colonnesImprimees, largeur);
  const auto png = fs::file_size(root_ + "/var/log/e2e.png");
  EXPECT_GT(png, 0u);
}

}  // namespace
