// Window arithmetic of the memory view (zoom in and out, zoom between the time cursors, scroll
// steps and the scroll-bar thumb) and the cursor moves: the min/max searches, the pointer on the
// chart, the readout panel's place, the step keys, the set-up taken from a record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/boucle.h"
#include "display/bornes_papier.h"
#include "display/curseurs_menu.h"
#include "display/form_graphique.h"
#include "display/temps_textes.h"
#include "power/epa_tables.h"
#include "scripting/moteur.h"
#include "settings/services.h"
#include "memoire_vue_fixture.h"
#include "ui/deroule.h"
#include "ui/boites.h"
#include "ui/fenetres.h"
#include "ui/texte.h"
#include "paper/vecteurs.h"
#include "display/tabcyc.h"
#include "ui/touche.h"
#include "ui/zones.h"

namespace {

class ZoomTest : public MemoireVueTest {
 protected:
    void SetUp() override {
        MemoireVueTest::SetUp();
        Banque(8 * 20000, 8, 1, 0);
        INIT_SCROLLING();   // laid out as a memory chart: room for the scroll bar
        colonnes_ = NbLigneReticScroll;
        NbLigneReticScroll = 1000;
        CurseurActif = 0;
        CursRetX[0] = CursRetX[1] = 500;
    }
    void TearDown() override {
        NbLigneReticScroll = colonnes_;
        MemoireVueTest::TearDown();
    }
    // Window duration in samples and its record position.
    static double Echantillons(double d) { return d * Longueur_Acquisition / cMaxFenetre; }
    static double Duree(double samples) { return samples * cMaxFenetre / Longueur_Acquisition; }

    uint16_t colonnes_ = 0;
};

TEST_F(ZoomTest, ZoomHalvesAroundTheCursorButNotBelowTwentySamples) {
    // Kept as the system does: a window of fewer than 20 samples is not zoomed in further.
    struct Cas {
        double avant, apres;
    };
    const Cas cas[] = {{30, 15}, {19, 19}, {1000, 500}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.avant);
        Origine_Fenetre = Duree(5000);
        Duree_Fenetre = Duree(c.avant);
        ZOOM_PLUS();
        EXPECT_NEAR(Echantillons(Duree_Fenetre), c.apres, 1e-6);
    }
    // The cursor keeps its record position: the centre of the old window stays the centre.
    Origine_Fenetre = Duree(5000);
    Duree_Fenetre = Duree(1000);
    CursRetX[0] = 500;
    ZOOM_PLUS();
    EXPECT_NEAR(Echantillons(Origine_Fenetre), 5250, 1e-6);
    EXPECT_NEAR(CursRetX[0], 500, 1);
}

TEST_F(ZoomTest, ZoomOutNearTheEndIsMovedBackToEndAtTheFullPage) {
    Origine_Fenetre = 0.9 * cMaxFenetre;
    Duree_Fenetre = 0.1 * cMaxFenetre;
    ZOOM_MOINS();
    EXPECT_NEAR(Duree_Fenetre, 0.2 * cMaxFenetre, 1);
    EXPECT_NEAR(Origine_Fenetre + Duree_Fenetre, Duree_Fenetre_Max, 1);
    // Twice more: capped at the full page.
    ZOOM_MOINS();
    ZOOM_MOINS();
    ZOOM_MOINS();
    EXPECT_NEAR(Duree_Fenetre, Duree_Fenetre_Max, 1);
    EXPECT_EQ(Origine_Fenetre, 0);
}

TEST_F(ZoomTest, ZoomBetweenCursorsKeepsAtLeastTenSamplesFromTheEarlierOne) {
    Origine_Fenetre = 0;
    Duree_Fenetre = Duree(1000);   // one sample a column
    CursRetX[0] = 403;
    CursRetX[1] = 400;
    ZOOM_ENTRE_CURSEUR();
    EXPECT_NEAR(Echantillons(Duree_Fenetre), 10, 1e-6);
    EXPECT_NEAR(Echantillons(Origine_Fenetre), 400, 1e-6);
    // Far apart: exactly the span between them.
    Origine_Fenetre = 0;
    Duree_Fenetre = Duree(1000);
    CursRetX[0] = 100;
    CursRetX[1] = 600;
    ZOOM_ENTRE_CURSEUR();
    EXPECT_NEAR(Echantillons(Duree_Fenetre), 500, 1e-6);
    EXPECT_NEAR(Echantillons(Origine_Fenetre), 100, 1e-6);
}

TEST_F(ZoomTest, ScrollingIsClampedAtBothEndsAndTheThumbCentresTheWindow) {
    Config.TypeScroll = 3;   // one window a step
    Origine_Fenetre = 0;
    Duree_Fenetre = 0.25 * cMaxFenetre;
    SCROLLING(-1);
    EXPECT_EQ(Origine_Fenetre, 0);
    SCROLLING(1);
    EXPECT_NEAR(Origine_Fenetre, 0.25 * cMaxFenetre, 1);
    SCROLLING(10);
    EXPECT_NEAR(Origine_Fenetre + Duree_Fenetre, Duree_Fenetre_Max, 1);
    // The thumb at the middle of the bar.
    Resul_Deroul_Hor = 0.5f;
    DEROUL_SCROLLING_HOR();
    EXPECT_NEAR(Origine_Fenetre, 0.5 * Duree_Fenetre_Max - Duree_Fenetre / 2, 1);
    // The arrows step back and forward by one window.
    Resul_Deroul_Hor = 2.5f;
    DEROUL_SCROLLING_HOR();
    EXPECT_NEAR(Origine_Fenetre, 0.125 * cMaxFenetre, 1);
    Resul_Deroul_Hor = 3.0f;
    DEROUL_SCROLLING_HOR();
    EXPECT_NEAR(Origine_Fenetre, 0.375 * cMaxFenetre, 1);
    // The bar answers a press only on a memory chart whose window is shorter than the page.
    AFF_POS_TRIG();
    EXPECT_EQ(ContexteGraphique.ValiditeScrollBar, 1);
    EXPECT_EQ(ProcDEROUL_HOR, &DEROUL_SCROLLING_HOR);
    PLEINE_PAGE();
    EXPECT_EQ(ContexteGraphique.ValiditeScrollBar, 0);
}

class CurseursTest : public ZoomTest {
 protected:
    void SetUp() override {
        ZoomTest::SetUp();
        INIT_SCROLLING();
        NbLigneReticScroll = 1000;
        ValiditeCurseur = cCurseur_Avec;
        CurseurTempsValid = 1;
        TypeCurseur = 0;
        NumeroCurseur = 0;
        Param_Courante = 0;
        ContexteIHM.Auto_Repeat = 0;
        RectCurseurV1_V2 = {};
    }
    void TearDown() override {
        ValiditeCurseur = cCurseur_Sans;
        ValidVoieLog_LCD = 0;
        ZoomTest::TearDown();
    }
    static void Appui(int x, int y) {
        PositionSourisX = static_cast<int16_t>(x);
        PositionSourisY = static_cast<int16_t>(y);
        ContexteIHM.Auto_Repeat = 0;
        SOURIS_CURSEUR_GRAPHE();
    }
};

TEST_F(CurseursTest, SearchesTakeTheEarlierExtremeAndNeverLookAtTheEndRows) {
    for (int r = 0; r < 1000; ++r) TabCyclique[r][0] = 1000;
    TabCyclique[0][0] = 0;       // never looked at
    TabCyclique[999][0] = 0;
    TabCyclique[250][0] = 7;     // two equal minima: the earlier wins
    TabCyclique[750][0] = 7;
    TabCyclique[999][0] = 65535;
    TabCyclique[400][0] = 9000;
    TabCyclique[600][0] = 9000;
    CALCUL_CURS_MIN();
    EXPECT_EQ(CursRetX[0], 250);
    EXPECT_EQ(CurseurActif, 0);
    CALCUL_CURS_MAX();
    EXPECT_EQ(CursRetX[1], 400);
    EXPECT_EQ(CurseurActif, 1);
}

TEST_F(CurseursTest, PressMidwayTakesCursorTwoAndPositionsAreClamped) {
    const tRectangle& f = FenetreScroll;
    CursRetX[0] = 100;
    CursRetX[1] = 300;
    Appui(f.X + 200, f.Y + f.H - 5);
    EXPECT_EQ(CurseurActif, 1);
    EXPECT_EQ(CursRetX[1], 200);
    EXPECT_EQ(CursRetX[0], 100);
    // Nearer the first: it follows (low on the chart, clear of the readout panel).
    Appui(f.X + 120, f.Y + f.H - 5);
    EXPECT_EQ(CurseurActif, 0);
    EXPECT_EQ(CursRetX[0], 120);
    // Past the chart's edge: clamped to its width.
    Appui(f.X + f.L + 300, f.Y + f.H - 5);
    EXPECT_LE(CursRetX[static_cast<unsigned char>(CurseurActif)], NbLigneReticScroll);
    // A position set too far by the set-up is clamped by the next step key.
    CursRetX[0] = 60000;
    CurseurActif = 0;
    BOUGER_CURSEUR(2105);
    EXPECT_LE(CursRetX[0], NbLigneReticScroll);
    const uint16_t avant = CursRetX[0];
    BOUGER_CURSEUR(2105);
    EXPECT_EQ(CursRetX[0], avant - 1);
    BOUGER_CURSEUR(2104);
    EXPECT_EQ(CursRetX[0], avant);
}

TEST_F(CurseursTest, LogicStripAsHighAsTheChartLeavesTheCursorsUnchanged) {
    const tRectangle& f = FenetreScroll;
    CursRetX[0] = 100;
    CursRetX[1] = 300;
    ValidVoieLog_LCD = 1;
    HautReticPapierTotalmm = 10000;
    Config.HautVoieLogique = 10000;
    HauteurLog = f.H;
    Appui(f.X + 250, f.Y + f.H / 2);
    EXPECT_EQ(CursRetX[0], 100);
    EXPECT_EQ(CursRetX[1], 300);
}

// A value-cursor press on a chart of two bands sharing it with the logic strip: the strip's
// share is its graticule height over the paper graticule's, never its rounded pixel size; on
// the vertical chart the strip and the bands share the width, so the press's across position
// is the one rescaled.
TEST_F(CurseursTest, ValueCursorPressTakesTheLogicShareFromThePaperGraticule) {
    struct Cas {
        uint16_t total, logique;
        short l, h;
        bool vertical;
        int position;   // of the logic strip: 0 top (left), 1 bottom (right)
    };
    const Cas cas[] = {
        {10000, 1500, 800, 437, false, 0},
        {10000, 1500, 800, 437, false, 1},
        {12000, 2500, 700, 500, false, 0},
        {10000, 2000, 1000, 500, true, 0},
        {12000, 3000, 900, 640, true, 0},
        {10000, 2500, 900, 640, true, 1},
    };
    const tRectangle avant = FenetreScroll;
    const char vertAvant = VerticScroll;
    const uint8_t bandesAvant = NbEcranLCD;
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << c.total << " " << c.logique << " " << c.l << "x" << c.h
                                          << (c.vertical ? " vertical" : "") << " pos " << c.position);
        FenetreScroll = {100, 80, c.l, c.h, 0, 0, 0};
        VerticScroll = c.vertical ? 1 : 0;
        HautReticPapierTotalmm = c.total;
        Config.HautVoieLogique = c.logique;
        Config.PositionLogique = static_cast<char>(c.position);
        ValidVoieLog_LCD = 1;
        const int axe = c.vertical ? c.l : c.h;
        HauteurLog = static_cast<int16_t>(axe * c.logique / c.total);   // as the chart lays the strip
        NbEcranLCD = 2;
        EcranLCD[0] = 1;
        HautEcranLCD[0] = static_cast<uint16_t>(axe * (c.total - c.logique) / c.total / 2);
        TypeCurseur = 1;
        CursRetX[2] = 0;
        CursRetX[3] = 60000;   // far: the press takes value cursor 1
        const int x = FenetreScroll.X + 3 * c.l / 4, y = FenetreScroll.Y + 3 * c.h / 4;
        Appui(x, y);
        ASSERT_EQ(CurseurActif, 2);
        const int p = c.logique * 100 / c.total;
        int v;
        if (c.vertical) {
            // The strip shares the width: the press's across position is rescaled.
            const int xp = c.position == 1 ? FenetreScroll.X + (x - FenetreScroll.X) * 100 / (100 - p)
                                            : FenetreScroll.X + (x - FenetreScroll.X - c.l * p / 100) * 100 / (100 - p);
            v = (xp - FenetreScroll.X - HautEcranLCD[0] * 100 / (100 - p)) * 2;
            v = std::clamp(v, 0, static_cast<int>(c.l));
        } else {
            int yp = c.position == 1 ? FenetreScroll.Y + (y - FenetreScroll.Y) * 100 / (100 - p)
                                     : FenetreScroll.Y + (y - FenetreScroll.Y - c.h * p / 100) * 100 / (100 - p);
            v = (yp - FenetreScroll.Y - HautEcranLCD[0] * 100 / (100 - p)) * 2;
            v = std::clamp(v, 0, static_cast<int>(c.h));
        }
        EXPECT_EQ(CursRetX[2], v);
    }
    FenetreScroll = avant;
    VerticScroll = vertAvant;
    NbEcranLCD = bandesAvant;
    EcranLCD[0] = 0;
    Config.PositionLogique = 0;
}

TEST_F(CurseursTest, OnTheXYPlotTheXChannelsValueCursorsRunAcrossAndRescaleItFromTheLeft) {
    // A plot twice as wide as high shows the scaling of the X channel's entries to the height.
    const tRectangle plot = {100, 100, 400, 200, 0, 0, 0};
    const auto avant = Config.ModeVisuLCD;
    Config.ModeVisuLCD = cVisuXY;
    Config.EntreeX = 2;
    struct Cas {
        int voie;
        int x1, y1, x2, y2;    // presses for cursor 1 then cursor 2
        int entree1, entree2;  // entries taken
        float bas, haut;       // range between the cursors over the channel's -10..10
    };
    const Cas cas[] = {
        // X channel: vertical lines, the left edge being the minimum.
        {2, 100 + 100, 290, 100 + 180, 290, 50, 90, -5.0f, -1.0f},
        // A Y channel: horizontal lines, the top being the maximum.
        {3, 480, 100 + 50, 480, 100 + 90, 50, 90, 1.0f, 5.0f},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.voie);
        FenetreScroll = plot;   // the redraw after a rescale lays the page out afresh
        Param_Courante = static_cast<char>(c.voie);
        Entree_Courante = Param_Courante;
        TypeCurseur = 0;   // the plot has only the value pair
        CurseurTempsValid = 1;
        CursRetY[0] = 20;    // lines at x 140 and 300 for the X channel, y 120 and 200 else
        CursRetY[1] = 100;
        Appui(c.x1, c.y1);
        EXPECT_EQ(TypeCurseur, 1);
        EXPECT_EQ(CurseurActif, 2);
        Appui(c.x2, c.y2);
        EXPECT_EQ(CurseurActif, 3);
        EXPECT_EQ(CursRetY[0], c.entree1);
        EXPECT_EQ(CursRetY[1], c.entree2);
        // The lines are drawn where the presses were.
        if (c.voie == Config.EntreeX) {
            EXPECT_EQ(C_C_H(2), c.x1);
            EXPECT_EQ(C_C_H(3), c.x2);
        } else {
            EXPECT_EQ(C_C_H(2), c.y1);
            EXPECT_EQ(C_C_H(3), c.y2);
        }
        MinVoie[c.voie] = -10.0f;
        MaxVoie[c.voie] = 10.0f;
        ZOOM_ENTRE_CURSEUR_V_NEW();
        EXPECT_NEAR(VraiRangeVoie[c.voie], c.haut - c.bas, 1e-3);
        EXPECT_NEAR(VraiZeroVoie[c.voie], (c.haut + c.bas) / 2, 1e-3);
    }
    // Back on the time chart the same entries read from the top again.
    Config.ModeVisuLCD = avant;
    Param_Courante = Entree_Courante = 2;
    MinVoie[2] = -10.0f;
    MaxVoie[2] = 10.0f;
    CursRetY[0] = static_cast<uint16_t>(FenetreScroll.H / 4);
    CursRetY[1] = static_cast<uint16_t>(FenetreScroll.H / 2);
    ZOOM_ENTRE_CURSEUR_V_NEW();
    EXPECT_NEAR(VraiZeroVoie[2], 2.5f, 0.05);   // -2.5 if read from the left
}

TEST_F(CurseursTest, ReadoutPanelIsKeptOnScreenAndLeftOfTheChartEdge) {
    VIDE_ONOFF(&Config.OnOffPap);
    for (int ch = 0; ch < 8; ++ch) AJOUT_ONOFF(&Config.OnOffPap, ch);
    ConfBase.FenetreCurseurV.X = -5000;
    ConfBase.FenetreCurseurV.Y = 30000;
    ConfBase.FenetreCurseurV.Font = 12;
    ConfBase.NombreVoieCurseurMax = 4;
    INIT_RECTANGLE_DES_CURSEURS();
    const tRectangle& r = RectCurseurV1_V2;
    ASSERT_GT(r.H, 0);
    EXPECT_GE(r.X, 0);
    EXPECT_GE(r.Y, 0);
    EXPECT_LE(r.Y + r.H, MaxEcranY);
    // Never above the chart's first text line, however high it was put.
    ConfBase.FenetreCurseurV.Y = -5000;
    INIT_RECTANGLE_DES_CURSEURS();
    EXPECT_GE(r.Y, FenetreScroll.Y + HauteurPolice(cPoliceNormale));
    ConfBase.FenetreCurseurV.Y = 30000;
    INIT_RECTANGLE_DES_CURSEURS();
    EXPECT_LE(r.X + r.L, FenetreScroll.X + FenetreScroll.L - 32);
    EXPECT_EQ(ConfBase.FenetreCurseurV.X, r.X) << "the corrected corner is stored back";
    EXPECT_EQ(NbLigneCurseur, 4);
    // Kept as the system does: the first listed row wraps to 0 after 200.
    PosPremEntree = 200;
    CHANGER_PremEntree(1);
    EXPECT_EQ(PosPremEntree, 0);
    CHANGER_PremEntree(static_cast<char>(255));
    EXPECT_EQ(PosPremEntree, 0);
}

// A time cursor's value that would be written where the readout panel lies goes just below the
// panel: the panel is laid over the cursor texts and hid it.
TEST_F(CurseursTest, ACursorValueUnderTheReadoutPanelIsWrittenBelowIt) {
    VIDE_ONOFF(&Config.OnOffPap);
    AJOUT_ONOFF(&Config.OnOffPap, 0);
    ConfBase.FenetreCurseurV = {0, 0, 12, 255};
    ConfBase.ValeurSuitCurseur = 0;
    CursRetX[0] = 0;
    CursRetX[1] = 600;
    for (int r = 0; r < cLongueurCyc; ++r) TabCyclique[r][0] = 40000;
    DepassementCyclique = 1;
    // Cells drawn in the cursor zone on row y, right of cursor 0 where its value is written.
    auto Ligne = [](int y) {
        const uint32_t* zone = ImageCairo[cCairo_ZONE_CURSEUR];
        int n = 0;
        for (int x = C_C_V(0) + 9; x < C_C_V(0) + 60; ++x) n += zone[y * (Stride / 4) + x] != 0;
        return n;
    };
    AFF_NEW_CURS();
    FLUSH_ZONE(cCairo_ZONE_CURSEUR);
    int texte = RectCurseurV1_V2.Y + RectCurseurV1_V2.H + 2;
    while (texte < MaxEcranY && Ligne(texte) == 0) ++texte;
    ASSERT_LT(texte + HauteurCarac, FenetreScroll.Y + FenetreScroll.H - 60) << "no value text below the panel";
    // The panel moved over the value's row.
    ConfBase.FenetreCurseurV.Y = static_cast<int16_t>(texte - 4);
    AFF_NEW_CURS();
    FLUSH_ZONE(cCairo_ZONE_CURSEUR);
    const tRectangle p = RectCurseurV1_V2;
    ASSERT_LE(p.Y, texte);
    ASSERT_GT(p.Y + p.H, texte);
    EXPECT_GT(Ligne(p.Y + p.H + 1 + HauteurCarac / 2), 0) << "the value stayed under the panel";
    EXPECT_EQ(Ligne(p.Y + p.H + 2 * HauteurCarac + 4), 0);
    DepassementCyclique = 0;
}

TEST_F(CurseursTest, WithAnExternalPrinterThePanelRowsAreKeptForThePrintout) {
    VIDE_ONOFF(&Config.OnOffPap);
    for (int ch = 0; ch < 3; ++ch) AJOUT_ONOFF(&Config.OnOffPap, ch);
    ConfBase.NombreVoieCurseurMax = 16;
    const char avant = ImprimanteExterne;
    for (char imprimante : {char{1}, char{0}}) {
        SCOPED_TRACE(static_cast<int>(imprimante));
        ImprimanteExterne = imprimante;
        NbTexteCurseurImprimante = -1;
        INIT_RECTANGLE_DES_CURSEURS();
        AFF_RECTANGLE_V1_V2();
        if (imprimante == 0) {
            EXPECT_EQ(NbTexteCurseurImprimante, 0);
            continue;
        }
        ASSERT_EQ(NbTexteCurseurImprimante, 3);
        for (int i = 0; i < 3; ++i) {
            char nom[64];
            CALCUL_NOM_VOIE(nom, static_cast<uint8_t>(i));
            const std::string ligne = TexteCurseurImprimante[i];
            EXPECT_EQ(ligne.compare(0, std::strlen(nom), nom), 0) << ligne;
            // The name, then the cursor 1, cursor 2 and difference columns.
            size_t barres = 0;
            for (char c : ligne) barres += c == '|';
            EXPECT_EQ(barres, 3u) << ligne;
        }
    }
    ImprimanteExterne = avant;
}

TEST_F(CurseursTest, PowerAnalysisParameterReadsItsCodeTimesItsStepPlacedInItsSpan) {
    Config.Valid_Epa_1000 = 1;
    Config.C.SavNbParametres = 4;
    VIDE_ONOFF(&Config.OnOffEPA);
    for (int k = 0; k < 4; ++k) {
        AJOUT_ONOFF(&Config.OnOffEPA, k);
        BitValeur[k].Mot = 1;   // a measured quantity
        BlocEPACourant.Param[k].Coef_Ep_Mem = 0.5f;
        BlocEPACourant.Param[k].ValMinEp_Mem = -100;
        BlocEPACourant.Param[k].ValMaxEp_Mem = 100;
    }
    struct Cas {
        int16_t code;
        int place;      // the value's place between -100 and 100, over 0..65535
        const char* valeur;
    };
    // -40 x 0.5 = -20; 400 x 0.5 = 200 is past the span's top, -400 below its bottom.
    const Cas cas[] = {{-40, 26214, "-20"}, {0, 32767, "0"}, {400, 65535, "200"}, {-400, 0, "-200"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.code);
        for (int r = 0; r < cLongueurCyc; ++r) TabCyclique[r][3] = static_cast<uint16_t>(c.code);
        MALLOC_BORNE();
        tOn_Off_7381_1 set{};
        int n = 0;
        RECUP_VALEUR_MEM(&set, 1, &n, 100);
        EXPECT_EQ(n, 4);
        EXPECT_TRUE(TST_B_ONOFF(set, 3));
        EXPECT_NEAR(BorneZAV[3].PositionGraphe, c.place, 1);
        const std::string texte = BorneZAV[3].MessBorne;
        EXPECT_NE(texte.find(c.valeur), std::string::npos) << texte;
        FREE_BORNES();
    }
    for (int k = 0; k < 4; ++k) {
        BitValeur[k].Mot = 0;
        BlocEPACourant.Param[k] = {};
    }
    Config.Valid_Epa_1000 = 0;
}

// In help mode a press on the chart explains the chart: no cursor moves.
TEST_F(CurseursTest, HelpModeBlocksCursorPresses) {
    const tRectangle& f = FenetreScroll;
    CursRetX[0] = 100;
    CursRetX[1] = 300;
    ModeAide = 1;
    Appui(f.X + 200, f.Y + f.H - 5);
    ModeAide = 0;
    EXPECT_EQ(CursRetX[0], 100);
    EXPECT_EQ(CursRetX[1], 300);
    Appui(f.X + 200, f.Y + f.H - 5);
    EXPECT_EQ(CursRetX[1], 200);
}

// The logic row: its cursor columns wide enough for 16 bits in groups of four, each digit in
// its logic channel's colour.
TEST_F(CurseursTest, LogicRowIsWideEnoughAndEachBitHasItsChannelsColour) {
    VIDE_ONOFF(&Config.OnOffPap);
    AJOUT_ONOFF(&Config.OnOffPap, 0);
    AJOUT_ONOFF(&Config.OnOffPap, 96);
    AJOUT_ONOFF(ONOFF_LCD_COURANT(), 96);
    AJOUT_ONOFF(&BlocCourant.OnOffREC, 96);
    ValidVoieLog_LCD = 1;
    const int avantLog = NbVoiesLog;
    NbVoiesLog = 16;
    ConfBase.FenetreCurseurV = {};
    ConfBase.FenetreCurseurV.X = 10;
    ConfBase.FenetreCurseurV.Y = 100;
    ConfBase.FenetreCurseurV.Font = 12;
    ConfBase.NombreVoieCurseurMax = 4;
    Config.CoulFondLCD = 0xFFFFFF;
    for (int b = 0; b < 32; ++b) Config.CouleurVoieLogique[b] = b == 5 ? 0xFF0000 : 0x0000FF;
    Config.ValiditeCouleurLogErreur = 0;
    ContexteGraphique.TypeGraphe = cGrapheNormal;
    for (int r = 0; r < cLongueurCyc; ++r) ECRIRE_MOT_CYC(TabCyclique, r, cMotLogiqueCyc, 0xFFFF);
    PointeurCyclique = cLongueurCyc - 1;
    DepassementCyclique = 1;
    INIT_RECTANGLE_DES_CURSEURS();
    CHANGE_POLICE(12);
    EXPECT_GE(LongRectC1, LongMessX("0") * (16 + 1 + 17 / 4));
    AFF_RECTANGLE_V1_V2();
    // The logic row is the panel's last: red digits (channel 5) and blue ones, no other hue.
    const tRectangle r = RectCurseurV1_V2;
    FLUSH_ZONE(cCairo_ZONE_CURSEUR);
    int rouges = 0, bleus = 0;
    for (int y = r.Y + r.H - HauteurCarac - HauteurCarac / 4; y < r.Y + r.H; ++y)
        for (int x = r.X + LongRectCNom; x < r.X + r.L; ++x) {
            const uint32_t p = ImageCairo[cCairo_ZONE_CURSEUR][y * (Stride / 4) + x];
            const int a = p >> 24, rr = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bb = p & 0xFF;
            if (a < 200) continue;
            rouges += rr > 150 && g < 60 && bb < 60;
            bleus += bb > 150 && rr < 60 && g < 60;
        }
    EXPECT_GT(rouges, 4);
    EXPECT_GT(bleus, 4 * rouges);
    NbVoiesLog = avantLog;
}

// A press in the readout panel (off its drag corner): when every listed channel has its row, or in
// the right half, the cursor tab opens; else the upper half shows the previous row first and the
// lower half the next one. Exactly as many channels as rows is "all fit": a step there was undone
// by the next layout and the press did nothing.
TEST_F(CurseursTest, APressInThePanelOpensTheTabWhenAllRowsFitElseStepsTheRows) {
    enum Issue { Onglet, Avant, Apres };
    struct Cas {
        int voies, lignesMax, premier;
        bool droite, haut;
        Issue issue;
        int premierApres;
    } cas[] = {
        {3, 3, 0, false, true, Onglet, 0},   // exactly full
        {3, 3, 0, false, false, Onglet, 0},
        {4, 4, 0, false, false, Onglet, 0},
        {2, 3, 0, false, false, Onglet, 0},
        {8, 4, 2, true, true, Onglet, 2},
        {8, 4, 2, true, false, Onglet, 2},
        {8, 4, 2, false, true, Avant, 1},
        {8, 4, 0, false, true, Avant, 0},    // stays at the first row
        {8, 4, 2, false, false, Apres, 3},
        {5, 4, 0, false, false, Apres, 1},
    };
    ConfBase.FenetreCurseurV = {};
    ConfBase.FenetreCurseurV.X = 100;
    ConfBase.FenetreCurseurV.Y = 200;
    ConfBase.FenetreCurseurV.Font = 12;
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << c.voies << " channels, " << c.lignesMax << " rows, first " << c.premier
                                          << (c.droite ? " right" : " left") << (c.haut ? " upper" : " lower"));
        VIDE_ONOFF(&Config.OnOffPap);
        for (int ch = 0; ch < c.voies; ++ch) AJOUT_ONOFF(&Config.OnOffPap, ch);
        ConfBase.NombreVoieCurseurMax = static_cast<char>(c.lignesMax);
        AFF_NEW_CURS();
        PosPremEntree = c.premier;
        OngletCourant = cOngletGeneral;
        const tRectangle r = RectCurseurV1_V2;
        ASSERT_GT(r.H, 0);
        ASSERT_GT(r.L, 100);   // the left half holds x + 48, right of the drag corner
        const int x = c.droite ? r.X + r.L * 3 / 4 : r.X + 48;
        const int y = c.haut ? r.Y + 2 : r.Y + r.H - 2;
        PositionSourisX = static_cast<int16_t>(x);
        PositionSourisY = static_cast<int16_t>(y);
        ASSERT_TRUE(TESTER_SOURIS_RECTANGLE_GRAPHE());
        EXPECT_EQ(OngletCourant == cOngletCurseur, c.issue == Onglet);
        EXPECT_EQ(PosPremEntree, c.premierApres);
        if (This_Form != nullptr) FIN_FORM_GLOBAL();
    }
}

TEST_F(CurseursTest, DraggedPanelAndChartSplitShowTheirIcons) {
    VIDE_ONOFF(&Config.OnOffPap);
    for (int ch = 0; ch < 8; ++ch) AJOUT_ONOFF(&Config.OnOffPap, ch);
    ConfBase.FenetreCurseurV = {};
    ConfBase.FenetreCurseurV.X = 100;
    ConfBase.FenetreCurseurV.Y = 200;
    ConfBase.FenetreCurseurV.Font = 12;
    ConfBase.NombreVoieCurseurMax = 4;   // rows hidden: the down arrow shows too
    // Pixels of a 32 x 32 square of the cursor zone that hold something.
    auto Points = [](int x0, int y0) {
        int n = 0;
        for (int y = y0 + 4; y < y0 + 28; ++y)
            for (int x = x0 + 4; x < x0 + 28; ++x) n += (ImageCairo[cCairo_ZONE_CURSEUR][y * (Stride / 4) + x] >> 24) != 0;
        return n;
    };
    AFF_NEW_CURS();
    const tRectangle r = RectCurseurV1_V2;
    ASSERT_GT(r.H, 0);
    FLUSH_ZONE(cCairo_ZONE_CURSEUR);
    EXPECT_EQ(Points(r.X + r.L, r.Y), 0) << "no tool icon while the panel stands";
    // A press in the panel's corner starts the drag: handle, arrow and tool icon.
    PositionSourisX = static_cast<int16_t>(r.X + 8);
    PositionSourisY = static_cast<int16_t>(r.Y + 8);
    ASSERT_TRUE(TESTER_SOURIS_RECTANGLE_GRAPHE());
    ASSERT_EQ(AppelScrolling, &APPEL_FENETRE_CURSEUR_DEPLACE);
    PositionSourisX = static_cast<int16_t>(r.X + 48);
    PositionSourisY = static_cast<int16_t>(r.Y + 40);
    APPEL_FENETRE_CURSEUR_DEPLACE();
    const tRectangle d = RectCurseurV1_V2;
    EXPECT_EQ(d.X, r.X + 32);
    FLUSH_ZONE(cCairo_ZONE_CURSEUR);
    EXPECT_GT(Points(d.X + d.L, d.Y), 50) << "tool icon right of the panel";
    EXPECT_GT(Points(d.X + 32, d.Y), 50) << "down arrow beside the handle";
    AppelScrolling = nullptr;
    Touchescrolling = 0;

    // The chart split's drag lays the full-screen icon on the chart's corner.
    const tRectangle& f = FenetreScroll;
    auto Coin = [&f] {
        std::vector<uint32_t> v;
        for (int y = f.Y + 4; y < f.Y + 28; ++y)
            for (int x = f.X + 4; x < f.X + 28; ++x) v.push_back(PixelFenetre(x, y));
        return v;
    };
    const std::vector<uint32_t> avant = Coin();
    PositionSourisX = static_cast<int16_t>(f.X + 10);
    PositionSourisY = static_cast<int16_t>(f.Y + 10);
    ASSERT_TRUE(TEST_CHG_FENETRE_SCROLL());
    const std::vector<uint32_t> apres = Coin();
    int changes = 0;
    for (size_t i = 0; i < avant.size(); ++i) changes += avant[i] != apres[i];
    EXPECT_GT(changes, 50);
    AppelScrolling = nullptr;
    Touchescrolling = 0;
    ContexteIHM.Auto_Repeat = 0;
}

TEST_F(CurseursTest, VerticalChartWritesTheCursorTextsAlongItsAxes) {
    VIDE_ONOFF(&Config.OnOffPap);
    AJOUT_ONOFF(&Config.OnOffPap, 0);
    VerticScroll = 1;
    CursRetX[0] = 100;
    CursRetX[1] = 300;
    CursRetY[0] = 200;
    CursRetY[1] = 400;
    CurseurVoltValid = 1;
    AFF_NEW_CURS();
    FLUSH_ZONE(cCairo_ZONE_CURSEUR);
    auto Pose = [](int x, int y) { return ImageCairo[cCairo_ZONE_CURSEUR][y * (Stride / 4) + x] != 0; };
    const tRectangle& f = FenetreScroll;
    // Time runs upward: the delta time's double arrow stands beside the right edge.
    const int y0 = C_C_V(0), y1 = C_C_V(1);
    ASSERT_NE(y0, y1);
    EXPECT_TRUE(Pose(f.X + f.L - 20, (y0 + y1) / 2));
    EXPECT_FALSE(Pose(f.X + f.L / 2, f.Y + f.H - 20)) << "not where the horizontal chart puts it";
    // The value cursors are vertical lines: each value reads along its line from the chart's
    // top, and the span lies across between them.
    const int x0 = C_C_H(2), x1 = C_C_H(3);
    ASSERT_GT(x1 - x0, 40);
    EXPECT_TRUE(Pose(x0 - HauteurCarac / 2, f.Y + 8));
    EXPECT_TRUE(Pose(x1 - HauteurCarac / 2, f.Y + 8));
    EXPECT_TRUE(Pose((x0 + x1) / 2, f.Y + f.H / 2));
    VerticScroll = 0;
    CurseurVoltValid = 0;
}

TEST_F(CurseursTest, ChannelChoiceFallsBackToChannelZeroOnAnEmptySet) {
    ParamVoieIHM = 5;
    Param_Courante = 5;
    TEST_VALID_VOIE_BLOC(95, tOn_Off_7381_1{});
    EXPECT_EQ(Param_Courante, 0);
    tOn_Off_7381_1 set{};
    AJOUT_ONOFF(&set, 9);
    AJOUT_ONOFF(&set, 3);
    ParamVoieIHM = 5;
    Param_Courante = 5;
    TEST_VALID_VOIE_BLOC(95, set);
    EXPECT_EQ(Param_Courante, 9) << "upward from the current channel";
}

TEST_F(CurseursTest, TimeCursorButtonWithTimeCursorsOnSwitchesThemOff) {
    APPEL_CURSEUR_X_NEW();
    EXPECT_EQ(ValiditeCurseur, cCurseur_Sans);
    APPEL_CURSEUR_X_NEW();
    EXPECT_EQ(ValiditeCurseur, cCurseur_Avec);
    EXPECT_EQ(TypeCurseur, 0);
    APPEL_CURSEUR_XY_TENSION_MEM();
    EXPECT_EQ(TypeCurseur, 1);
    EXPECT_EQ(CurseurActif, NumeroCurseur + 2);
}

// Set-up taken from a record, with the loader replaced.
char ChargementReussi(char) { return 1; }
char ChargementRate(char) { return 0; }

TEST_F(CurseursTest, SetUpFromARecordReportsSuccessFailureAndFailedScripts) {
    char (*ancien)(char) = ChargerConfigRecord;
    ChargerConfigRecord = ChargementReussi;
    RETOUR_RECUP_CONFIG();
    EXPECT_EQ(std::string(DERNIER_MESSAGE_RETOUR()), "Configuration \xE0 jour");

    std::vector<char> avant(reinterpret_cast<char*>(&Config), reinterpret_cast<char*>(&Config) + sizeof Config);
    ChargerConfigRecord = ChargementRate;
    RETOUR_RECUP_CONFIG();
    EXPECT_EQ(std::string(DERNIER_MESSAGE_RETOUR()), "Echec du chargement");
    EXPECT_EQ(std::memcmp(avant.data(), &Config, sizeof Config), 0) << "the set-up is left as it was";

    ChargerConfigRecord = ChargementReussi;
    Script_ErreurCompilation[0] = 1;
    Script_ErreurCompilation[2] = 1;
    RETOUR_RECUP_CONFIG();
    const std::string t = DERNIER_MESSAGE_RETOUR();
    EXPECT_NE(t.find("Des erreurs"), std::string::npos) << t;
    EXPECT_NE(t.find("FA FC "), std::string::npos) << t;
    EXPECT_EQ(Script_ErreurCompilation[0], 0);
    EXPECT_EQ(Script_ErreurCompilation[2], 0);
    ChargerConfigRecord = ancien;
}

}  // namespace
