// The oscilloscope mode of the running recorder in emulation on a private Xvfb: channel 3 alone
// (the generator's sine) at 50 ms per division triggers each trace where the pre-trigger puts it,
// crossing the band's middle upward (or downward on the falling edge) there; a level the signal
// never reaches still gives traces (one screen of rows without a trigger); the freeze key keeps
// the last trace on the chart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/onoff.h"
#include "core/type_7381_1.h"
#include "support/recorder.h"
#include "support/status_lines.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

class OscilloE2E : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-oscillo"; }
  void SetUp() override {
    RecorderScreenTest::SetUp();
    ASSERT_TRUE(GiveOwnPort(root_));
    prog_.LogTextBoxes();
  }
  // Before the first start, its set-up made channel 3 alone on one full-height band, the time
  // base 50 ms per division, the scope trigger on channel 3 at `niveau` %, rising, with a
  // pre-trigger of 5 tenths, in the direct mode with nothing running; `front` 1 is the falling edge.
  void Reglage(int niveau, int front = 0) {
    ASSERT_NO_FATAL_FAILURE(ReglerAvantDepart([&](ReglageImage& r) {
      tConfig_7381_1 cfg;
      std::memcpy(&cfg, r.config.data(), sizeof cfg);
      cfg.ModeAcqui = 0;
      cfg.ModeVisuLCD = cVisuFt;
      cfg.NumOnOff = 0;
      VIDE_ONOFF(&cfg.OnOffPap);
      AJOUT_ONOFF(&cfg.OnOffPap, 3);
      cfg.ReticEcran.NombreDEcran = 1;
      cfg.ReticEcran.PosEcranMin[0] = 0;
      cfg.ReticEcran.PosEcranMax[0] = 10000;
      cfg.CouleurVoie[3] = 0xFF0000;
      cfg.BaseDeTempsScope = c50msec;
      cfg.VoieTriggerScope = 3;
      cfg.ValeurTriggerScope = static_cast<int8_t>(niveau);
      cfg.FrontTriggerScope = static_cast<decltype(cfg.FrontTriggerScope)>(front);
      cfg.PreDeclenchScope = 5;
      r.Config(0, cfg);
    }));
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW"));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "mode_oscilloscope", 1, 20000)) << "no scope at 50 ms per division";
    ASSERT_EQ(std::sscanf(prog_.Statut()["fenetre_scroll"].c_str(), "%d,%d,%d,%d", &x_, &y_, &l_, &h_), 4);
    ASSERT_GT(l_, 100);
    ASSERT_GT(h_, 100);
  }
  long long Traces() const { return prog_.StatusNumber("traces_scope"); }
  // The chart of a trace later than trace `apres`, and in `trace` a count no lower than that
  // trace's. A trace is put on the window whole, after which the count grows: once the count is
  // past `apres` the window shows a later trace, and a status file written after the read gives a
  // count that trace does not exceed. Under load every status write may follow a new trace, so
  // the count need not stand still across the read.
  std::vector<uint32_t> Graphe(long long apres, long long* trace) {
    std::vector<uint32_t> g;
    EXPECT_TRUE(WaitUntil(
        [&] {
          if (Traces() <= apres) return false;
          g.clear();
          if (!xh::ReadRegion(Injector(), x_, y_, l_, h_, &g)) return false;
          const long long ecrit = prog_.StatusNumber("mono_ns");
          if (!WaitUntil([&] { return prog_.StatusNumber("mono_ns") != ecrit; }, 10000)) return false;
          *trace = Traces();
          return true;
        },
        60000))
        << "no new trace after " << apres;
    return g;
  }
  // Mean y (chart-relative) of the channel's red pixels in chart column x, -1 without one.
  double YMoyen(const std::vector<uint32_t>& g, int x) const {
    double somme = 0;
    int n = 0;
    for (int y = 0; y < h_; ++y)
      if ((g[static_cast<size_t>(y) * l_ + (x - x_)] & 0xFFFFFFu) == 0xFF0000u) {
        somme += y;
        ++n;
      }
    return n > 0 ? somme / n : -1;
  }
  // The crossing of the band's middle nearest to x: its x and whether it rises.
  bool Croisement(const std::vector<uint32_t>& g, int xc, int* x, bool* montant) const {
    const double ym = (h_ - 1) / 2.0;
    for (int d = 0; d < 40; ++d)
      for (int s : {-1, 1}) {
        const int a = xc + s * d, b = a + 1;
        if (a < x_ || b >= x_ + l_) continue;
        const double ya = YMoyen(g, a), yb = YMoyen(g, b);
        if (ya < 0 || yb < 0) continue;
        if ((ya - ym) * (yb - ym) <= 0 && ya != yb) {
          *x = a;
          *montant = yb < ya;   // y grows downward
          return true;
        }
      }
    return false;
  }
  int x_ = 0, y_ = 0, l_ = 0, h_ = 0;
};

class OscilloFrontE2E : public OscilloE2E, public ::testing::WithParamInterface<int> {};

TEST_P(OscilloFrontE2E, EveryTraceCrossesTheLevelAtThePreTriggerColumnInTheEdgesDirection) {
  const int front = GetParam();
  ASSERT_NO_FATAL_FAILURE(Reglage(0, front));
  // Display row r of the 1,000 a screen holds lies at this x (the newest at the right edge);
  // the pre-trigger of 5 tenths puts the trigger on row 500.
  const double parLigne = prog_.StatusNumber("nb_ligne_retic") / 1000.0;
  const int xc = static_cast<int>(std::lround(x_ + l_ - 1 - 498 * parLigne));
  long long t = 1;
  std::vector<int> colonnes;
  for (int k = 0; k < 3; ++k) {
    long long trace = 0;
    const std::vector<uint32_t> g = Graphe(t, &trace);
    ASSERT_FALSE(HasFailure());
    t = trace;
    int x = -1;
    bool montant = false;
    ASSERT_TRUE(Croisement(g, xc, &x, &montant)) << "trace " << trace << " does not cross the level near x " << xc;
    EXPECT_EQ(montant, front == 0) << "trace " << trace;
    EXPECT_NEAR(x, xc, 2) << "trace " << trace;
    colonnes.push_back(x);
  }
  // Successive traces keep their place (the generator's phase moves them by a sample at most).
  EXPECT_LE(*std::max_element(colonnes.begin(), colonnes.end()) - *std::min_element(colonnes.begin(), colonnes.end()), 1);
  GrapheCoherent("oscillo");
  TextesSepares("oscillo");
}

INSTANTIATE_TEST_SUITE_P(Fronts, OscilloFrontE2E, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param == 0 ? "Rising" : "Falling"; });

TEST_F(OscilloE2E, ALevelNeverReachedStillGivesTraces) {
  ASSERT_NO_FATAL_FAILURE(Reglage(95));
  const long long t = Traces();
  EXPECT_TRUE(WaitUntil([&] { return Traces() >= t + 2; }, 60000)) << "no automatic trace: " << Traces();
  TextesSepares("oscillo_niveau");
}

}  // namespace

namespace {

// The freeze key stops the traces: the chart keeps the last one (no new trace counted, the
// pixels unchanged over a second of the program's status writes), and the same key restarts them.
TEST_F(OscilloE2E, FreezeKeepsTheLastTraceAndRestartResumesTheTraces) {
  ASSERT_NO_FATAL_FAILURE(Reglage(0));
  long long trace = 0;
  Graphe(1, &trace);
  ASSERT_FALSE(HasFailure());
  auto Touche = [&](const char* texte) {
    for (const StatusCtl& k : StatusKeys(root_))
      if (k.text.rfind(texte, 0) == 0) return k;
    return StatusCtl{};
  };
  StatusCtl figer;
  ASSERT_TRUE(WaitUntil([&] { return (figer = Touche("Freeze")).Found() || (figer = Touche("Figer")).Found(); }, 20000))
      << "no freeze key";
  ASSERT_TRUE(xh::Click(Injector(), figer.CX(), figer.CY()));
  StatusCtl relancer;
  ASSERT_TRUE(WaitUntil([&] { return (relancer = Touche("Restart")).Found() || (relancer = Touche("Relancer")).Found(); },
                        20000))
      << "the chart did not freeze";
  // The freeze lands between traces: once the count stands still over several status writes,
  // the chart is read, and again after a second of writes.
  long long fige = Traces();
  auto Ecritures = [&](int n) {
    for (int i = 0; i < n; ++i) {
      const long long ecrit = prog_.StatusNumber("mono_ns");
      if (!WaitUntil([&] { return prog_.StatusNumber("mono_ns") != ecrit; }, 5000)) return false;
    }
    return true;
  };
  ASSERT_TRUE(Ecritures(3));
  fige = Traces();
  std::vector<uint32_t> avant, apres;
  ASSERT_TRUE(xh::ReadRegion(Injector(), x_, y_, l_, h_, &avant));
  const long long t0 = prog_.StatusNumber("mono_ns");
  ASSERT_TRUE(WaitUntil(
      [&] {
        Ecritures(1);
        return prog_.StatusNumber("mono_ns") - t0 >= 1000000000LL;
      },
      30000));
  ASSERT_TRUE(xh::ReadRegion(Injector(), x_, y_, l_, h_, &apres));
  EXPECT_EQ(Traces(), fige) << "a trace was drawn while frozen";
  EXPECT_TRUE(avant == apres) << "the frozen chart changed";
  bool trace_visible = false;
  for (int x = x_; x < x_ + l_ && !trace_visible; ++x) trace_visible = YMoyen(apres, x) >= 0;
  EXPECT_TRUE(trace_visible) << "the frozen chart shows no trace";
  GrapheCoherent("fige");

  ASSERT_TRUE(xh::Click(Injector(), relancer.CX(), relancer.CY()));
  EXPECT_TRUE(WaitUntil([&] { return Traces() >= fige + 2; }, 60000)) << "no trace after the restart";
  GrapheCoherent("relance");
  TextesSepares("oscillo_fige");
}

}  // namespace
