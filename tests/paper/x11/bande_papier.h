// The running recorder with paper emulation ("DWE", screen 1480 wide) on the simulated device:
// the strip right of the screen read back and matched with the print head's dump, each strip
// column being a captured line squeezed across the strip's 800 rows (a row is set when any dot of
// its share of the paper width is). Shared by the paper's end-to-end tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

inline constexpr int kBandeX = 1280;   // the strip: x = 1280..1479, the whole height
inline constexpr int kBandeL = 200;
inline constexpr int kHauteur = 800;
inline constexpr int kAnneau = 201;    // lines of the emulation ring; column = ring index % 200

class BandePapierTest : public RecorderScreenTest {
 protected:
  int ScreenW() const override { return 1480; }
  void SetUp() override {
    RecorderScreenTest::SetUp();
    ASSERT_TRUE(GiveRestartMarks(root_));
    ASSERT_TRUE(GiveSerialNumber(root_));
    ASSERT_TRUE(GiveOwnPort(root_));
  }
  // The recorder on the simulated device with the head's dump at <root><dump>.pbm, on its graph
  // page, with the remote port connected.
  void Demarrer(const std::string& dump) {
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DWE", {"VKR_FPGA=sim", "VKR_PAPER_DUMP=" + dump}));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    ASSERT_TRUE(c_.Connect(PortOfRoot(root_), 20000));
    c_.Ask("*ESR?");   // clears the power-on bit
  }
  // Each command sent and accepted (no error in the status byte).
  void Commandes(const std::vector<std::string>& commandes) {
    for (const std::string& commande : commandes) {
      ASSERT_TRUE(c_.Send(commande));
      ASSERT_EQ(std::atoi(c_.Ask("*ESR?").c_str()), 0) << commande;
    }
  }
  std::vector<uint32_t> Bande() {
    std::vector<uint32_t> v;
    EXPECT_TRUE(xh::ReadRegion(Injector(), kBandeX, 0, kBandeL, kHauteur, &v));
    return v;
  }
  void Quitter() {
    xh::MovePointer(Injector(), 640, 400);
    ASSERT_TRUE(xh::TapKeycode(Injector(), 110));   // Home: the quit key in debug mode
    ASSERT_TRUE(prog_.Wait(30000)) << "still running after the quit key";
  }
  // The strip once the periodic display has drawn every line the head sent (the status says the
  // strip's next line is the ring's next), read twice alike, and the emulation ring's counts from
  // that status.
  void BandeStable(std::vector<uint32_t>* bande, std::string* temul) {
    bande->clear();
    temul->clear();
    ASSERT_TRUE(WaitUntil(
        [&] {
          const std::string t = prog_.Statut()["temul"];
          int ecr = -1, points = 0, lec = -2;
          unsigned perdues = 0;
          if (std::sscanf(t.c_str(), "%d,%u,%d,%d", &ecr, &perdues, &points, &lec) != 4 || ecr != lec) return false;
          std::vector<uint32_t> b = Bande();
          const bool stable = b == *bande && t == *temul;
          *bande = std::move(b);
          *temul = t;
          return stable;
        },
        30000))
        << "the strip never showed the ring's last line: " << *temul;
  }
  // Each strip column, newest first, is the next earlier captured line: a full ring drops lines
  // when the display falls behind (counted), so the strip is the captured lines' tail with at
  // most that many left out.
  static void BandeEstLaFinDuVidage(const Vidage& v, const std::vector<uint32_t>& apres, const std::string& temul) {
    int ecr = -1, points = 0;
    unsigned perdues = 0;
    ASSERT_EQ(std::sscanf(temul.c_str(), "%d,%u,%d", &ecr, &perdues, &points), 3) << temul;
    ASSERT_GE(points, kHauteur) << temul;
    // Strip row y (from the top) shows paper dots [debut, fin) of row 799 - y from the bottom.
    std::vector<std::pair<int, int>> parts(kHauteur);
    for (int y = 0; y < kHauteur; ++y) {
      const int rang = kHauteur - 1 - y;
      const int debut = rang * points / kHauteur;
      parts[static_cast<size_t>(y)] = {debut, std::min(2048, std::max(debut + 1, (rang + 1) * points / kHauteur))};
    }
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
          bool point = false;
          for (int d = parts[static_cast<size_t>(y)].first; d < parts[static_cast<size_t>(y)].second && !point; ++d)
            point = v.Point(k, d);
          if (blanc != point) return false;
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
