// The running recorder on a private Xvfb: keys reach the main loop's dispatch (the capture key
// writes a picture and the key-use marker), six presses of the main-page key within 5 s show the
// hidden full-screen picture, and the quit key ends the run cleanly.
#include <gtest/gtest.h>

#include <utility>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cairo.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/recorder.h"
#include "support/temproot.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

class RecorderDispatch : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-ui-e2e"; }
  uint32_t Ecran(int x, int y) {
    uint32_t rgb = 0;
    EXPECT_TRUE(xh::ReadPixel(Injector(), x, y, &rgb));
    return rgb;
  }
};

TEST_F(RecorderDispatch, KeysAndPressesReachTheMainLoopDispatch) {
  ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();

  // Start-up drops pending keys: type the capture key until its picture exists.
  const std::string png = root_ + "/var/ftp/HD/FolderPNG/PNG0000.png";
  bool capture = false;
  for (int k = 0; k < 60 && !capture; ++k) {
    ASSERT_TRUE(xh::TapKeysym(Injector(), XK_ocircumflex));
    capture = WaitUntil([&] { return HostFileExists(png); }, 1000);
  }
  ASSERT_TRUE(capture) << prog_.Stderr();
  EXPECT_EQ(ReadHostFile(root_ + "/root/OnAPeutEtreUnBug"), "1\n");

  // The capture's message window holds the input; the main-page key is offered every press
  // first. Six presses within 5 s of the first show the hidden picture over the whole screen.
  // Each press is sent once the loop has read the one before (presses queued together would be
  // taken as one). The program counts the six on its own clock: an attempt the test saw take
  // 5 s or more (a loaded machine) is made again; one that took less must show the picture.
  const std::string chemin = root_ + "/root/vkr7395/png/cafe.png";
  cairo_surface_t* cafe = cairo_image_surface_create_from_png(chemin.c_str());
  ASSERT_EQ(cairo_surface_status(cafe), CAIRO_STATUS_SUCCESS);
  const int pas = cairo_image_surface_get_stride(cafe) / 4;
  const uint32_t* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(cafe));
  auto montre = [&] {
    for (auto [x, y] : {std::pair<int, int>{100, 700}, {1180, 700}})
      if (Ecran(x, y) != (px[y * pas + x] & 0xFFFFFF)) return false;
    return true;
  };
  auto sixPressions = [&] {
    long long lus = -1;
    for (int k = 0; k < 6; ++k) {
      if (k == 0) {
        if (!SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), 1170, 35); })) return false;
        lus = prog_.StatusNumber("x11_events");
        continue;
      }
      // The status that showed the last press read is newer than that read.
      const long long avant = lus;
      if (!xh::Click(Injector(), 1170, 35)) return false;
      if (!WaitUntil([&] { return (lus = prog_.StatusNumber("x11_events")) >= avant + 2; }, 60000)) return false;
    }
    return true;
  };
  bool egal = false;
  const auto fin = std::chrono::steady_clock::now() + std::chrono::minutes(4);
  while (!egal && std::chrono::steady_clock::now() < fin) {
    const auto debut = std::chrono::steady_clock::now();
    ASSERT_TRUE(sixPressions()) << "a press was not read";
    const bool aTemps = std::chrono::steady_clock::now() - debut < std::chrono::seconds(5);
    egal = WaitUntil(montre, 10000);
    if (!egal) {
      ASSERT_FALSE(aTemps) << "six presses within 5 s: " << xh::FormatRgb(Ecran(100, 700)) << " / "
                           << xh::FormatRgb(px[700 * pas + 100] & 0xFFFFFF);
    }
  }
  EXPECT_TRUE(egal) << "no attempt of six presses fitted in 5 s";
  cairo_surface_destroy(cafe);

  // Home (X key code 110) is the quit key in debug mode.
  xh::MovePointer(Injector(), 640, 400);
  ASSERT_TRUE(xh::TapKeycode(Injector(), 110));
  ASSERT_TRUE(prog_.Wait(60000)) << "still running after the quit key";
  EXPECT_EQ(prog_.proc().ExitCode(), 0) << prog_.Stderr();
}

}  // namespace
