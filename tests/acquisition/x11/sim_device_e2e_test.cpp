// The recorder program on the simulated FPGA (VKR_FPGA=sim) on a private Xvfb: discovery
// through the canned lspci answers, the start page without an error band, the quit key; and
// with a board bitstream missing, the red error band.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/recorder.h"
#include "support/temproot.h"
#include "support/xdisplay.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

void Dormir(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool Rouge(uint32_t rgb) { return ((rgb >> 16) & 255) > 200 && ((rgb >> 8) & 255) < 60 && (rgb & 255) < 60; }

class SimDeviceEndToEnd : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-sim"; }
  void SetUp() override {
    RecorderScreenTest::SetUp();
    // An instrument serial number and a port of its own: nothing else to report.
    ASSERT_TRUE(GiveRestartMarks(root_));
    ASSERT_TRUE(GiveSerialNumber(root_));
    ASSERT_TRUE(GiveOwnPort(root_));
  }
  bool Demarrer() { return prog_.Start(DisplayName(), root_, "DW", {"VKR_FPGA=sim"}); }
  std::vector<std::string> Journal() {
    std::vector<std::string> lignes;
    std::ifstream f(root_ + "/var/log/commands.log");
    std::string l;
    while (std::getline(f, l)) lignes.push_back(l);
    return lignes;
  }
  // The start page after the initialisation, before it gives way to the graph page.
  bool PageDeGarde() {
    if (!WaitStarted(prog_, 60000)) return false;
    for (int t = 0; t < 3000; t += 20) {
      if (prog_.StatusNumber("contexte_touche") == 1) return true;
      Dormir(20);
    }
    return false;
  }
  // A pixel of the error band's area, right of any text.
  uint32_t PixelDeBande() {
    const int h = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    std::vector<uint32_t> px;
    EXPECT_TRUE(xh::ReadRegion(Injector(), 600, h / 2, 1, 1, &px));
    return px.empty() ? 0 : px[0];
  }
  void Quitter() {
    Display* d = Injector();
    xh::MovePointer(d, 640, 400);
    XTestFakeKeyEvent(d, 110, True, CurrentTime);
    XTestFakeKeyEvent(d, 110, False, CurrentTime);
    XSync(d, False);
  }

};

TEST_F(SimDeviceEndToEnd, DiscoveryCleanStartQuitThenAMissingBitstreamShowsTheBand) {
  ASSERT_TRUE(Demarrer());
  ASSERT_TRUE(PageDeGarde()) << prog_.Stderr();
  const std::vector<std::string> j = Journal();
  std::vector<std::string> fpga;
  for (const std::string& l : j)
    if (l.find("1597") != std::string::npos || l.find("lecdma") != std::string::npos)
      fpga.push_back(l);
  const std::vector<std::string> want = {
      "canned\t/sbin/lspci -n |grep 1597",
      "canned\t/sbin/lspci -vv -d 1597:0001 ",
      "skipped\tsetpci -d  1597:0001  BASE_ADDRESS_0=FE000000",
      "skipped\tsetpci -d  1597:0001  COMMAND=6",
  };
  EXPECT_EQ(fpga, want);
  EXPECT_FALSE(Rouge(PixelDeBande())) << xh::FormatRgb(PixelDeBande());
  // The hardware path runs: samples come from the device's stream.
  const long long avant = prog_.StatusNumber("samples");
  EXPECT_TRUE(WaitUntil([&] { return prog_.StatusNumber("samples") > avant; }, 20000));
  Quitter();
  ASSERT_TRUE(prog_.Wait(5000)) << "still running after the quit key";
  EXPECT_EQ(prog_.proc().ExitCode(), 0) << prog_.Stderr();

  // Without the gauge board's bitstream the load fails: the start page shows the red band.
  ASSERT_EQ(std::remove((root_ + "/root/vkr7395/zudazi/mesurejauge.bit").c_str()), 0);
  std::remove((root_ + "/var/log/vkr-status").c_str());
  ASSERT_TRUE(Demarrer());
  ASSERT_TRUE(PageDeGarde()) << prog_.Stderr();
  EXPECT_TRUE(Rouge(PixelDeBande())) << xh::FormatRgb(PixelDeBande());
  Quitter();
  ASSERT_TRUE(prog_.Wait(5000));
  EXPECT_EQ(prog_.proc().ExitCode(), 0);
}

}  // namespace
