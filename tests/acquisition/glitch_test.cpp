// Glitch trigger driven sample by sample on high-byte values: learning (no period, short
// periods, the longest period), comparing (the first ten periods, the tolerance and its doubling
// near the crossings, a lengthened period), three-phase mode, the 100 us base, and which event a
// firing raises.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "acquisition/echant_min.h"
#include "acquisition/etat_partage.h"
#include "acquisition/glitch.h"
#include "acquisition/triggers.h"
#include "app/boucle.h"
#include "app/ticks.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "support/temproot.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

uint8_t Sinus(long n, double periode, double amplitude, double phase = 0) {
    return static_cast<uint8_t>(std::lround(128 + amplitude * std::sin(2 * kPi * n / periode + phase)));
}

class glitchTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    std::memset(&Config, 0, sizeof Config);
    std::memset(&ConfBase, 0, sizeof ConfBase);
    std::memset(TabLecEntree, 0, sizeof TabLecEntree);
    cPeriodeIT200 = 200;
    LanceTriggerAuxil.store(0);
    Arret_Tracer_Chg_Tache.store(0);
    Config.SensibiliteGlitch = 10;   // tolerance 20
    Config.TrigDepart.Type = 1;
    Config.TrigDepart.Trigger.VoieTriggerSimple = 2;
    Config.TrigDepart.Trigger.VoieTrigger = 5;
    ConfBase.EtatTracer = cTracer_AttenteDeclenchement;
  }
  void TearDown() override {
    DeclenchGlitch = 0;
    cPeriodeIT200 = 200;
    std::memset(&Config, 0, sizeof Config);
    std::memset(&ConfBase, 0, sizeof ConfBase);
    TempRootTest::TearDown();
  }
  // Paper trace waiting for its start trigger (a firing in an earlier case started it), armed.
  static void Arm() {
    ConfBase.EtatTracer = cTracer_AttenteDeclenchement;
    RESET_GLITCH();
  }
  // Feeds `count` samples of channel `ch` (and channels 0-2 in three-phase mode) and returns
  // the index of the sample that fired, or -1.
  long Feed(long count, const std::function<uint8_t(long, int)>& value, int ch = 5) {
    for (long n = 0; n < count; ++n) {
      for (int c : {0, 1, 2, ch}) TabLecEntree[c] = static_cast<uint16_t>(value(n, c) << 8);
      IT_ACQUIS_GLITCH();
      if (DeclenchGlitch == 0) return n;
    }
    return -1;
  }
};

TEST_F(glitchTest, ToleranceFromTheStoredSensitivity) {
  struct { uint8_t sens; int tol; } cases[] = {{0, 2}, {1, 2}, {5, 10}, {10, 20}, {11, 20}, {200, 20}, {255, 20}};
  for (auto c : cases) {
    Config.SensibiliteGlitch = c.sens;
    RESET_GLITCH();
    EXPECT_EQ(MaxDifference, c.tol) << int(c.sens);
  }
}

TEST_F(glitchTest, ArmedOnlyForTheGlitchConditionInForce) {
  RESET_GLITCH();
  EXPECT_EQ(DeclenchGlitch.load(), 1);
  EXPECT_EQ(AcquisGlitch[0], cGlitchApprend);
  EXPECT_EQ(AttenteFreqGlitch[0], 2000);
  EXPECT_EQ(AcquisGlitch[1], cGlitchArret);
  // Every arming of the triggers arms it too.
  DeclenchGlitch = 0;
  INIT_ATTENTE_TRIGGER();
  EXPECT_EQ(DeclenchGlitch.load(), 1);

  Config.TrigDepart.Trigger.VoieTriggerSimple = 0;
  RESET_GLITCH();
  EXPECT_EQ(DeclenchGlitch.load(), 0);
  Config.TrigDepart.Trigger.VoieTriggerSimple = 2;
  Config.TrigDepart.Type = 3;
  RESET_GLITCH();
  EXPECT_EQ(DeclenchGlitch.load(), 0);
  // A running paper trace looks at its stop condition, not the start one.
  Config.TrigDepart.Type = 1;
  ConfBase.EtatTracer = cTracer_EnCours;
  RESET_GLITCH();
  EXPECT_EQ(DeclenchGlitch.load(), 0);
  Config.TrigArret = Config.TrigDepart;
  RESET_GLITCH();
  EXPECT_EQ(DeclenchGlitch.load(), 1);
  EXPECT_EQ(GlitchSurArret, 1);
  // So does a memory acquisition after its trigger.
  ConfBase.EtatTracer = cTracer_Arret;
  Config.ModeAcqui = 1;
  ConfBase.AcquisTrans = cAcqTransApresDecl;
  Config.TrigArret.Trigger.VoieTriggerSimple = 1;
  RESET_GLITCH();
  EXPECT_EQ(DeclenchGlitch.load(), 0);
  ConfBase.AcquisTrans = cAcqTransAttenteDecl;
  RESET_GLITCH();
  EXPECT_EQ(DeclenchGlitch.load(), 1);
  EXPECT_EQ(GlitchSurArret, 0);
}

TEST_F(glitchTest, LearningWithoutAPeriodFires) {
  struct { const char* name; std::function<uint8_t(long, int)> signal; long fired; } cases[] = {
      {"DC above mid-scale", [](long, int) { return uint8_t(150); }, 1999},
      {"DC below mid-scale", [](long, int) { return uint8_t(100); }, 1999},
      // Rises once and never again: the position reaches the longest period first.
      {"one rise", [](long n, int) { return uint8_t(n < 10 ? 100 : 150); }, 10 + 165},
  };
  for (auto& c : cases) {
    Arm();
    EXPECT_EQ(Feed(5000, c.signal), c.fired) << c.name;
  }
}

TEST_F(glitchTest, ShortPeriodIsHeldAsTheLongestAndFillsTheTableEnd) {
  RESET_GLITCH();
  ASSERT_EQ(Feed(3000, [](long n, int) { return Sinus(n, 40, 100); }), -1);
  EXPECT_EQ(AcquisGlitch[0], cGlitchCompare);
  EXPECT_EQ(PtrGlitchMax[0], cPeriodeMaxGlitch);
  EXPECT_EQ(TabGlitch[166][0], TabGlitch[167][0]);
  EXPECT_GE(TabGlitch[166][0], 129);
}

// A clean 100-sample sine of amplitude 80 learnt at samples 101..200; period k (k >= 1) of the
// comparison starts at sample 201 + 100k.
TEST_F(glitchTest, SpikesAgainstTheLearntPeriod) {
  auto sine = [](long n, int) { return Sinus(n, 100, 80); };
  RESET_GLITCH();
  ASSERT_EQ(Feed(5000, sine), -1);
  EXPECT_EQ(PtrGlitchMax[0], 100);

  struct { const char* name; long at; int plus; long fired; } cases[] = {
      // Period 9 (period 10 refreshes the learnt one and would take the spike in).
      {"beyond the tolerance in the ninth period", 201 + 900 + 25, 40, -1},
      {"beyond the tolerance after the tenth period", 201 + 1100 + 25, 40, 201 + 1100 + 25},
      {"1.5 x tolerance near the rising crossing", 201 + 1100 + 6, 30, -1},
      {"1.5 x tolerance near the peak", 201 + 1100 + 25, 30, 201 + 1100 + 25},
      {"1.5 x tolerance near the falling crossing", 201 + 1100 + 55, -30, -1},
      {"a later period", 201 + 3000 + 30, -35, 201 + 3000 + 30},
  };
  for (auto& c : cases) {
    Arm();
    EXPECT_EQ(Feed(6000, [&](long n, int ch) {
                return n == c.at ? uint8_t(sine(n, ch) + c.plus) : sine(n, ch);
              }), c.fired) << c.name;
  }
}

TEST_F(glitchTest, LengthenedPeriodFiresAtTheLongestPosition) {
  // Small amplitude: the held level stays within the tolerance of every learnt value.
  auto signal = [](long n, int) { return n < 2000 ? Sinus(n, 100, 10) : n < 2025 ? uint8_t(135) : uint8_t(127); };
  RESET_GLITCH();
  // The period starting at sample 2000 goes low and never rises again: it fires when its
  // position reaches 166.
  EXPECT_EQ(Feed(5000, signal), 2000 + 166);
}

TEST_F(glitchTest, ThreePhaseWatchesChannelsZeroToTwo) {
  Config.TriphaseGlitch = 1;
  auto phases = [](long n, int ch) { return ch > 2 ? uint8_t(128) : Sinus(n, 100, 80, -2 * kPi * ch / 3); };
  RESET_GLITCH();
  for (int s = 0; s < 3; ++s) EXPECT_EQ(AcquisGlitch[s], cGlitchApprend);
  ASSERT_EQ(Feed(4000, phases), -1);
  for (int s = 0; s < 3; ++s) EXPECT_EQ(PtrGlitchMax[s], 100) << s;
  RESET_GLITCH();
  EXPECT_EQ(Feed(4000, [&](long n, int ch) {
              return n == 2525 && ch == 2 ? uint8_t(phases(n, ch) + 45) : phases(n, ch);
            }), 2525);
}

TEST_F(glitchTest, HundredMicrosecondBaseTakesEverySecondSample) {
  cPeriodeIT200 = 100;
  // 50 Hz at 100 us: 200 samples a period, 100 once decimated.
  RESET_GLITCH();
  EXPECT_EQ(Feed(20000, [](long n, int) { return Sinus(n, 200, 100); }), -1);
  EXPECT_EQ(PtrGlitchMax[0], 100);
  // DC still fires after 2000 compared samples, 400 ms.
  RESET_GLITCH();
  EXPECT_EQ(Feed(10000, [](long, int) { return uint8_t(200); }), 3998);
}

TEST_F(glitchTest, FiringRaisesTheEventOfItsCondition) {
  auto dc = [](long, int) { return uint8_t(200); };
  // Paper trace waiting for its start: the start trigger fires.
  RESET_GLITCH();
  ASSERT_NE(Feed(3000, dc), -1);
  EXPECT_EQ(LanceTriggerAuxil.load(), 1);
  EXPECT_EQ(Arret_Tracer_Chg_Tache.load(), 0);
  EXPECT_EQ(DeclenchGlitch.load(), 0);

  // Running paper trace with a glitch stop: the stop event, not a second start.
  LanceTriggerAuxil.store(0);
  ConfBase.EtatTracer = cTracer_EnCours;
  Config.TrigArret = Config.TrigDepart;
  RESET_GLITCH();
  ASSERT_NE(Feed(3000, dc), -1);
  EXPECT_EQ(Arret_Tracer_Chg_Tache.load(), 1);
  EXPECT_EQ(LanceTriggerAuxil.load(), 0);

  // Armed for the start, but the start came meanwhile: nothing more.
  Arret_Tracer_Chg_Tache.store(0);
  ConfBase.EtatTracer = cTracer_AttenteDeclenchement;
  RESET_GLITCH();
  ConfBase.EtatTracer = cTracer_EnCours;
  ASSERT_NE(Feed(3000, dc), -1);
  EXPECT_EQ(LanceTriggerAuxil.load(), 0);
  EXPECT_EQ(Arret_Tracer_Chg_Tache.load(), 0);
}

}  // namespace
