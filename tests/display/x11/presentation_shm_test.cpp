// The live chart presented through MIT-SHM and through XPutImage (VKR_NO_SHM=1) shows the same
// pixels: one scene (a moving trace per band, a constant one, a toggling logic bit, the
// graticule) fed and drawn in both modes, the window read back on a grid of probes over the
// chart and the status line above it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../../ui/x11/xvfb_ecran_fixture.h"
#include "../graphe_fixture.h"
#include "app/boucle.h"
#include "app/ticks.h"
#include "support/xdisplay.h"
#include "ui/presentation_shm.h"
#include "ui/zones.h"
#include "xharness/xcapture.h"

namespace {

class PresentationShmX : public XvfbEcranTest {
 protected:
    void TearDown() override {
        ResetTableAffichage();
        ConfBase.EtatTracer = cTracer_Arret;
        unsetenv("VKR_NO_SHM");
        XvfbEcranTest::TearDown();
    }

    // The loop's X poll, made now.
    static void Sonder() {
        AppelClavierX11.store(0);
        APPEL_X11();
    }

    // Opens the screen in the mode asked, draws the scene and reads the probes. With differe, the
    // chart pass's put is awaited as the loop awaits it, and its completion must not count as input.
    std::vector<uint32_t> Scene(bool shm, bool differe = false) {
        if (shm)
            unsetenv("VKR_NO_SHM");
        else
            setenv("VKR_NO_SHM", "1", 1);
        PreparerEcranGraphe(true);
        EXPECT_EQ(PresentationShm(), shm);
        cPeriodeIT200 = 200;
        ResetTableAffichage();
        for (int ch = 0; ch < 72; ++ch) EchelleIdentite(ch);
        VIDE_ONOFF(&Config.OnOffPap);
        for (int ch : {0, 7, 20}) AJOUT_ONOFF(&Config.OnOffPap, ch);
        AJOUT_ONOFF(&Config.OnOffPap, 96);
        Config.OnOffPap.Nb_Voie_logique = 2;
        tReticEcran_7381_1& r = Config.ReticEcran;
        r.NombreDEcran = 2;
        r.PosEcranMin[0] = 0, r.PosEcranMax[0] = 5000;
        r.PosEcranMin[1] = 5000, r.PosEcranMax[1] = 10000;
        r.VoieSpecEcran[0] = r.VoieSpecEcran[7] = 1;
        r.VoieSpecEcran[20] = 2;
        Config.CouleurVoie[0] = 0xFF0000;
        Config.CouleurVoie[7] = 0x00FF00;
        Config.CouleurVoie[20] = 0x0000FF;
        Config.BaseDeTempsScope = c100msec;
        Config.ModeVisuLCD = cVisuFt;
        Config.CoulFondLCD = 0;
        Config.CoulReticule = 0xFFFFFF;
        Config.ModeAcqui = 0;
        ConfBase.EtatTracer = cTracer_Arret;
        PiloteGraphe pilote;
        pilote.signal = [](uint64_t n, uint16_t* codes) {
            codes[0] = static_cast<uint16_t>(n * 97);   // a saw tooth
            codes[7] = 30000;
            codes[20] = static_cast<uint16_t>((n / 40) % 2 ? 60000 : 5000);
            codes[96] = static_cast<uint16_t>(n / 25);
        };
        T_GRAPHIQUE();
        PiloterGraphe(pilote, 4000);
        if (differe) {
            XSync(DisplayX11, False);
            while (XPending(DisplayX11) > 0) Sonder();   // the new window's own events
            const long entrees = NbEvenementsX11.load();
            AFF_CYCLIQUE();
            ATTENDRE_PUTS_X11();
            XSync(DisplayX11, False);   // the completion event is queued by now
            EXPECT_GT(XPending(DisplayX11), 0) << "the chart put asked for its completion";
            Sonder();
            EXPECT_EQ(NbEvenementsX11.load(), entrees) << "a put's completion was counted as input";
            EXPECT_EQ(XPending(DisplayX11), 0);
        } else {
            AFF_CYCLIQUE();
            XSync(DisplayX11, False);
        }
        // The window read once; the probes every 11th column and 3rd row of it.
        const tRectangle f = FenetreScroll;
        const int y0 = std::max(0, f.Y - 40);
        std::vector<uint32_t> fenetre;
        EXPECT_TRUE(xh::ReadRegion(xvfb_.Injector(), f.X, y0, f.L, f.Y + f.H - y0, &fenetre));
        std::vector<uint32_t> sondes;
        for (int y = 0; y < f.Y + f.H - y0; y += 3)
            for (int x = 0; x < f.L; x += 11)
                sondes.push_back(fenetre.empty() ? 0xDEADBEEF : fenetre[static_cast<size_t>(y) * f.L + x]);
        ResetTableAffichage();
        LIBERER_ECRAN();
        return sondes;
    }

};

TEST_F(PresentationShmX, TheChartIsTheSameThroughSharedMemoryAndXPutImage) {
    // The process's first scene starts from display state that later scenes find changed (the
    // fixture does not reset every global); the two scenes compared follow a first one, so they
    // start alike and differ only in the presentation.
    Scene(false);
    const std::vector<uint32_t> shm = Scene(true);
    const std::vector<uint32_t> put = Scene(false);
    ASSERT_EQ(shm.size(), put.size());
    int differentes = 0, traces = 0;
    for (size_t i = 0; i < shm.size(); ++i) {
        differentes += shm[i] != put[i];
        traces += shm[i] == 0xFF0000 || shm[i] == 0x00FF00 || shm[i] == 0x0000FF;
    }
    EXPECT_EQ(differentes, 0) << "of " << shm.size() << " probes";
    EXPECT_GT(traces, 20) << "the probes see the traces";
}

// The chart pass's put does not wait for the server: the pass goes on, the loop waits for the
// put's completion before drawing again, and the completion is no input event.
TEST_F(PresentationShmX, TheChartPassPutIsAwaitedLaterAndItsCompletionIsNoInput) {
    Scene(false);
    const std::vector<uint32_t> differe = Scene(true, true);
    const std::vector<uint32_t> put = Scene(false);
    ASSERT_EQ(differe.size(), put.size());
    int differentes = 0;
    for (size_t i = 0; i < differe.size(); ++i) differentes += differe[i] != put[i];
    EXPECT_EQ(differentes, 0) << "of " << differe.size() << " probes";
}

}  // namespace
