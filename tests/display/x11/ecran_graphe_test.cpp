// The live chart on a private Xvfb (1280x800x24): the window is read back with XGetImage at
// coordinates computed from FenetreScroll and the bands. Traces of constant channels, the
// visible colour of a white channel, the graticule by line kind, trigger marks, logic edges,
// the redraw of a frozen wrapped table, the soft-key column and paper keys, the full-screen
// graph and the status line of the memory mode.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "graphe_x_fixture.h"
#include "support/xdisplay.h"
#include "ui/controles.h"
#include "ui/menu_base.h"
#include "xharness/xcapture.h"

namespace {

using GrapheX = GrapheXTest;

TEST_F(GrapheX, ConstantChannelsDrawOnTheirBandRowAcrossTheChart) {
    struct Cas {
        uint16_t code;
        char inversion;
    };
    for (const Cas& c : {Cas{0, 0}, Cas{32768, 0}, Cas{65535, 0}, Cas{0, 1}, Cas{32768, 1}, Cas{65535, 1}}) {
        SCOPED_TRACE(::testing::Message() << "code " << c.code << " inversion " << int(c.inversion));
        ResetTableAffichage();
        VIDE_ONOFF(&Config.OnOffPap);
        for (int ch : {0, 20}) AJOUT_ONOFF(&Config.OnOffPap, ch);
        tReticEcran_7381_1& r = Config.ReticEcran;
        r.NombreDEcran = 2;
        r.PosEcranMin[0] = 0, r.PosEcranMax[0] = 5000;
        r.PosEcranMin[1] = 5000, r.PosEcranMax[1] = 10000;
        r.VoieSpecEcran[0] = 1;
        r.VoieSpecEcran[20] = 2;
        Config.CouleurVoie[0] = 0xFFFFFF;   // the default white of channel 0: the graticule's
        Config.CouleurVoie[20] = 0x00FF00;
        Config.InversionGraphiqueY = c.inversion;
        pilote_.signal = [&](uint64_t, uint16_t* codes) { codes[0] = codes[20] = c.code; };
        Ouvrir(5500);
        for (int ch : {0, 20}) {
            const int b = EcranLCD[ch];
            const uint32_t v = c.inversion ? std::min<int>(c.code, 65534) : 65535 - std::min<int>(c.code, 65534);
            const int y = FenetreScroll.Y + TabEcranLCD[b] + static_cast<int>(v * HautEcranLCD[b] / 65536u);
            const uint32_t couleur = ch == 0 ? 0xFFFFFE : 0x00FF00;
            for (int x : {ColonneLibre(FenetreScroll.X + 2), ColonneLibre(FenetreScroll.X + FenetreScroll.L / 2),
                          ColonneLibre(Droite() - 12)})
                EXPECT_EQ(Ecran(x, y), couleur) << "channel " << ch << " at " << x << "," << y;
        }
    }
}

TEST_F(GrapheX, TheGraticuleIsLaidByLineKindWithTriggerMarks) {
    AJOUT_ONOFF(&Config.OnOffPap, 3);
    tReticEcran_7381_1& r = Config.ReticEcran;
    r.NombreDEcran = 1;
    r.PosEcranMin[0] = 0, r.PosEcranMax[0] = 10000;
    r.VoieSpecEcran[3] = 1;
    r.NombreDivision[0] = 0;
    Config.CouleurVoie[3] = 0xFF0000;
    Config.TrigEnt[3][0] = 32768;   // mid-range of 0..65536
    Config.AffichTriggEnt[3][0] = 1;
    pilote_.signal = [](uint64_t, uint16_t* codes) { codes[3] = 60000; };
    Ouvrir(1000);
    const int top = FenetreScroll.Y + TabEcranLCD[0], h = HautEcranLCD[0];
    const int n = NombreIntervalle[0];
    bool vu[5] = {};
    for (int ligne = 2; ligne < NbLigneReticScroll - 2; ++ligne) {
        const int x = Droite() - ligne;
        const int kind = TableauReticuleLCD[ligne];
        const uint32_t bord = Ecran(x, top), bas = Ecran(x, top + h - 1), division = Ecran(x, top + h / n);
        if (kind == cRetAucune) {
            EXPECT_EQ(bord, 0u) << ligne;
            EXPECT_EQ(bas, 0u) << ligne;
        } else {
            EXPECT_EQ(bord, 0xFFFFFFu) << ligne;
            EXPECT_EQ(bas, 0xFFFFFFu) << ligne;
            EXPECT_EQ(Ecran(x, top + h / 2), 0xFF0000u) << "trigger mark on line " << ligne;
        }
        if (kind == cRetSousDivision) { EXPECT_EQ(division, 0xFFFFFFu) << ligne; }
        if (kind == cRetLigne) { EXPECT_EQ(division, 0u) << ligne; }
        vu[kind] = true;
        if (ligne > 120) break;   // two divisions are enough
    }
    EXPECT_TRUE(vu[cRetLigne] && vu[cRetSousDivision] && vu[cRetDivision] && vu[cRetAucune]);
    // A division line: dotted at top + k h / m.
    int ligne4 = 1;
    while (TableauReticuleLCD[ligne4] != cRetDivision) ++ligne4;
    int m = 20 * n;
    if (h / (20 * n) < 6) m = 10 * n;
    if (h / (10 * n) < 5) m = 5 * n;
    if (h / (5 * n) < 5) m = 2 * n;
    for (int k = 1; k < m; ++k) {
        const int y = top + k * h / m;
        if (y == top + h / 2) continue;
        EXPECT_EQ(Ecran(Droite() - ligne4, y), 0xFFFFFFu) << "dot " << k;
    }
}

TEST_F(GrapheX, ALogicBitTogglingEveryRowDrawsAnEdgeInEveryColumn) {
    AJOUT_ONOFF(&Config.OnOffPap, 96);
    Config.OnOffPap.Nb_Voie_logique = 4;
    Config.HautVoieLogique = 1000;
    Config.PositionLogique = 0;
    Config.CouleurVoieLogique[0] = 0x00FFFF;
    Config.ValiditeCouleurLogErreur = 0;
    pilote_.signal = [](uint64_t n, uint16_t* codes) { codes[96] = static_cast<uint16_t>((n / 5) & 1); };
    Ouvrir(5500);
    ASSERT_EQ(ValidVoieLog_LCD, 1);
    const int h = (HauteurLog - 2 * NbVoiesLog) / NbVoiesLog;
    const int o = h < 10 ? 0 : 3 * h / 10;
    const int y = FenetreScroll.Y + DebutLog;
    for (int x = FenetreScroll.X + 2; x < Droite() - 2; x += 37)
        for (int yy = y + o; yy <= y + h; ++yy) ASSERT_EQ(Ecran(x, yy), 0x00FFFFu) << x << "," << yy;
}

TEST_F(GrapheX, AFrozenWrappedTableIsRedrawnOldestFirst) {
    AJOUT_ONOFF(&Config.OnOffPap, 5);
    Config.ReticEcran.NombreDEcran = 1;
    Config.ReticEcran.PosEcranMin[0] = 0, Config.ReticEcran.PosEcranMax[0] = 10000;
    Config.ReticEcran.VoieSpecEcran[5] = 1;
    Config.CouleurVoie[5] = 0xFFFF00;
    pilote_.signal = [](uint64_t n, uint16_t* codes) { codes[5] = static_cast<uint16_t>(10000 + n * 4); };
    Ouvrir(8000);   // 1600 rows: wrapped
    ASSERT_EQ(DepassementCyclique.load(), 1);
    MOD_FREEZE();
    XSync(DisplayX11, False);
    std::vector<uint32_t> ecran;
    ASSERT_TRUE(xh::ReadRegion(xvfb_.Injector(), FenetreScroll.X, FenetreScroll.Y, FenetreScroll.L,
                               FenetreScroll.H, &ecran));
    int precedent = 1 << 30, colonnes = 0;
    for (int x = FenetreScroll.X + 1; x < Droite() - 1; x += 3) {
        int haut = -1;
        for (int y = 0; y < FenetreScroll.H; ++y)
            if ((ecran[static_cast<size_t>(y) * FenetreScroll.L + (x - FenetreScroll.X)] & 0xFFFFFF) == 0xFFFF00) {
                haut = y;
                break;
            }
        if (haut < 0) continue;
        EXPECT_LE(haut, precedent) << "the trace falls at x = " << x;
        precedent = haut;
        ++colonnes;
    }
    EXPECT_GT(colonnes, FenetreScroll.L / 4);
}

TEST_F(GrapheX, TheSoftKeyColumnPaperKeysAndTheFullScreenGraph) {
    Config.CoulFondLCD = 0x102030;
    Ouvrir(200);
    EXPECT_EQ(cDebToucheMenu - 1, 1059);
    EXPECT_EQ(Ecran(1059, 790), 0x102030u);
    EXPECT_GT(TAB_CONTROLE_GRAPHIQUE.CompteurControle, 3);

    // A direct trace running: the paper keys at the bottom of the column.
    ConfBase.EtatTracer = cTracer_EnCours;
    MENU_GRAPHIQUE_GLOBAL();
    const tControle* papier = nullptr;
    for (int i = 0; i < TAB_CONTROLE_GRAPHIQUE.CompteurControle; ++i)
        if (TAB_CONTROLE_GRAPHIQUE.Controle[i].Appuie == CHANGE_VITESSE_PAPIER)
            papier = &TAB_CONTROLE_GRAPHIQUE.Controle[i];
    ASSERT_NE(papier, nullptr);
    const uint32_t p = Ecran(papier->Rect.X + 3, papier->Rect.Y + papier->Rect.H - 4);
    EXPECT_TRUE(Proche(p, 0xC8E6E6)) << xh::FormatRgb(p);
    ConfBase.EtatTracer = cTracer_Arret;

    // Full-screen graph: the chart takes the whole screen, no column is built.
    MOD_RETICULE_GRAPHIQUE();
    EXPECT_EQ(GraphiqueComplet, 1);
    EXPECT_EQ(FenetreScroll.X, 0);
    EXPECT_EQ(FenetreScroll.Y, 0);
    EXPECT_EQ(FenetreScroll.L, MaxEcranX);
    EXPECT_EQ(FenetreScroll.H, MaxEcranY);
    EXPECT_EQ(TAB_CONTROLE_GRAPHIQUE.CompteurControle, 0);
    EXPECT_EQ(ContexteIHM.Contexte_Touche, cTch_GraphiqueTotal);
    MOD_RETICULE_GRAPHIQUE();
    EXPECT_EQ(GraphiqueComplet, 0);
}

TEST_F(GrapheX, TheMemoryModeStatusLineIsAKeyAndAHalfOfText) {
    Config.ModeAcqui = 1;
    // Coming from a page whose status line is a key high.
    INIT_RECTANGLE_STATUS(4);
    AFF_STATUS();
    // The line is drawn by the periodic refresh, on every fifth page refresh: 200 ms of passes.
    Ouvrir(1000);
    EXPECT_EQ(TypeStatus, 1);
    const int hc = HauteurPolice(cPoliceNormale);
    EXPECT_EQ(RectStatus.H, hc * 6 / 10 + hc);
    if (hc == 20) { EXPECT_EQ(RectStatus.H, 32); }
    const int x = RectStatus.X + RectStatus.L - 3;
    EXPECT_EQ(Ecran(x, RectStatus.H - 1), COULEUR_MENU_BASE() & 0xFFFFFF);
    // Below it, down to the base bar's bottom, the taller line of the page before is gone: the
    // band has the status line's background across, as under a key-high line.
    for (int y : {static_cast<int>(RectStatus.H), HautTouche - 2})
        for (int xb : {RectStatus.X + 2, RectStatus.X + RectStatus.L / 4, RectStatus.X + RectStatus.L / 2, x})
            EXPECT_EQ(Ecran(xb, y), COULEUR_MENU_BASE() & 0xFFFFFF) << "x " << xb << " y " << y;
    EXPECT_EQ(COULEUR_MENU_BASE() & 0xFFFFFF, 0xFFFFF0u);
    Config.ModeAcqui = 0;
}

}  // namespace
