// The oscilloscope mode of the live chart on a private Xvfb, driven sample by sample: a 25 Hz
// sine on channel 3 at 50 ms per division triggers every trace at the same column (the middle of
// the screen with a pre-trigger of 5 tenths), upward or downward as the direction asks, so
// successive traces are pixel-equal; a level never reached still gives traces; a freeze keeps
// the last trace on the screen.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphe_x_fixture.h"
#include "acquisition/etat_partage.h"
#include "acquisition/mapping.h"
#include "acquisition/oscillo.h"
#include "display/graphe_page.h"
#include "display/menu_graphique.h"
#include "support/xdisplay.h"
#include "xharness/xcapture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class OscilloX : public GrapheXTest {
 protected:
    void TearDown() override {
        Simul_Voie = 0;
        GrapheXTest::TearDown();
    }

    // Channel 3 alone, red, on one full-height band, a 25 Hz sine of +-20000 codes; scope at
    // 50 ms per division on channel 3, level 0, rising, pre-trigger 5 tenths; emulation.
    void Scope() {
        Simul_Voie = 1;
        AJOUT_ONOFF(&Config.OnOffPap, 3);
        Config.ReticEcran.NombreDEcran = 1;
        Config.ReticEcran.PosEcranMin[0] = 0, Config.ReticEcran.PosEcranMax[0] = 10000;
        Config.CouleurVoie[3] = 0xFF0000;
        Config.BaseDeTempsScope = c50msec;
        Config.VoieTriggerScope = 3;
        Config.ValeurTriggerScope = 0;
        Config.FrontTriggerScope = 0;
        Config.PreDeclenchScope = 5;
        pilote_.signal = [](uint64_t n, uint16_t* codes) {
            codes[3] = static_cast<uint16_t>(std::lround(32768 + 20000 * std::sin(2 * kPi * static_cast<double>(n) / 200)));
        };
        Ouvrir(0);
        ASSERT_EQ(ModeOscilloscope, 1);
    }
    // Feeds samples until `n` more traces were drawn; false when none came within 50,000.
    bool Traces(uint32_t n) {
        const uint32_t fin = NbTracesScope.load() + n;
        for (int k = 0; k < 100 && NbTracesScope.load() < fin; ++k) PiloterGraphe(pilote_, 500);
        return NbTracesScope.load() >= fin;
    }
    std::vector<uint32_t> Graphe() {
        XSync(DisplayX11, False);
        std::vector<uint32_t> v;
        EXPECT_TRUE(xh::ReadRegion(xvfb_.Injector(), FenetreScroll.X, FenetreScroll.Y, FenetreScroll.L,
                                   FenetreScroll.H, &v));
        return v;
    }
    // Mean y (chart-relative) of the red pixels of column x, -1 without one.
    static double YMoyen(const std::vector<uint32_t>& g, int x) {
        double s = 0;
        int n = 0;
        for (int y = 0; y < FenetreScroll.H; ++y)
            if ((g[static_cast<size_t>(y) * FenetreScroll.L + (x - FenetreScroll.X)] & 0xFFFFFF) == 0xFF0000) {
                s += y;
                ++n;
            }
        return n > 0 ? s / n : -1;
    }
    // x of the display row (rows 0..998 drawn, the newest at the right edge).
    int XLigne(int row) const {
        return static_cast<int>(std::lround(Droite() - (998 - row) * NbLigneReticScroll / 1000.0));
    }
    // The crossing of the band's middle nearest to row 500: its x and whether it rises.
    bool Croisement(const std::vector<uint32_t>& g, int* x, bool* montant) {
        const double ym = Y_VOIE(3, 32768);
        const int xc = XLigne(500);
        for (int d = 0; d < 40; ++d)
            for (int s : {-1, 1}) {
                const int a = xc + s * d, b = a + 1;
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
};

TEST_F(OscilloX, EveryTraceCrossesTheLevelAtThePreTrigger) {
    Scope();
    ASSERT_TRUE(Traces(2));
    const std::vector<uint32_t> a = Graphe();
    const double tolerance = 2 * NbLigneReticScroll / 1000.0 + 2;
    int x = 0;
    bool montant = false;
    ASSERT_TRUE(Croisement(a, &x, &montant));
    EXPECT_TRUE(montant);
    EXPECT_LE(std::abs(x - XLigne(500)), tolerance) << x << " against " << XLigne(500);
    // The next trace is another capture of the same signal: the same picture.
    ASSERT_TRUE(Traces(1));
    EXPECT_TRUE(a == Graphe()) << "successive traces differ";

    // Falling.
    CHOIX_FRONT_DECL_TR_1();
    ASSERT_TRUE(Traces(2));
    ASSERT_TRUE(Croisement(Graphe(), &x, &montant));
    EXPECT_FALSE(montant);
    EXPECT_LE(std::abs(x - XLigne(500)), tolerance);
}

TEST_F(OscilloX, ALevelNeverReachedStillGivesTraces) {
    Scope();
    Config.ValeurTriggerScope = 95;
    RESET_SCOPE();
    // One screen of pre-trigger, the automatic trigger after 1000 rows, 500 rows after it: 2500
    // rows, 6250 samples a trace.
    const uint32_t avant = NbTracesScope.load();
    PiloterGraphe(pilote_, 2 * 6250 + 500);
    EXPECT_GE(NbTracesScope.load(), avant + 2);
}

TEST_F(OscilloX, FreezeKeepsTheLastTrace) {
    Scope();
    ASSERT_TRUE(Traces(1));
    MOD_FREEZE();
    EXPECT_EQ(ModeOscilloscope, 0);
    EXPECT_EQ(std::memcmp(TabCyclique, TabCycRef, sizeof TabCyclique), 0);
    const std::vector<uint32_t> a = Graphe();
    const uint32_t traces = NbTracesScope.load();
    PiloterGraphe(pilote_, 5000);   // 1 s
    EXPECT_EQ(NbTracesScope.load(), traces);
    EXPECT_TRUE(a == Graphe()) << "the frozen chart changed";
    int x = 0;
    bool montant = false;
    ASSERT_TRUE(Croisement(a, &x, &montant));
    EXPECT_TRUE(montant);
}

}  // namespace
