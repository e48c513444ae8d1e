// Views of the real-time analysis page: the division of the page by the view mask, the harmonic
// bars (scale, bar heights, marked harmonic), the phasor diagram (current angles, arrows, value
// list) and the parameter panel (font choice, touch to a parameter).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "app/boucle.h"
#include "epa_ecran_fixture.h"
#include "power/services.h"
#include "ui/boites.h"
#include "ui/messages.h"
#include "ui/primitives.h"

namespace {

// Only position and size are held here. tRectangle carries further members, as the seven-value
// initialisers below show, and Comparer does not look at them.
struct RectAttendu {
    int x, y, l, h;
};

// The EXPECT checks don't stop the test, so a wrong view reports all of its wrong sides at once,
// and the trace adds the view's name to each message.
void Comparer(const tRectangle& r, const RectAttendu& a, const char* quoi) {
    SCOPED_TRACE(quoi);
    EXPECT_EQ(r.X, a.x);
    EXPECT_EQ(r.Y, a.y);
    EXPECT_EQ(r.L, a.l);
    EXPECT_EQ(r.H, a.h);
}

TEST(DispositionEpa, EveryMaskFollowsTheTable) {
    // The text width must be set before DISPOSITION_EPA is called: the left column of the full
    // layout is this width plus 148, so 120 gives the 268 pixels held in lp.
    LongTotTexteFres = 120;
    const int y0 = 50, W = 1280, H = 750, P = 144, lp = 120 + 148;
    struct Cas {
        int masque;
        RectAttendu scope, fft, param, fresnel;
    };
    // A view that is off has one of two shapes: scope and harmonics shrink to a strip two pixels
    // wide, while parameters and phasor keep the rectangle of the whole page. Code that tests
    // whether a view is shown can't rely on the last two being small.
    const RectAttendu page = {0, y0, W, H}, eteint = {0, y0, 2, H};
    // Mask bits are 1 scope, 2 harmonics, 4 parameters and 8 phasor. The second part of a split
    // takes the remainder, so no row is lost to integer division: for mask 5, H / 4 is 187, the
    // parameters cover 50 to 236 and the scope starts at 237 with 563 rows. Mask 0 gives the same
    // layout as 15.
    const Cas cas[] = {
        {1, page, eteint, page, page},
        {2, eteint, page, page, page},
        {4, {0, y0, 2, H}, {0, y0, 2, H}, page, page},
        {8, {0, y0, 2, H}, {0, y0, 2, H}, page, page},
        {3, {0, y0, W, H / 2}, {0, y0 + H / 2, W, H - H / 2}, page, page},
        {5, {0, y0 + H / 4, W, H - H / 4}, {0, y0, 2, H}, {0, y0, W, H / 4}, page},
        {6, {0, y0, 2, H}, {0, y0 + H / 4, W, H - H / 4}, {0, y0, W, H / 4}, page},
        {7, {W / 4, y0, W - W / 4, H / 2}, {W / 4, y0 + H / 2, W - W / 4, H - H / 2}, {0, y0, W / 4, H}, page},
        {9, {P, y0, W - P, H}, {0, y0, 2, H}, page, {0, y0, P, H}},
        {10, {0, y0, 2, H}, {P, y0, W - P, H}, page, {0, y0, P, H}},
        {11, {P, y0, W - P, H / 2}, {P, y0 + H / 2, W - P, H - H / 2}, page, {0, y0, P, H}},
        {12, {0, y0, 2, H}, {0, y0, 2, H}, {P, y0, W - P, H}, {0, y0, P, H}},
        {13, {P, y0 + H / 3, W - P, H - H / 3}, {0, y0, 2, H}, {P, y0, W - P, H / 3}, {0, y0, P, H}},
        {14, {0, y0, 2, H}, {P, y0 + H / 3, W - P, H - H / 3}, {P, y0, W - P, H / 3}, {0, y0, P, H}},
        {15, {lp, y0, W - lp, H / 2}, {lp, y0 + H / 2, W - lp, H - H / 2}, {0, y0 + P, lp, H - P}, {0, y0, lp, P}},
        {0, {lp, y0, W - lp, H / 2}, {lp, y0 + H / 2, W - lp, H - H / 2}, {0, y0 + P, lp, H - P}, {0, y0, lp, P}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE("mask " + std::to_string(c.masque));
        const tDispositionEPA d = DISPOSITION_EPA(c.masque, y0, W, H);
        Comparer(d.Scope, c.scope, "scope");
        Comparer(d.FFT, c.fft, "harmonics");
        Comparer(d.Param, c.param, "parameters");
        Comparer(d.Fresnel, c.fresnel, "phasor");
        // With all views shown the phasor's value list stands to the right of its 144-pixel
        // square, at x 147. In the other layouts it goes below the square, at y 50 + 144 = 194.
        // The centre stays at half the square, 122, in both.
        const bool tout = c.masque == 0 || c.masque == 15;
        EXPECT_EQ(d.TexteX, tout ? 147 : 0);
        EXPECT_EQ(d.TexteY, tout ? y0 : y0 + 144);
        EXPECT_EQ(d.CentreY, y0 + 72);
        EXPECT_EQ(d.PoliceFFTNormale, tout);
    }
    // Scope and harmonics on a 1024 x 768 screen: both the full width, half the height each.
    const tDispositionEPA d = DISPOSITION_EPA(3, 40, 1024, 728);
    Comparer(d.Scope, {0, 40, 1024, 364}, "scope 1024");
    Comparer(d.FFT, {0, 404, 1024, 364}, "harmonics 1024");
}

class VuesEpa : public EcranEpa {
protected:
    // The first argument of Configurer is the index of the last phase, so 2 gives three phases.
    // The tests below that loop over p from 0 to 2 count on it.
    void SetUp() override {
        EcranEpa::SetUp();
        Configurer(2, 0, 0);
    }
    // I1 (input 1) with a 5th harmonic of 20 % and its fundamental.
    static void SpectreI1() {
        // The table holds NB_HARM_EPA entries per input, with harmonic h at index h - 1, in
        // thousandths of the fundamental. So 200 at index 4 is 20 % of the 5th harmonic. Emptying
        // the list first leaves input 1 as the only one drawn.
        std::memset(TabHarmoniqueFFT, 0, sizeof TabHarmoniqueFFT);
        TabHarmoniqueFFT[1 * NB_HARM_EPA + 0] = 1000;
        TabHarmoniqueFFT[1 * NB_HARM_EPA + 4] = 200;
        VIDE_ONOFF(&Config.OnOffEPA_FFT);
        AJOUT_ONOFF(&Config.OnOffEPA_FFT, 1);
    }
};

// The XY screen in power analysis: the page is built once (frozen on XY, its column built
// inside the rebuild without opening the page again), with the analysis keys over its views.
TEST_F(VuesEpa, XyScreenInPowerAnalysisBuildsThePageOnceWithTheAnalysisKeys) {
    Config.C.ValiditeVisuParam = 1;
    Config.ModeVisuLCD = cVisuXY;
    // The counters are cleared after the settings, so the count of 1 below covers this single
    // opening and would show 2 if building the column opened the page again.
    ClearCalls();
    T_GRAPHIQUE();
    EXPECT_EQ(CallCount("T_GRAPHIQUE"), 1);
    EXPECT_EQ(ContexteGraphique.ModeVisuLCD, cVisuXY);
    EXPECT_EQ(ContexteGraphique.FreezeEcran, 1);
    EXPECT_EQ(ContexteIHM.TypeIHM, cIHMGraphique);
    EXPECT_EQ(ContexteIHM.Contexte_Touche, cTch_Graphique);
    EXPECT_EQ(OnCalculGraphe, 0);
    // The analysis keys are recognised by their handler, not by their text or place, so the layout
    // of the column can change without breaking this check.
    int analyse = 0;
    for (int i = 0; i < TAB_CONTROLE_GRAPHIQUE.CompteurControle; ++i)
        if (TAB_CONTROLE_GRAPHIQUE.Controle[i].Appuie == FORM_SCOPE_EPA) ++analyse;
    EXPECT_GE(analyse, 1);
    // Built again from inside its own column (the column's return key): still once each.
    ClearCalls();
    RETOUR_GRAPHIQUE_EPA();
    EXPECT_EQ(ContexteGraphique.ModeVisuLCD, cVisuXY);
    EXPECT_EQ(OnCalculGraphe, 0);
}

TEST_F(VuesEpa, ScaleRisesAtOnceAndFallsAfterTenRedraws) {
    // The reset drops the scale kept from earlier levels. Without it a lower level would still see
    // the previous, larger scale until enough redraws had passed.
    INIT_TAB_MAX_FFT();
    Config.C.CalibreFFT = 0;
    EXPECT_EQ(ECHELLE_FFT(12.3f), 20);
    INIT_TAB_MAX_FFT();
    EXPECT_EQ(ECHELLE_FFT(20.0f), 50);   // the smallest entry above the level
    INIT_TAB_MAX_FFT();
    EXPECT_EQ(ECHELLE_FFT(0.0f), 5);
    // There is no reset before this call: the scale goes from 5 straight to 500, which is also the
    // ceiling for a level above the largest entry. The nine low levels that follow keep 500 and
    // the tenth brings it down to 5.
    EXPECT_EQ(ECHELLE_FFT(900.0f), 500);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(ECHELLE_FFT(1.0f), 500) << "redraw " << i + 1;
    EXPECT_EQ(ECHELLE_FFT(1.0f), 5);
    // A non-zero CalibreFFT picks a fixed scale and the level no longer counts: entry 3 stays at
    // 20 even for a level of 300.
    Config.C.CalibreFFT = 3;
    EXPECT_EQ(ECHELLE_FFT(300.0f), 20);
}

TEST_F(VuesEpa, MarkedHarmonicAndInputAreKeptInRange) {
    struct Cas {
        int avant, apres;
    };
    // The valid range is 2 to 50, and the two sides of 100 are treated differently: 75 and 100 are
    // brought back to 50, while 101 and 120 restart at 2, as does a value below the range.
    for (const Cas& c : {Cas{75, 50}, Cas{120, 2}, Cas{1, 2}, Cas{50, 50}, Cas{2, 2}, Cas{100, 50}, Cas{101, 2}}) {
        Config.C.NumHarmonique = static_cast<char>(c.avant);
        COHERENCE_FFT();
        EXPECT_EQ(static_cast<uint8_t>(Config.C.NumHarmonique), c.apres) << c.avant;
    }
}

TEST_F(VuesEpa, HarmonicBarsAtTheirHeightInTheInputColour) {
    Config.C.ValiditeVisuFFT = 1;
    Config.C.ValiditeVisuScope = 1;
    Config.C.ValiditeVisuParam = 0;
    Config.C.ValiditeVisuVecteur = 0;
    Config.C.CalibreFFT = 0;
    SpectreI1();
    DEMARRE_FOND_EPA();
    CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
    DESSINE_HARMONIQUES();
    CHANGE_CAIRO(cCairo_0);
    const tRectangle& f = FenFFTInterne;
    ASSERT_GT(f.L, 100);
    // The bars start one text line below the top of the zone, leaving room for the title. The
    // lambda measures that line in the harmonics font and then selects the normal font again, so
    // later measurements are not affected.
    EXPECT_EQ(f.Y, RectZoneFFTEPA.Y + [] { CHANGE_POLICE(PoliceFFT); const int h = HauteurCarac; CHANGE_POLICE(cPoliceNormale); return h; }());
    // Bar width and gap are kept in tenths of a pixel, hence the division by 10, and by 20 for
    // half a bar. With a width of 80 and a gap of 20 the step would be 10 pixels.
    const double pas = (EpaisBarFFT + InterEpaisBarFFT) / 10.0;
    const double x0 = (10.0 * f.X + InterEpaisBarFFT) / 10.0;
    // The first bar is harmonic 2, so harmonic 5 is the fourth bar, three steps from the first.
    // Half a bar width is added to sample its middle.
    const int xBar = static_cast<int>(x0 + 3 * pas + EpaisBarFFT / 20.0);
    // The automatic scale takes the smallest entry strictly above the level, so 20 % is drawn on a
    // scale of 50 and the bar covers 20 / 50 = 0.4 of the usable height. The probes 3 pixels below
    // and above its top leave room for rounding.
    const double hauteur = 0.4 * (f.H - 4);
    const int bas = f.Y + f.H - 2;
    const uint32_t coul = static_cast<uint32_t>(Config.CouleurVoie[1]) & 0xFFFFFF;
    EXPECT_TRUE(Proche(Pixel(cCairo_ZONE_GRAPHIQUE, xBar, bas), coul));
    EXPECT_TRUE(Proche(Pixel(cCairo_ZONE_GRAPHIQUE, xBar, static_cast<int>(bas - hauteur + 3)), coul));
    EXPECT_FALSE(Proche(Pixel(cCairo_ZONE_GRAPHIQUE, xBar, static_cast<int>(bas - hauteur - 3)), coul));
    // The 4th harmonic has no bar.
    EXPECT_FALSE(Proche(Pixel(cCairo_ZONE_GRAPHIQUE, static_cast<int>(x0 + 2 * pas + EpaisBarFFT / 20.0), bas - 5), coul));
    char titre[256];
    CALCUL_HAUT_ECRAN_FFT(titre, sizeof titre);
    EXPECT_NE(std::string(titre).find("I1 THD:"), std::string::npos) << titre;
}

TEST_F(VuesEpa, TouchChoosesTheMarkedHarmonic) {
    Config.C.ValiditeVisuFFT = 1;
    DEMARRE_FOND_EPA();
    const tRectangle f = FenFFTInterne;
    // The left edge of the window gives harmonic 2 and the right edge harmonic 50. A touch 100
    // pixels outside on the left is held at 2 rather than giving a number below the range.
    PositionSourisX = f.X;
    APPEL_FFT_EPA();
    EXPECT_EQ(Config.C.NumHarmonique, 2);
    PositionSourisX = static_cast<int16_t>(f.X + f.L);
    APPEL_FFT_EPA();
    EXPECT_EQ(Config.C.NumHarmonique, 50);
    PositionSourisX = static_cast<int16_t>(f.X - 100);
    APPEL_FFT_EPA();
    EXPECT_EQ(Config.C.NumHarmonique, 2);
}

// Current angle from the voltage angle for a power factor and the sign of Q.
TEST_F(VuesEpa, CurrentVectorAngles) {
    struct Cas {
        const char* nom;
        int etTri;
        float fp, q;
        double decalage;   // degrees from the voltage
    };
    // The angle is the arc cosine of the power factor, about 30 degrees for 0.866. A positive Q
    // turns the current clockwise from the voltage, a negative one the other way. A measured
    // factor such as 1.00004 is outside the domain of acos and would give NaN, so it has to count
    // as 1.
    const Cas cas[] = {
        {"lagging 0.866", 0, 0.866f, 100.0f, -30.0},
        {"leading 0.866", 0, 0.866f, -100.0f, 30.0},
        {"unity", 0, 1.0f, 0.0f, 0.0},
        {"above 0.9999 counts as 1", 0, 1.00004f, 5.0f, 0.0},
        {"delta turns by -30", 1, 1.0f, 0.0f, -30.0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Config.C.Et_Tri = static_cast<char>(c.etTri);
        for (int p = 0; p < 3; ++p) {
            FactPuissance_FP[p] = c.fp;
            PReactive_Q[p] = c.q;
            TetaU[0][p] = static_cast<float>(-2.0 * M_PI * p / 3.0);
        }
        CALC_VECT_EPA(0);
        for (int p = 0; p < 3; ++p)
            EXPECT_NEAR((TetaI[0][p] - TetaU[0][p]) * 180.0 / M_PI, c.decalage, 0.1) << "phase " << p;
    }
}

TEST_F(VuesEpa, ArrowTipInTheCurrentColourAndNothingForAWildAngle) {
    CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
    SET_COULEUR(0);
    cairo_paint(CR());
    CentreEtoileX = 300;
    CentreEtoileY = 300;
    LongueurFleche = 100;
    // The two angles cancel, so the arrow points straight right and the sample taken at 90 of its
    // 100 pixels is (390, 300). The sine is subtracted because y grows downwards on the screen.
    const double a = 30.0 * M_PI / 180.0 - 30.0 * M_PI / 180.0;   // voltage 30 deg, lagging 30 deg
    SET_COULEUR(0x00FF00);
    cairo_set_line_width(CR(), 2);
    FLECHE_ANGLE(static_cast<float>(a), 1);
    EXPECT_TRUE(CouleurPres(cCairo_ZONE_GRAPHIQUE, static_cast<int>(300 + 90 * std::cos(a)),
                            static_cast<int>(300 - 90 * std::sin(a)), 0x00FF00, 3));
    SET_COULEUR(0xFF0000);
    FLECHE_ANGLE(20.0f, 1);
    FLECHE_ANGLE(-20.0f, 0);
    // The scan looks for red, a colour used only for the two wild angles, on rings around the
    // centre. At radius 10 the angular step is half a pixel, so an arrow leaving the centre can't
    // slip between samples, although at radius 100 the step is 5 pixels.
    for (int k = 10; k <= 100; k += 10)
        for (double b = 0; b < 2 * M_PI; b += 0.05)
            ASSERT_FALSE(Proche(Pixel(cCairo_ZONE_GRAPHIQUE, static_cast<int>(300 + k * std::cos(b)),
                                      static_cast<int>(300 - k * std::sin(b))),
                                0xFF0000u));
    CHANGE_CAIRO(cCairo_0);
}

TEST_F(VuesEpa, PhasorCurrentDrawnClockwiseFromItsVoltage) {
    Config.C.ValiditeVisuVecteur = 1;
    Config.C.ValiditeVisuScope = 1;
    Config.C.ValiditeVisuFFT = 0;
    Config.C.ValiditeVisuParam = 0;
    Config.C.TypeFresnel = 0;
    DEMARRE_FOND_EPA();
    Calc_Test_Epa[0] = 0;   // the voltage angles below stand
    for (int p = 0; p < 3; ++p) {
        FactPuissance_FP[p] = 0.866f;
        PReactive_Q[p] = 50.0f;
        TetaU[0][p] = static_cast<float>(2.0 * M_PI * p / 3.0);
    }
    CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
    DESSINE_ETOILE(0);
    CHANGE_CAIRO(cCairo_0);
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        // The voltages stand at 0, 120 and 240 degrees and Q is positive, so the currents are
        // expected at -30, 90 and 210 degrees. Voltages and currents alternate in CoulVoieEtoile,
        // which puts the current of phase p at 2 * p + 1.
        const double ai = TetaU[0][p] - 30.0 * M_PI / 180.0;
        EXPECT_NEAR(TetaI[0][p], ai, 1e-3);
        const int x = static_cast<int>(std::lround(CentreEtoileX + 0.9 * LongueurFleche * std::cos(ai)));
        const int y = static_cast<int>(std::lround(CentreEtoileY - 0.9 * LongueurFleche * std::sin(ai)));
        EXPECT_TRUE(CouleurPres(cCairo_ZONE_GRAPHIQUE, x, y, static_cast<uint32_t>(Config.CoulVoieEtoile[2 * p + 1]), 3));
    }
}

TEST_F(VuesEpa, ValueListEndsWithTheFrequencyOrAQuestionMark) {
    char lignes[7][64];
    Prob_Freq[0] = 0;
    Freq_Epa[0] = 50.0f;
    // Seven lines are three voltages, three currents and the frequency, in that order. When
    // Prob_Freq is set the last line stays in the list but shows a question mark instead of a
    // value.
    int n = TEXTES_FRESNEL(0, lignes);
    ASSERT_EQ(n, 7);
    EXPECT_EQ(std::string(lignes[0]).rfind("U1: ", 0), 0u) << lignes[0];
    EXPECT_EQ(std::string(lignes[3]).rfind("I1: ", 0), 0u) << lignes[3];
    EXPECT_STREQ(lignes[6], "F  =50.000 Hz");
    Prob_Freq[0] = 1;
    n = TEXTES_FRESNEL(0, lignes);
    EXPECT_STREQ(lignes[n - 1], "F = ?");
}

TEST_F(VuesEpa, PanelFontFallsUntilTheGridHoldsEveryParameter) {
    Config.C.SavNbParametres = 61;
    COHER_EPA();
    RectParamEPA = {0, 50, 320, 700, 0, 0, 0};
    DEMARRE_AFF_PARAM();
    const int police = PoliceTXT;
    ASSERT_GE(police, 9);
    CHANGE_POLICE(police);
    const int l = LargeurMaxParam();
    // Two rows are held back from the height before the cells are counted. With a line height of
    // 20 and a text width of 150, for instance, 33 rows by 2 columns hold 66 parameters, enough
    // for 61. The width depends on the selected font, so it is measured after CHANGE_POLICE.
    EXPECT_GE((700 / HauteurCarac - 2) * (320 / l), 61);
    // The next larger font must fail to hold 61, which proves that the chosen one is the largest
    // that fits. At 30 there is no larger candidate to compare with.
    if (police < 30) {
        CHANGE_POLICE(police + 1);
        const int l1 = LargeurMaxParam();
        EXPECT_LT((700 / HauteurCarac - 2) * (320 / l1), 61);
    }
    CHANGE_POLICE(cPoliceNormale);
    EXPECT_GE(NombreLignePossible * NombreColonnePossible, 61);
    // A panel too small for any font leaves the layout as it was.
    RectParamEPA = {0, 50, 30, 30, 0, 0, 0};
    // 77 lies above the fonts tried, so finding it again proves that a failed search doesn't write
    // PoliceTXT.
    PoliceTXT = 77;
    DEMARRE_AFF_PARAM();
    EXPECT_EQ(PoliceTXT, 77);
}

// The parameter panel has a frame in the graticule colour; the grid is laid out inside it, so
// the texts drawn leave the frame whole and keep off the one-pixel gap inside it.
TEST_F(VuesEpa, ParameterPanelHasItsFrameAndTheTextsStayInside) {
    Config.C.SavNbParametres = 20;
    COHER_EPA();
    for (int k = 0; k < 20; ++k) Config.CouleurParam[k] = 0xFFFFFF;
    RectParamEPA = {10, 60, 300, 200, 0, 0, 0};
    const tRectangle& r = RectParamEPA;
    CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
    SET_COULEUR(0x000000);
    cairo_rectangle(CR(), 0, 0, MaxEcranX, MaxEcranY);
    cairo_fill(CR());
    AFF_PARAM_EPA(1);
    CHANGE_CAIRO(cCairo_0);
    int cadre = 0, ecart = 0, texte = 0, total = 0;
    for (int y = r.Y; y < r.Y + r.H; ++y)
        for (int x = r.X; x < r.X + r.L; ++x) {
            const uint32_t p = Pixel(cCairo_ZONE_GRAPHIQUE, x, y);
            // Distance to the nearest edge: 0 is the frame, 1 the gap, and from 2 inwards the text
            // area. For the panel at (10, 60), pixel (11, 61) has distance 1. Any non-black pixel
            // in the gap counts as an overflow.
            const int bord = std::min({x - r.X, y - r.Y, r.X + r.L - 1 - x, r.Y + r.H - 1 - y});
            if (bord == 0) {
                ++total;
                cadre += p == 0xC0C0C0u;
            } else if (bord == 1) {
                ecart += p != 0x000000u;
            } else {
                texte += p != 0x000000u;
            }
        }
    EXPECT_EQ(cadre, total) << "frame pixels not in the graticule colour";
    EXPECT_EQ(ecart, 0) << "something drawn in the gap inside the frame";
    EXPECT_GT(texte, 200) << "no parameter text inside";
    EXPECT_GE(DemarrageTexteGraphiqueX, r.X + 2);
    EXPECT_GE(DemarrageTexteGraphiqueY, r.Y + 2);
}

// The logic row: one digit per input in its logic channel's colour (as the readout panel's logic
// row), the inputs past the configured logic count faded to 200, a gap after every fourth.
TEST_F(VuesEpa, LogicRowTakesTheLogicColoursAndFadesTheInputsPastTheCount) {
    Config.C.SavNbParametres = 2;
    COHER_EPA();
    t_ParamEPA d{0};
    d.SetGrandeurEPA(8);
    // The descriptor goes into both the saved table and the working one, so the two agree on
    // parameter 1 being the logic row when the panel is drawn.
    Config.C.SavBtValeur[1] = d;
    BitValeur[1] = d;
    VIDE_ONOFF(&Config.OnOffEPA);
    AJOUT_ONOFF(&Config.OnOffEPA, 0);
    AJOUT_ONOFF(&Config.OnOffEPA, 1);
    Config.ValiditeCouleurLogErreur = 0;
    Config.OnOffPap.Nb_Voie_logique = 4;
    const uint32_t couleurs[4] = {0x3080F0, 0xF0A030, 0x30F0F0, 0xF030F0};
    for (int b = 0; b < 32; ++b) Config.CouleurVoieLogique[b] = couleurs[b % 4];
    Valeur_Epa[1] = 0xA5C3;
    RectParamEPA = {0, 60, 400, 120, 0, 0, 0};
    CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
    SET_COULEUR(0x000000);
    cairo_rectangle(CR(), 0, 0, MaxEcranX, MaxEcranY);
    cairo_fill(CR());
    AFF_PARAM_EPA(1);
    CHANGE_POLICE(PoliceTXT);
    const int chiffre = LongMessX("0");
    const int haut = HauteurCarac;
    CHANGE_POLICE(cPoliceNormale);
    CHANGE_CAIRO(cCairo_0);
    ASSERT_GT(NombreLignePossible, 0);
    // Parameters fill a column from top to bottom before the next one starts: the quotient by the
    // row count gives the column and the remainder the row. The assertion above keeps the divisor
    // from being zero.
    int x = DemarrageTexteGraphiqueX + (1 / NombreLignePossible) * CursYTTXT;   // parameter 1
    const int y = DemarrageTexteGraphiqueY + (1 % NombreLignePossible) * HauteurTexteEPA;
    for (int b = 0; b < 16; ++b) {
        SCOPED_TRACE(b);
        // Pixels of the digit: in the channel's colour, or that colour faded over the black panel.
        int pleins = 0, estompes = 0;
        const uint32_t c = couleurs[b % 4];
        for (int yy = y; yy < y + haut; ++yy)
            for (int xx = x; xx < x + chiffre; ++xx) {
                const uint32_t p = Pixel(cCairo_ZONE_GRAPHIQUE, xx, yy);
                if (Proche(p, c)) ++pleins;
                bool faible = p != 0;
                // Over black, a digit faded to 200 keeps about 56 / 256 of its colour. The limit
                // is 60 / 256 plus 4 per component, so a component of 0xF0 may reach 60. Black
                // pixels are excluded beforehand, as the background would pass the test.
                for (int sft : {16, 8, 0}) faible = faible && ((p >> sft) & 0xFF) <= ((c >> sft) & 0xFF) * 60 / 256 + 4;
                if (faible) ++estompes;
            }
        if (b < 4) {
            EXPECT_GT(pleins, 3);
        } else {
            EXPECT_EQ(pleins, 0);
            EXPECT_GT(estompes, 3);
        }
        x += chiffre + (b % 4 == 3 ? LongBlanc : 0);
    }
}

// While a help text is shown over the page the periodic redraw leaves the screen alone; once
// help ends it draws again.
TEST_F(VuesEpa, NoRedrawOverAHelpText) {
    Config.C.ValiditeVisuScope = 0;
    Config.C.ValiditeVisuFFT = 0;
    Config.C.ValiditeVisuParam = 1;
    Config.C.ValiditeVisuVecteur = 0;
    Config.C.SavNbParametres = 6;
    COHER_EPA();
    DEMARRE_FOND_EPA();
    TabMessage = &Tab_cArTracModFlp;
    VRAI_AFF_MESSAGE(1);
    ASSERT_NE(ModeAide, 0);
    // A mark in the page's zone, inside the parameter panel: a redraw paints the panel over it.
    const int x = RectParamEPA.X + RectParamEPA.L / 2, y = RectParamEPA.Y + 3;
    auto marquer = [&] {
        // Pending drawing is flushed before the pixel is written straight into the image memory,
        // and the surface is then marked dirty so that cairo takes the change into account. Stride
        // is in bytes, so a quarter of it is the row length in pixels.
        FLUSH_ZONE(cCairo_ZONE_GRAPHIQUE);
        ImageCairo[cCairo_ZONE_GRAPHIQUE][static_cast<long>(y) * (Stride / 4) + x] = 0xFF123456u;
        cairo_surface_mark_dirty(surface[cCairo_ZONE_GRAPHIQUE]);
    };
    marquer();
    for (int i = 0; i < 3; ++i) AFF_GRA_EPA();
    EXPECT_EQ(Pixel(cCairo_ZONE_GRAPHIQUE, x, y), 0x123456u) << "the page redrawn under the help text";
    REAFFICHE_WARNING();
    ASSERT_EQ(ModeAide, 0);
    AFF_GRA_EPA();
    EXPECT_NE(Pixel(cCairo_ZONE_GRAPHIQUE, x, y), 0x123456u) << "no redraw after help";
}

TEST_F(VuesEpa, TouchOnTheSidePanelOpensTheParameter) {
    Config.C.SavNbParametres = 20;
    COHER_EPA();
    RectParamEPA = {0, 100, 300, 400, 0, 0, 0};
    NombreColonnePossible = 2;
    NombreLignePossible = 10;
    // Two columns of 150 pixels and ten rows of 40: x 250 falls in column 1, y 300 is 200 below
    // the panel top and falls in row 5, so the parameter is 1 * 10 + 5 = 15.
    PositionSourisX = 250;
    PositionSourisY = 300;
    TESTER_SOURIS_BARGRA_EPA();
    EXPECT_EQ(Param_Courante, 15);
    EXPECT_GT(CallCount("APPEL_PARAM_EPA"), 0);
    // Above the panel: the network window.
    ClearCalls();
    PositionSourisY = 50;
    TESTER_SOURIS_BARGRA_EPA();
    EXPECT_GT(CallCount("CONF_EPA"), 0);
    // Right of it: nothing.
    ClearCalls();
    PositionSourisX = 301;
    PositionSourisY = 300;
    TESTER_SOURIS_BARGRA_EPA();
    EXPECT_EQ(CallCount("CONF_EPA"), 0);
    EXPECT_EQ(CallCount("APPEL_PARAM_EPA"), 0);
}

TEST_F(VuesEpa, ShownViewsFillTheirZoneAndAnOffViewIsASliver) {
    Config.CoulFondLCD = 0x102030;
    Config.C.ValiditeVisuScope = 1;
    Config.C.ValiditeVisuFFT = 1;
    Config.C.ValiditeVisuParam = 0;
    Config.C.ValiditeVisuVecteur = 0;
    DEMARRE_FOND_EPA();
    EXPECT_EQ(FenetreScroll.H, RectZoneFFTEPA.H);
    EXPECT_EQ(FenetreScroll.Y + FenetreScroll.H, RectZoneFFTEPA.Y);
    // The sample lies close to the bottom right corner, clear of the bars and text, so it shows
    // that the background fill reaches the end of the zone.
    const int x = RectZoneFFTEPA.X + RectZoneFFTEPA.L - 3, y = RectZoneFFTEPA.Y + RectZoneFFTEPA.H - 2;
    EXPECT_EQ(Pixel(cCairo_ZONE_GRAPHIQUE, x, y), 0x102030u);
    Config.C.ValiditeVisuFFT = 0;
    // Only the geometry is computed again here, without a redraw: the harmonics zone falls to its
    // two-pixel strip and the scope takes the full screen width.
    CALCUL_GEOMETRIE_EPA();
    EXPECT_EQ(RectZoneFFTEPA.L, 2);
    EXPECT_EQ(FenetreScroll.L, MaxEcranX);
}

}  // namespace
