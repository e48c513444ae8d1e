// In-process screen on a private Xvfb for input tests: the screen opened on the server, the
// dispatch globals reset, and a pump that runs the main loop's input path (5 ms tick of samples,
// X11 pump, dispatch) in real time, then until every injected event has been read.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "../dispatch_fixture.h"
#include "support/ticks.h"
#include "ui/zones.h"
#include "xvfb_ecran_fixture.h"

class XvfbDispatchTest : public XvfbEcranTest {
 protected:
  void SetUp() override {
    XvfbEcranTest::SetUp();
    OuvrirEcran();
    ResetSampleStream();
    ResetDispatchGlobals();
    ContexteIHM.Cpte_Repeat = 1;
  }
  // Subclasses that clear more state call this last (it saves the screen of a failed test first).
  void TearDown() override {
    XvfbEcranTest::TearDown();
    ResetSampleStream();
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
      for (; faits < dus; ++faits) Passe();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Then every event injected before the call: the injector syncs each one with the server, so
    // one round trip of the screen's connection brings them all into its queue (its reply comes
    // after them). On a loaded machine the real-time passes alone may not have reached them.
    // (Bounded: a pass's own drawing may queue completion events of its puts.)
    if (DisplayX11 == nullptr) return;
    XSync(DisplayX11, False);
    for (int k = 0; k < 1000 && XPending(DisplayX11) > 0; ++k) Passe();
    Passe();
  }
  // One pass of the input path: a 5 ms tick of samples, the X11 pump, the dispatch.
  void Passe() {
    StepSamples(25);
    APPEL_X11();
    GERE_TOUCHE();
  }
  // Runs the input path until done() holds (at most 10 s of it).
  bool PumpJusqua(const std::function<bool()>& done) {
    for (int k = 0; k < 500; ++k) {
      if (done()) return true;
      Pump(20);
    }
    return done();
  }
};
