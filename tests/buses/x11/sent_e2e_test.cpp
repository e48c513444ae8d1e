// SENT/PWM channel files in the running recorder on the simulated device (option
// "VORIZIVUZOR"): a PWM source of 1 kHz at 25 % on input 1 and a SENT sensor at a 3 us tick on
// input 1, both channels enabled in the stored set-up; a recording to file started and stopped
// over the remote leaves PWM_10001.txt and SENT_10001.txt in the recording folder, checked by a
// Python reader (csv module).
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
  // A first run leaves the factory set-up (SENT/PWM option on, every channel off); PWM 1 and
  // SENT 1 are switched on in the stored set-up, then the recorder starts again.
  void Demarrer() {
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", {"VKR_FPGA=sim"}));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    prog_.Stop();
    const std::string chemin = root_ + "/root/vkr7395/conf_vkr7395.cnf";
    std::string cnf = ReadHostFile(chemin);
    ASSERT_EQ(cnf.size(), sizeof(tConfig_7381_1));
    tPWM_SENT ps;
    const size_t o = offsetof(tConfig_7381_1, ZudaziDiri);
    std::memcpy(&ps, cnf.data() + o, sizeof ps);
    ASSERT_EQ(ps.SENT_ValiditeOption, 1);
    ps.SENT_Validite = 1 | (int64_t{1} << 20);
    ps.SENT_Vitesse = 0;
    std::memcpy(&cnf[o], &ps, sizeof ps);
    ASSERT_TRUE(WriteHostFile(chemin, cnf));
    std::remove((root_ + "/var/log/vkr-status").c_str());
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

}  // namespace
