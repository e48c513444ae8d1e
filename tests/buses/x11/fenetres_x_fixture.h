// Fixture of the CAN/LIN window tests on a private Xvfb (1280x800x24): a fresh root with the
// assets, the screen opened on the server with the normal font; pixels (0xRRGGBB) read back
// with XGetImage at computed places.
#pragma once

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

#include "../../ui/ecran_fixture.h"
#include "support/xdisplay.h"
#include "ui/primitives.h"
#include "xharness/xcapture.h"

class FenetresXTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    ASSERT_TRUE(CopyAssetsToRoot(root()));
    std::string err;
    ASSERT_TRUE(xvfb_.Start(1280, 800, &err)) << err;
    setenv("DISPLAY", xvfb_.Name().c_str(), 1);
    ResetEcranGlobals();
    INIT_ECRAN();
    DEFINI_COULEUR();
    INIT_GLOBAL_UTF_8();
    CHANGE_POLICE(cPoliceNormale);
  }
  void TearDown() override {
    xvfb_.SaveScreenIfFailed();
    LIBERER_ECRAN();
    TempRootTest::TearDown();
  }
  uint32_t Ecran(int x, int y) {
    XSync(DisplayX11, False);
    uint32_t rgb = 0xDEADBEEF;
    EXPECT_TRUE(xh::ReadPixel(xvfb_.Injector(), x, y, &rgb)) << x << "," << y;
    return rgb & 0xFFFFFF;
  }
  ScopedXvfb xvfb_;
};
