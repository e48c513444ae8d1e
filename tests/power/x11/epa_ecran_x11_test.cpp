// The analysis screens on a private Xvfb (1280x800x24), read back with XGetImage at computed
// coordinates: the views of the real-time page fill their zones for every layout, a view that
// is off is a sliver, and the network window shows the board's terminals under its controls and
// the clamp in its colours.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "../epa_ecran_fixture.h"
#include "support/xdisplay.h"
#include "xharness/xcapture.h"

namespace {

class EcranEpaX : public EcranEpa {
protected:
    void OuvrirEcran() override {
        std::string err;
        ASSERT_TRUE(xvfb_.Start(1280, 800, &err)) << err;
        setenv("DISPLAY", xvfb_.Name().c_str(), 1);
        INIT_ECRAN();
    }
    void TearDown() override {
        xvfb_.SaveScreenIfFailed();
        EcranEpa::TearDown();
    }
    // Screen pixel once the recorder's output reached the server.
    uint32_t Ecran(int x, int y) {
        Presentateur.Flush();
        XSync(DisplayX11, False);
        uint32_t rgb = 0;
        EXPECT_TRUE(xh::ReadPixel(xvfb_.Injector(), x, y, &rgb)) << x << "," << y;
        return rgb;
    }
    ScopedXvfb xvfb_;
};

TEST_F(EcranEpaX, EveryShownViewFillsItsZone) {
    Configurer(2, 0, 0);
    Config.CoulFondLCD = 0x283C50;
    for (int masque : {3, 7, 9, 14, 15}) {
        SCOPED_TRACE(masque);
        tConfigEPA_7381_1& c = Config.C;
        c.ValiditeVisuScope = masque & 1;
        c.ValiditeVisuFFT = (masque >> 1) & 1;
        c.ValiditeVisuParam = (masque >> 2) & 1;
        c.ValiditeVisuVecteur = (masque >> 3) & 1;
        DEMARRE_FOND_EPA();
        AFF_GRA_EPA();
        // The bottom-right corner of each shown view holds neither text nor drawing.
        if (c.ValiditeVisuFFT) {
            const tRectangle& r = RectZoneFFTEPA;
            EXPECT_TRUE(Proche(Ecran(r.X + r.L - 2, r.Y + r.H - 2), 0x283C50)) << "harmonics";
        } else {
            EXPECT_EQ(RectZoneFFTEPA.L, 2);
        }
        if (c.ValiditeVisuParam) {
            const tRectangle& r = RectParamEPA;
            EXPECT_TRUE(Proche(Ecran(r.X + r.L - 2, r.Y + r.H - 2), 0x283C50)) << "parameters";
        }
        if (c.ValiditeVisuVecteur) {
            const tRectangle& r = RectFresnelEPA;
            EXPECT_TRUE(Proche(Ecran(r.X + r.L - 2, r.Y + r.H - 2), 0x283C50)) << "phasor";
        }
        if (!c.ValiditeVisuScope) {
            EXPECT_EQ(FenetreScroll.L, 2);
        }
    }
}

TEST_F(EcranEpaX, NetworkWindowShowsTheTerminals) {
    Configurer(2, 0, 0);
    CONF_EPA();
    const int R = Rayon;
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(Proche(Ecran(ConnecteurX(k) - static_cast<int>(std::lround(0.75 * R)), PosCarteY), 0xFFFFFF));
    }
    // The neutral under the row, in blue, at the black terminal of input 1.
    EXPECT_TRUE(Proche(Ecran(ConnecteurX(ConnecteurNoir(1)), PosCarteY + 3 * R), BLUE));
}

// A clamp over the first current input: its two circles on screen in the graticule colour, like
// the other sensor bodies, and its right lead in that input's colour.
TEST_F(EcranEpaX, ClampBodyInTheGraticuleColourAndItsRightLeadInTheInputs) {
    Configurer(2, 0, 0);
    Config.C1.PinceI[0] = 0;
    Config.CoulReticule = 0x808080;
    CONF_EPA();
    xvfb_.SaveScreen("clamp");
    const int R = Rayon;
    const int x = ConnecteurX(std::min(ConnecteurRouge(2), ConnecteurNoir(2)));
    const int y = RectDessinEPA.Y + 2 * R;
    const uint32_t retic = 0x808080, entree = static_cast<uint32_t>(Config.CoulVoieEtoile[1]) & 0xFFFFFF;
    ASSERT_NE(retic, entree);
    auto pres = [&](int px, int py, uint32_t c) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (Proche(Ecran(px + dx, py + dy) & 0xFFFFFF, c)) return true;
        return false;
    };
    const int cx = static_cast<int>(x + 1.5 * R);
    for (double r : {0.8, 1.2}) {
        SCOPED_TRACE(r);
        const int d = static_cast<int>(std::lround(r * R));
        EXPECT_TRUE(pres(cx, y - d, retic)) << "top of the circle";
        EXPECT_TRUE(pres(cx, y + d, retic)) << "bottom of the circle";
        EXPECT_FALSE(pres(cx, y - d, entree)) << "the circle in the input's colour";
    }
    // The right lead, from the circle down to its terminal.
    EXPECT_TRUE(pres(x + 3 * R, (y + 2 * R + PosCarteY) / 2, entree));
}

}  // namespace
