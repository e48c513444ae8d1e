// Fixture of the live-chart screen tests on a private Xvfb: the chart tests' factory set-up
// opened on X, identity scaling and no trigger marks on the 72 analogue channels, no channel on,
// 100 ms per division, black background, white graticule.
#pragma once

#include <cstdlib>

#include "../../ui/x11/xvfb_ecran_fixture.h"
#include "../graphe_fixture.h"

class GrapheXTest : public XvfbEcranTest {
 protected:
    void SetUp() override {
        XvfbEcranTest::SetUp();
        PreparerEcranGraphe(true);
        cPeriodeIT200 = 200;
        ResetTableAffichage();
        for (int ch = 0; ch < 72; ++ch) {
            EchelleIdentite(ch);
            Config.AffichTriggEnt[ch][0] = Config.AffichTriggEnt[ch][1] = 0;
        }
        VIDE_ONOFF(&Config.OnOffPap);
        Config.BaseDeTempsScope = c100msec;
        Config.ModeVisuLCD = cVisuFt;
        Config.CoulFondLCD = 0;
        Config.CoulReticule = 0xFFFFFF;
        Config.ModeAcqui = 0;
        ConfBase.EtatTracer = cTracer_Arret;
    }
    void TearDown() override {
        ResetTableAffichage();
        ConfBase.EtatTracer = cTracer_Arret;
        XvfbEcranTest::TearDown();
    }

    // Equal within one step per component.
    static bool Proche(uint32_t a, uint32_t b) {
        for (int k = 0; k < 24; k += 8)
            if (std::abs(static_cast<int>((a >> k) & 0xFF) - static_cast<int>((b >> k) & 0xFF)) > 1) return false;
        return true;
    }
    // Opens the page and feeds n samples with a pass every 20 ms.
    void Ouvrir(int64_t echantillons) {
        T_GRAPHIQUE();
        PiloterGraphe(pilote_, echantillons);
        AFF_CYCLIQUE();
    }
    int Droite() const { return FenetreScroll.X + FenetreScroll.L - 1; }
    // A column of line kind 0 (no graticule) near x.
    int ColonneLibre(int x) const {
        for (int d = 0; d < 8; ++d)
            if (TableauReticuleLCD[Droite() - (x + d)] == cRetAucune) return x + d;
        return x;
    }

    PiloteGraphe pilote_;
};
