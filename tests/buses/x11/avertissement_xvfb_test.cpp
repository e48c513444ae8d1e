// The CAN/LIN warning windows with the in-process screen on a private Xvfb and the main loop's
// input path: the trace key during a CSV recording, and a CSV start during an acquisition after
// its trigger, each show the centred window over the right three quarters; a touch there goes
// back to the main page.
#include <gtest/gtest.h>

#include <functional>

#include "../../ui/x11/xvfb_dispatch_fixture.h"
#include "buses/canlin.h"
#include "buses/services.h"
#include "core/varconfbase.h"
#include "paper/services.h"
#include "ui/contexte_ihm.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

class AvertissementCanLin : public XvfbDispatchTest {
 protected:
  void SetUp() override {
    XvfbDispatchTest::SetUp();
    CANLIN = 1;
    blocagecanlin = 1;
  }
  void TearDown() override {
    if (ConfigCANLIN.CANLINSAVECSVPLAY == 1) SAVE_TRAMECANLIN_KILL();
    CANLIN = 0;
    blocagecanlin = 0;
    ConfBase.AcquisTrans = cAcquisTransArret;
    Blocage_Fenetre_Cyclique = 0;
    XvfbDispatchTest::TearDown();
  }
  // The window's body, 13.5 x 4 character heights, centred on the area right of the soft keys and
  // one soft-key height low: the same colour near both side edges, another colour outside.
  void VerifierFenetre() {
    const int H = HauteurCarac;
    const int L = 27 * H / 2;
    const int gauche = MaxEcranX / 4 - 5;
    const int cx = gauche + (MaxEcranX - gauche) / 2;
    const int cy = MaxEcranY / 2 + HautTouche;
    const uint32_t fond = Ecran(cx - L / 2 + H / 2, cy + H);
    EXPECT_EQ(Ecran(cx + L / 2 - H / 2, cy + H), fond);
    EXPECT_NE(Ecran(cx - L / 2 - H, cy + H), fond);
    EXPECT_NE(Ecran(cx + L / 2 + H, cy + H), fond);
    EXPECT_EQ(Blocage_Fenetre_Cyclique, 1);
  }
  // Runs the input path until done() holds (at most 10 s).
  bool PomperJusqua(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i) Pump(50);
    return done();
  }
};

TEST_F(AvertissementCanLin, TraceKeyDuringACsvRecordingShowsTheWarningAndATouchLeavesIt) {
  SAVE_TRAMECANLIN_INIT();
  ASSERT_EQ(ConfigCANLIN.CANLINSAVECSVPLAY, 1);
  // The trace key of the graph page.
  ContexteIHM.TypeIHM = cIHMGraphique;
  ContexteIHM.Contexte_Touche = cTch_Graphique;
  T_TRACER();
  VerifierFenetre();
  EXPECT_EQ(ConfBase.EtatTracer, cTracer_Arret);
  // A touch low on the right three quarters: the main page.
  ASSERT_TRUE(xh::Click(Injector(), MaxEcranX * 7 / 8, MaxEcranY * 7 / 8));
  EXPECT_TRUE(PomperJusqua([] { return ContexteIHM.TypeIHM == cIHMMode; }))
      << "TypeIHM " << static_cast<int>(ContexteIHM.TypeIHM);
}

TEST_F(AvertissementCanLin, CsvStartAfterTheTriggerShowsTheWarningAndStartsNothing) {
  ConfBase.AcquisTrans = cAcqTransApresDecl;
  SAVE_TRAMECANLIN_INIT();
  EXPECT_EQ(ConfigCANLIN.CANLINSAVECSVPLAY, 0);
  VerifierFenetre();
}

}  // namespace
