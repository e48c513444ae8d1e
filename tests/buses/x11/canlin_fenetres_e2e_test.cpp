// The running recorder in CAN/LIN mode on the simulated FPGA, with a frame log on all four
// buses: the CAN/LIN page opened from the main page's key, its table at its computed place, the
// identifier filter typed on the keypad key by key, and the stored settings kept by the mode's
// start.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "buses/confcanlin.h"
#include "support/recorder.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

// 1,200 frames over two seconds on the four buses; five LIN 1 error frames of identifier 21 and
// no other frame with that identifier.
std::string JournalTrames() {
    std::string t;
    char l[96];
    for (int i = 0; i < 1195; ++i) {
        const double s = 0.01 + i * 2.0 / 1200;
        switch (i % 4) {
            case 0: std::snprintf(l, sizeof l, "(%.6f) can1 %03X#01020304\n", s, 0x100 + i % 50); break;
            case 1: std::snprintf(l, sizeof l, "(%.6f) can2 %03X#0506\n", s, 0x200 + i % 50); break;
            case 2: std::snprintf(l, sizeof l, "(%.6f) lin1 %02X#0102\n", s, i % 0x20); break;
            default: std::snprintf(l, sizeof l, "(%.6f) lin2 %02X#0304\n", s, i % 0x20); break;
        }
        t += l;
    }
    for (int k = 1; k <= 5; ++k) {
        std::snprintf(l, sizeof l, "(%.6f) lin1 21#0A0B E\n", 0.3 * k);
        t += l;
    }
    return t;
}

std::string Reglages() {
    tConfig_7395_CANLIN c;
    std::memset(&c, 0, sizeof c);
    c.ValiditeVoie1Can = c.ValiditeVoie2Can = c.ValiditeVoie1Lin = c.ValiditeVoie2Lin = 1;
    c.VitesseCanVoie1 = c.VitesseCanVoie2 = c.VitesseCanFDVoie1 = c.VitesseCanFDVoie2 = 500000;
    c.SAMPLINGPTCAN1 = c.SAMPLINGPTCAN2 = 0.8;
    c.TensionCAN1 = c.TensionCAN2 = 5;
    c.VitesseLinVoie1 = c.VitesseLinVoie2 = 19200;
    c.NVoieVisu = 18;
    for (int i = 0; i < 64; ++i) c.paramlinentree.datalengthvoie1[i] = c.paramlinentree.datalengthvoie2[i] = 2;
    std::snprintf(c.cheminfichiercsvcanlin, sizeof c.cheminfichiercsvcanlin, "/var/ftp/HD/");
    std::snprintf(c.canlinnomfichier, sizeof c.canlinnomfichier, "trames");
    return std::string(reinterpret_cast<const char*>(&c), sizeof c);
}

class CanLinE2E : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-canlin"; }
  void SetUp() override {
    RecorderScreenTest::SetUp();
    ASSERT_TRUE(GiveOwnPort(root_, "CANLIN\n"));
    ASSERT_TRUE(GiveSerialNumber(root_));
    ASSERT_TRUE(WriteHostFile(root_ + "/platform/canlin/frames.log", JournalTrames()));
    // A first run leaves a set-up (a start without one resets every setting, the buses' too);
    // the buses' record is written after it, then the recorder starts again.
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", {"VKR_FPGA=sim"}));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    prog_.Stop();
    std::remove((root_ + "/var/log/vkr-status").c_str());
    ASSERT_TRUE(WriteHostFile(root_ + "/root/vkr7395/zudazi/ConfCANLIN.bin", Reglages()));
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW",
                            {"VKR_FPGA=sim", "VKR_CANLIN_LOG=" + root_ + "/var/log/canlin.log"}));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  }
  uint32_t Ecran(int x, int y) {
    uint32_t rgb = 0;
    EXPECT_TRUE(xh::ReadPixel(Injector(), x, y, &rgb));
    return rgb & 0xFFFFFF;
  }
  static bool Proche(uint32_t a, uint32_t b) {
    for (int s = 0; s < 24; s += 8)
      if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > 6) return false;
    return true;
  }
  void Geometrie() {
    h_ = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    fin_ = static_cast<int>(prog_.StatusNumber("fin_status_y"));
    X_ = 1280 / 4 - 5;
    Y_ = fin_;
    W_ = 1280 - X_;
    H_ = 800 - fin_;
  }
  int PX(double k) const { return X_ + static_cast<int>(k * W_); }
  int PY(double k) const { return Y_ + static_cast<int>(k * H_); }
  // Colour of the first cell of table row r, in its top margin.
  uint32_t Cellule(int r, double bord) { return Ecran(PX(bord) + h_ / 2, PY(0.139) + r * static_cast<int>(0.056 * H_) + 3); }

  int h_ = 0, fin_ = 0, X_ = 0, Y_ = 0, W_ = 0, H_ = 0;
};

constexpr uint32_t cVertClair = 0x80FF80;
constexpr uint32_t cRouge = 0xFF0000;
constexpr uint32_t cBlanc = 0xFFFFFF;

TEST_F(CanLinE2E, PageFromTheMainKeyAndIdentifierFilterOnTheKeypad) {
    // The main page, then its vehicle-bus key in the settings panel's cell (0, 2).
    ASSERT_TRUE(WaitUntil(
        [&] {
          if (prog_.StatusNumber("type_ihm") == cIHMMode) return true;
          xh::Click(Injector(), 1170, 35);
          return WaitStatus(prog_, "type_ihm", cIHMMode, 1500);
        },
        30000))
        << prog_.Stderr();
    Geometrie();
    ASSERT_GT(h_, 4);
    const int l = W_ * 3 / 4 - 2 * h_, hp = H_ / 2, bh = 7 * h_ / 2;
    const int gx = (l - 27 * h_) / 4, gy = (hp - 3 * bh) / 4;
    const int cx = X_ + h_ + gx + 9 * h_ / 2, cy = Y_ + h_ + gy + 2 * (bh + gy) + bh / 2;
    // A press that came while the page was still being drawn is made again.
    ASSERT_TRUE(WaitUntil(
        [&] {
          if (prog_.StatusNumber("type_ihm") == cIHM_CANAFF) return true;
          xh::Click(Injector(), cx, cy);
          return WaitStatus(prog_, "type_ihm", cIHM_CANAFF, 3000);
        },
        30000))
        << prog_.Stderr();
    // Light-green headers at their computed place.
    EXPECT_TRUE(WaitUntil([&] { return Proche(Ecran(PX(0.021) + h_ / 2, PY(0.139) - 3), cVertClair); }, 5000));
    // Identifier filter: the "ID" header opens the keypad at the touch point; "2", "1", "Valider".
    const int tx = PX(0.021) + static_cast<int>(0.124 * W_) / 2, ty = PY(0.028) + static_cast<int>(0.111 * H_) / 2;
    ASSERT_TRUE(xh::Click(Injector(), tx, ty));
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHM_CAN, 10000));
    const int k = 5 * h_ / 4;
    // Each key once the keypad's display field shows the previous one (it redraws per key).
    auto champ = [&] {
      std::string s;
      for (int x = tx + 2 * h_; x < tx + 14 * h_; x += 2) s += std::to_string(Ecran(x, ty + h_ + 3 * h_ / 2)) + ",";
      return s;
    };
    // A press the loaded program missed (no change for 8 s) is made again.
    auto touche = [&](int x, int y) {
      const std::string avant = champ();
      for (int essai = 0; essai < 3; ++essai) {
        if (!xh::Click(Injector(), x, y)) return false;
        if (WaitUntil([&] { return champ() != avant; }, 8000)) return true;
      }
      return false;
    };
    ASSERT_TRUE(touche(tx + 8 * h_ / 2 + k, ty + 10 * h_ / 2 + k));    // "2"
    ASSERT_TRUE(touche(tx + 2 * h_ / 2 + k, ty + 10 * h_ / 2 + k));    // "1"
    ASSERT_TRUE(xh::Click(Injector(), tx + 24 * h_ / 2 + 7 * h_ / 4, ty + 28 * h_ / 2 + k));   // "Valider"
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHM_CANAFF, 10000));
    // The page is back with the filter in force: fifteen rows in the table's cells, none red.
    const double bords[4] = {0.021, 0.021 + 0.124, 0.021 + 0.124 + 0.093, 0.021 + 0.124 + 0.093 + 0.381};
    auto tableau = [&] {
      for (int r = 0; r < 15; ++r)
        for (double b : bords)
          if (!Proche(Cellule(r, b), cBlanc) && !Proche(Cellule(r, b), cRouge)) return false;
      return true;
    };
    EXPECT_TRUE(WaitUntil(tableau, 10000)) << prog_.Stderr();
    // The settings kept from the file the test gave (buses in use), the filter not in the file.
    const std::string conf = ReadHostFile(root_ + "/root/vkr7395/zudazi/ConfCANLIN.bin");
    ASSERT_EQ(conf.size(), sizeof(tConfig_7395_CANLIN));
    EXPECT_EQ(conf[offsetof(tConfig_7395_CANLIN, ValiditeVoie1Can)], 1);
    EXPECT_EQ(conf[offsetof(tConfig_7395_CANLIN, ValiditeVoie1Lin)], 1);
}

}  // namespace
