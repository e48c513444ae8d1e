// The memory view and its cursors on a private Xvfb (1280x800x24), read back with XGetImage at
// coordinates computed from FenetreScroll, the cursor entries and the panel rectangle: the bank
// drawn as one full page (one full-height drop per sawtooth), the time cursors as a solid and a
// dashed line in the cursor colour, a drag moving the solid one, the readout panel on its
// background inside the screen, and the progress box and dotted line of a long computation.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../../ui/x11/xvfb_ecran_fixture.h"
#include "../memoire_vue_fixture.h"
#include "app/boucle.h"
#include "display/couleurs_voie.h"
#include "display/curseurs_menu.h"
#include "display/sortie.h"
#include "display/bornes.h"
#include "power/epa_tables.h"
#include "support/xdisplay.h"
#include "ui/deroule.h"
#include "xharness/xcapture.h"

namespace {

class MemoireX : public XvfbEcranTest {
 protected:
    void SetUp() override {
        XvfbEcranTest::SetUp();
        PreparerEcranGraphe(true);
        EmuleXilinx = 0;
        cPeriodeIT200 = 200;
        ResetTableAffichage();
        for (int ch = 0; ch < 72; ++ch) EchelleIdentite(ch);
        VIDE_ONOFF(&Config.OnOffPap);
        AJOUT_ONOFF(&Config.OnOffPap, 7);
        Config.NumOnOff = 0;
        tReticEcran_7381_1& r = Config.ReticEcran;
        r.NombreDEcran = 1;
        r.PosEcranMin[0] = 0;
        r.PosEcranMax[0] = 10000;
        r.VoieSpecEcran[7] = 1;
        Config.ModeVisuLCD = cVisuFt;
        Config.CoulFondLCD = 0x000000;
        Config.CoulReticule = 0x808080;
        Config.CoulCurseur = 0xFF00FF;
        Config.TypeReticule = 0;
        Config.ModeAcqui = 1;
        ConfBase.EtatTracer = cTracer_Arret;
        ConfBase.AcquisTrans = cAcquisTransArret;
        // One bank of channel 7 alone: a sawtooth of 1,751 samples a tooth from 20,000 to 55,000.
        const int64_t lignes = 20000;
        memoire_.assign(static_cast<size_t>(lignes), 0);
        for (int64_t i = 0; i < lignes; ++i) memoire_[static_cast<size_t>(i)] = static_cast<uint16_t>(20000 + (i % 1751) * 20);
        ancienneMemoire_ = TabMemoireRAM;
        TabMemoireRAM = memoire_.data();
        Total_Acquisition_IHM = lignes;
        ModeRecuperationFichierREC = 0;
        NbBanqueAcqui = 0;
        NbBanqueSortie = 0;
        DerniereBanque = 0;
        BanqueEnCours = 0;
        TourCompletDesBanques = 0;
        ValidMem = 1234;
        Valid_Bloc = 1;
        tSauveDefBloc& b = SauveDefbloc[0];
        b = {};
        AJOUT_ONOFF(&b.OnOffREC, 7);
        for (int ch = 0; ch < 96; ++ch) {
            // Codes over -5 V .. +5 V.
            b.CoeffCalibre[ch] = 10.0f / 65536;
            b.DecalCAN[ch] = 32768;
            b.Range[ch] = 10;
        }
        b.Tour_Complet = 0;
        b.SauveDepart = 10000;   // 10,000 samples acquired
        b.SauveEchant = 200;
        Origine_Fenetre = 0;
        Duree_Fenetre = cMaxFenetre;
        ValiditeCurseur = cCurseur_Sans;
    }
    void TearDown() override {
        TabMemoireRAM = ancienneMemoire_;
        ValiditeCurseur = cCurseur_Sans;
        DemandeAffAuxilMem = 0;
        SauveDefbloc[0] = {};
        BlocCourant = {};
        ResetTableAffichage();
        XvfbEcranTest::TearDown();
    }
    // Rows of column x in the cursor colour, over the lower half of the chart (clear of the
    // readout panel at the top left).
    int PointsCurseur(int x) {
        int n = 0;
        const tRectangle& f = FenetreScroll;
        for (int y = f.Y + f.H / 2; y < f.Y + f.H / 2 + 64; ++y)
            if (Ecran(x, y) == 0xFF00FF) ++n;
        return n;
    }
    // Opens the output view and runs its computation to the end, as the main loop would.
    void Ouvrir() {
        // The window over what was acquired, as the end of acquisition leaves it.
        INIT_MEM(1);
        CALCUL_PLEINE_PAGE();
        T_SORTIE();
        for (int n = 0; n < 100000 && DemandeAffAuxilMem != 0; ++n) CALCUL_GRAPH_FT_MEM();
    }

    std::vector<uint16_t> memoire_;
    uint16_t* ancienneMemoire_ = nullptr;
};

TEST_F(MemoireX, TheBankIsDrawnAsOneFullPageOfItsTeeth) {
    Ouvrir();
    ASSERT_EQ(ContexteGraphique.PageGraphique, cPG_Sortie);
    ASSERT_EQ(DemandeAffAuxilMem, 0);
    const tRectangle& f = FenetreScroll;
    const uint32_t c = CCOUL(7) & 0xFFFFFF;
    // Each tooth ends with a drop over the whole trace: a column where the channel's colour
    // spans most of the band's height.
    std::vector<int> chutes;
    bool dans = false;
    XSync(DisplayX11, False);
    std::vector<uint32_t> ecran;
    ASSERT_TRUE(xh::ReadRegion(xvfb_.Injector(), f.X, f.Y, f.L, f.H, &ecran));
    for (int x = f.X + 1; x < f.X + f.L - 1; ++x) {
        int n = 0;
        for (int y = f.Y + f.H / 4; y < f.Y + f.H * 3 / 4; y += 4)
            if ((ecran[static_cast<size_t>((y - f.Y) * f.L + (x - f.X))] & 0xFFFFFF) == c) ++n;
        const bool chute = n >= (f.H / 2) / 4 * 3 / 4;
        if (chute && !dans) chutes.push_back(x);
        dans = chute;
    }
    const int dents = 10000 / 1751;
    EXPECT_NEAR(static_cast<int>(chutes.size()), dents, 1);
    // Evenly spaced: one tooth of 1,751 samples is this many pixels.
    const double pas = 1751.0 * f.L / 10000.0;
    for (size_t i = 1; i < chutes.size(); ++i) EXPECT_NEAR(chutes[i] - chutes[i - 1], pas, 3) << i;
}

TEST_F(MemoireX, TimeCursorsAreASolidAndADashedLineAndADragMovesTheSolidOne) {
    Ouvrir();
    CursRetX[0] = 200;
    CursRetX[1] = 600;
    NumeroCurseur = 1;
    APPEL_CURSEUR_X_NEW();
    ASSERT_EQ(ValiditeCurseur, cCurseur_Avec);
    ASSERT_EQ(CurseurActif, 1);
    AFF_NEW_CURS();
    const tRectangle& f = FenetreScroll;
    EXPECT_EQ(PointsCurseur(f.X + 600), 64) << "the active cursor is solid";
    const int pointilles = PointsCurseur(f.X + 200);
    EXPECT_GE(pointilles, 28) << "the other one is dashed, 8 on and 8 off";
    EXPECT_LE(pointilles, 36);
    // A held press moves the active cursor to the pointer.
    PositionSourisX = static_cast<int16_t>(f.X + 450);
    PositionSourisY = static_cast<int16_t>(f.Y + f.H - 5);
    ContexteIHM.Auto_Repeat = 2;
    SOURIS_CURSEUR_GRAPHE();
    EXPECT_EQ(CursRetX[1], 450);
    EXPECT_EQ(PointsCurseur(f.X + 450), 64);
    EXPECT_EQ(PointsCurseur(f.X + 600), 0) << "the old line is gone";
    // The readout panel lies on its background inside the screen, left of the chart's edge,
    // even when its saved corner points at the far corner.
    ConfBase.FenetreCurseurV.X = 5000;
    ConfBase.FenetreCurseurV.Y = 5000;
    AFF_NEW_CURS();
    const tRectangle& r = RectCurseurV1_V2;
    ASSERT_GT(r.H, 0);
    EXPECT_LE(r.X + r.L, f.X + f.L - 32);
    EXPECT_LE(r.Y + r.H, MaxEcranY);
    EXPECT_EQ(Ecran(r.X + r.L - 4, r.Y + r.H - 3), static_cast<uint32_t>(Config.CoulFondLCD) & 0xFFFFFF);
}

TEST_F(MemoireX, ProgressBoxAndDottedLineShowWhileComputingAndGoAtTheEnd) {
    Ouvrir();
    const tRectangle& f = FenetreScroll;
    Config.CoulFondLCD = 0x102030;
    TauxL = 42.5;
    TauxEcriture = 255;
    ECR_TAUX_LCD();
    const int y = f.Y + f.H - 4 - HauteurCarac;
    EXPECT_EQ(RectTauxLCD.X, f.X + 2);
    EXPECT_EQ(RectTauxLCD.Y, y);
    EXPECT_EQ(Ecran(RectTauxLCD.X + 1, RectTauxLCD.Y + 1), 0x102030u);
    PositionCursGraphX = 500;
    AFFICH_IMAGE_ZONE(&FenetreScroll);
    const int x = f.X + f.L * 500 / 1000;
    int points = 0;
    for (int yy = f.Y + 10; yy < f.Y + 74; ++yy)
        if (Ecran(x, yy) == 0xFF00FF) ++points;
    EXPECT_GE(points, 24) << "dashed 4 on, 4 off";
    EXPECT_LE(points, 40);
    EXPECT_EQ(PositionCursGraphX, -1);
    // A finished computation redraws the chart: no box, no line.
    Config.CoulFondLCD = 0;
    ContexteGraphique.ValiditeAffichage = 0;
    Ouvrir();
    EXPECT_NE(Ecran(RectTauxLCD.X + 1, RectTauxLCD.Y + 1), 0x102030u);
    points = 0;
    for (int yy = f.Y + 10; yy < f.Y + 74; ++yy)
        if (Ecran(x, yy) == 0xFF00FF) ++points;
    EXPECT_EQ(points, 0);
}

TEST_F(MemoireX, AZoomedWindowGetsItsScrollBarBelowTheTimeStripInsideTheScreen) {
    Ouvrir();
    const tRectangle avant = FenetreScroll;
    // The whole record: no bar, but its room is kept under the time strip.
    EXPECT_EQ(ContexteIHM.ControleDerouleHOR, 0);
    EXPECT_LE(RectTimeBase.Y + RectTimeBase.H + 20, MaxEcranY);
    ZOOM_PLUS();
    for (int n = 0; n < 100000 && DemandeAffAuxilMem != 0; ++n) CALCUL_GRAPH_FT_MEM();
    // The chart keeps its place; the bar lies under the time strip, on the screen.
    EXPECT_EQ(FenetreScroll.Y, avant.Y);
    EXPECT_EQ(FenetreScroll.H, avant.H);
    ASSERT_EQ(ContexteIHM.ControleDerouleHOR, 1);
    const tRectangle b = RectDerouleHOR;
    EXPECT_EQ(b.X, FenetreScroll.X);
    EXPECT_EQ(b.L, FenetreScroll.L);
    EXPECT_GE(b.Y, RectTimeBase.Y + RectTimeBase.H);
    EXPECT_GT(b.H, 0);
    EXPECT_LE(b.Y + b.H, MaxEcranY);
    // Its thumb covers the window's share of the record, the rest is the chart's background.
    const double total = Duree_Fenetre_Max > 0 ? Duree_Fenetre_Max : cMaxFenetre;
    const int debut = b.X + static_cast<int>(Origine_Fenetre / total * b.L);
    const int fin = debut + static_cast<int>(Duree_Fenetre / total * b.L);
    ASSERT_GT(fin - debut, 8);
    EXPECT_EQ(Ecran((debut + fin) / 2, b.Y + b.H / 2), 0x808080u);
    const int dehors = debut > b.X + 8 ? b.X + 4 : fin + 4;
    EXPECT_EQ(Ecran(dehors, b.Y + b.H / 2), 0u);
    // Back to the full page: the bar no longer answers and is cleared.
    PLEINE_PAGE();
    for (int n = 0; n < 100000 && DemandeAffAuxilMem != 0; ++n) CALCUL_GRAPH_FT_MEM();
    EXPECT_EQ(ContexteIHM.ControleDerouleHOR, 0);
    EXPECT_EQ(FenetreScroll.H, avant.H);
    EXPECT_EQ(Ecran((debut + fin) / 2, b.Y + b.H / 2), 0u);
}

}  // namespace
