// In-process screen on a private Xvfb for input tests: a fresh root with the assets, the screen
// opened on the server, the dispatch globals reset, and a pump that runs the main loop's input
// path (5 ms tick of samples, X11 pump, dispatch) in real time.
#pragma once

#include <cstdlib>
#include <chrono>
#include <string>
#include <thread>

#include "../dispatch_fixture.h"
#include "support/ticks.h"
#include "support/xdisplay.h"
#include "ui/zones.h"

class XvfbDispatchTest : public TempRootTest {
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
    ResetSampleStream();
    ResetDispatchGlobals();
    ContexteIHM.Cpte_Repeat = 1;
    CHANGE_POLICE(cPoliceNormale);
  }
  // Subclasses that clear more state call this last (it saves the screen of a failed test first).
  void TearDown() override {
    xvfb_.SaveScreenIfFailed();
    LIBERER_ECRAN();
    ResetSampleStream();
    TempRootTest::TearDown();
  }

  // The main loop's input path for ms of real time: for every 5 ms of real time one 5 ms tick
  // of samples, the X11 pump, then the dispatch (a late pass catches up, so sample time keeps
  // pace with the injected input on a loaded machine).
  void Pump(int ms) {
    const auto debut = std::chrono::steady_clock::now();
    const auto fin = debut + std::chrono::milliseconds(ms);
    long faits = 0;
    for (auto t = debut; t < fin; t = std::chrono::steady_clock::now()) {
      const long dus =
          std::chrono::duration_cast<std::chrono::milliseconds>(t - debut).count() / 5 + 1;
      for (; faits < dus; ++faits) {
        StepSamples(25);
        APPEL_X11();
        GERE_TOUCHE();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  Display* Injector() { return xvfb_.Injector(); }

  ScopedXvfb xvfb_;
};
