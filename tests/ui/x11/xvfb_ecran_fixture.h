// In-process screen tests on a private Xvfb (1280x800x24): a fresh root with the assets and the
// server named in DISPLAY; the subclass opens the screen on it (OuvrirEcran for the pages' own
// set-up). At the end the screen of a failed test is saved and the screen closed. Pixels
// (0xRRGGBB) are read back with XGetImage.
#pragma once

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "../ecran_fixture.h"
#include "support/xdisplay.h"
#include "ui/primitives.h"
#include "xharness/xcapture.h"

class XvfbEcranTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    ASSERT_TRUE(CopyAssetsToRoot(root()));
    std::string err;
    ASSERT_TRUE(xvfb_.Start(1280, 800, &err)) << err;
    setenv("DISPLAY", xvfb_.Name().c_str(), 1);
  }
  // Subclasses that clear more state call this last (it saves the screen of a failed test first).
  void TearDown() override {
    xvfb_.SaveScreenIfFailed();
    LIBERER_ECRAN();
    TempRootTest::TearDown();
  }

  // The screen opened on the server with its start-up globals, colours and the normal font.
  void OuvrirEcran() {
    ResetEcranGlobals();
    INIT_ECRAN();
    DEFINI_COULEUR();
    INIT_GLOBAL_UTF_8();
    CHANGE_POLICE(cPoliceNormale);
  }
  // The pixel at (x, y) once everything drawn has reached the server.
  uint32_t Ecran(int x, int y) {
    XSync(DisplayX11, False);
    uint32_t rgb = 0xDEADBEEF;
    EXPECT_TRUE(xh::ReadPixel(xvfb_.Injector(), x, y, &rgb)) << x << "," << y;
    return rgb & 0xFFFFFF;
  }
  Display* Injector() { return xvfb_.Injector(); }

  ScopedXvfb xvfb_;
};
