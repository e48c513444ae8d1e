// SENT/PWM channel files in the running recorder on the simulated device (option
// "VORIZIVUZOR"): a PWM source of 1 kHz at 25 % on input 1 and a SENT sensor at a 3 us tick on
// input 1, both channels enabled in the stored set-up; a recording to file started and stopped
// over the remote leaves PWM_10001.txt and SENT_10001.txt in the recording folder, checked by a
// Python reader (csv module). The page of the option, opened from the main page, has one status
// line across the screen's top.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/type_7381_1.h"
#include "support/client_tcp.h"
#include "support/recorder.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "xharness/xcapture.h"

namespace fs = std::filesystem;

namespace {

class SentEnregistrement : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-sent"; }
  void SetUp() override {
    RecorderScreenTest::SetUp();
    ASSERT_TRUE(GiveRestartMarks(root_));
    ASSERT_TRUE(GiveSerialNumber(root_));
    ASSERT_TRUE(GiveOwnPort(root_, "VORIZIVUZOR\n"));
    fs::create_directories(root_ + "/platform/sim");
    ASSERT_TRUE(WriteHostFile(root_ + "/platform/sim/scene", "pwm 0 1000 25\nsent 0 3.0 5 123456\n"));
  }
  // The factory set-up of a first start (SENT/PWM option on, every channel off) with PWM 1 and
  // SENT 1 switched on, then the recorder starts.
  void Demarrer() {
    ASSERT_NO_FATAL_FAILURE(ReglerAvantDepart(
        [](ReglageImage& r) {
          const size_t o = offsetof(tConfig_7381_1, ZudaziDiri);
          tPWM_SENT ps = ReglageImage::Lire<tPWM_SENT>(r.config, o);
          ASSERT_EQ(ps.SENT_ValiditeOption, 1);
          ps.SENT_Validite = 1 | (int64_t{1} << 20);
          ps.SENT_Vitesse = 0;
          r.Config(o, ps);
        },
        "DW", {"VKR_FPGA=sim"}));
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", {"VKR_FPGA=sim"}));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  }
};

TEST_F(SentEnregistrement, FileRecordingWritesTheEnabledChannelsFiles) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  ClientTcp c;
  ASSERT_TRUE(c.Connect(PortOfRoot(root_), 20000));
  c.Ask("*ESR?");
  ASSERT_TRUE(c.Send("MODe FILE"));
  ASSERT_EQ(std::atoi(c.Ask("*ESR?").c_str()), 0);
  ASSERT_TRUE(c.Send("RECord ON"));
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("acquis_trans") > 0; }, 60000)) << "no recording";
  // A second's worth of PWM lines (one per 900 us interval with a rising edge), then the stop.
  std::string pwm;
  ASSERT_TRUE(WaitUntil([&] {
    for (const auto& e : fs::recursive_directory_iterator(root_ + "/var/ftp/HD"))
      if (e.path().filename() == "PWM_10001.txt" && e.file_size() > 20000) pwm = e.path().string();
    return !pwm.empty();
  }, 60000)) << "no PWM file";
  ASSERT_TRUE(c.Send("RECord OFF"));
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("acquis_trans") == 0; }, 60000)) << "not stopped";
  prog_.Stop();

  const fs::path dossier = fs::path(pwm).parent_path();
  EXPECT_TRUE(fs::exists(dossier / "SENT_10001.txt"));
  // No file for a channel that is off.
  EXPECT_FALSE(fs::exists(dossier / "PWM_20001.txt"));
  EXPECT_FALSE(fs::exists(dossier / "SENT_20001.txt"));
  const std::string commande = std::string("/usr/bin/python3 " VKR_SOURCE_DIR "/tests/tools/sent_fichiers.py ") +
                               dossier.string() + " 2>&1";
  std::string sortie;
  FILE* p = popen(commande.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char tampon[512];
  while (fgets(tampon, sizeof tampon, p) != nullptr) sortie += tampon;
  EXPECT_EQ(pclose(p), 0) << commande << "\n" << sortie;
}

// The SENT/PWM page opened from the main page: its status line spans the top from the left edge,
// drawn over the main page's, so the paper icon and the trace texts show once. Below the two text
// lines only the icon at the line's left differs from the line's background.
TEST_F(SentEnregistrement, ThePageShowsOneStatusLineAcrossTheTop) {
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", {"VKR_FPGA=sim"}));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  // The main-page key of the base menu bar, then the page's key on the main page.
  ASSERT_TRUE(ClickUntil(1170, 35, [&] { return prog_.StatusNumber("type_ihm") == cIHMMode; })) << prog_.Stderr();
  ASSERT_TRUE(ClickUntil([&](int* x, int* y) {
    RecorderProcess::Place p;
    if (!prog_.Control("ctl", "SENT/PWM", &p)) return false;
    *x = p.cx(), *y = p.cy();
    return true;
  }, [&] { return prog_.StatusNumber("type_ihm") == cIHM_SENTPWM; })) << prog_.Stderr();

  // Columns of the band below the text lines that hold something other than the background,
  // split at the end of the square of the icon at the screen's left edge (the texts start there).
  int gauche = 0, droite = 0, fin = 0;
  const auto Compter = [&] {
    gauche = droite = 0;
    const std::vector<int> r = prog_.StatusNumbers("rect_status");
    const long long hc = prog_.StatusNumber("hauteur_carac");
    if (r.size() != 4 || hc <= 0 || r[3] < 2 * hc + 8) return false;
    fin = r[0] + r[2];
    const int y0 = static_cast<int>(2 * hc), h = r[3] - 2 - y0, icone = r[3];
    std::vector<uint32_t> z;
    if (!xh::ReadRegion(Injector(), 0, y0, fin, h, &z)) return false;
    const uint32_t fond = z[static_cast<size_t>(h - 1) * fin + fin - 3];
    for (int x = 0; x < fin - 4; ++x) {
      bool marque = false;
      for (int y = 0; y < h && !marque; ++y) {
        const uint32_t p = z[static_cast<size_t>(y) * fin + x];
        for (int s = 0; s < 24; s += 8)
          marque |= std::abs(static_cast<int>((p >> s) & 0xFF) - static_cast<int>((fond >> s) & 0xFF)) > 24;
      }
      if (marque) ++(x < icone ? gauche : droite);
    }
    return gauche > 0 && droite == 0;
  };
  EXPECT_TRUE(WaitUntil(Compter, 60000)) << "icon columns " << gauche << ", others up to x " << fin << ": "
                                         << droite << ", status " << prog_.Statut()["rect_status"];
  EXPECT_EQ(prog_.StatusNumbers("rect_status")[0], 0);
}

}  // namespace
