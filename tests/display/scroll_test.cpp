// The chart engine on headless zones: rows onto pixel lines, values onto band rows, thickness,
// logic traces, the write line, the time-based graticule, the division rounding, and whole
// runs of the live page in which no row is lost or drawn twice.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "acquisition/etat_partage.h"
#include "core/temps_base.h"
#include "display/memoire_fenetre.h"
#include "settings/reglages_temps.h"
#include "storage/annotations.h"
#include "storage/enreg_direct.h"
#include "storage/lecture_rec.h"
#include "graphe_fixture.h"
#include "power/epa_tables.h"
#include "power/services.h"
#include "ui/icones.h"
#include "ui/texte.h"

namespace {

constexpr uint32_t kMarque = 0x123456;

class Chart : public GrapheTest {
 protected:
    void SetUp() override {
        GrapheTest::SetUp();
        for (int ch = 0; ch < 72; ++ch) EchelleIdentite(ch);
        Config.OnOffPap.ValiditeFonction = 0;
        VIDE_ONOFF(&Config.OnOffPap);
        Config.CoulFondLCD = 0;
        Config.CoulReticule = 0xFFFFFF;
        for (int ch = 0; ch < 96; ++ch) {
            Config.EpaisseurLCD[ch] = 1;
            Config.CouleurVoie[ch] = static_cast<int32_t>(0x010101 * (ch + 20));
            Config.AffichTriggEnt[ch][0] = Config.AffichTriggEnt[ch][1] = 0;
        }
        ContexteIHM.TypeIHM = cIHMGraphique;
        ContexteGraphique.PageGraphique = cPG_TR;
        BDT_Curseur = 1000.0;
    }

    // A chart of l x h pixels at (0, 100) with two bands, channel 0 in the first, 1 in the second.
    void Geometrie(int l, int h, int lignesTable = cLongueurCyc) {
        tReticEcran_7381_1& r = Config.ReticEcran;
        r.NombreDEcran = 2;
        r.PosEcranMin[0] = 0, r.PosEcranMax[0] = 5000;
        r.PosEcranMin[1] = 5000, r.PosEcranMax[1] = 10000;
        for (int ch = 0; ch < 96; ++ch) r.VoieSpecEcran[ch] = 1;
        r.VoieSpecEcran[1] = 2;
        FenetreScroll = {0, 100, static_cast<short>(l), static_cast<short>(h), 0, 0, 0};
        VerticScroll = 0;
        NbLigneReticScroll = static_cast<uint16_t>(l);
        VraiLongueurCyc = static_cast<uint16_t>(lignesTable);
        OnOffGraOk = Config.OnOffPap;
        CALCUL_AFF_VOIE_LOG();
        CALCUL_RETICULE();
        CALCUL_TEMPS_RETICULE();
        RESET_VECTEUR_ECRAN();
    }

    // Writes n rows as the feed does (words, pointer, then the published count).
    void Lignes(int n, const std::function<void(uint16_t*, uint64_t)>& f) {
        const uint16_t l = VraiLongueurCyc;
        for (int k = 0; k < n; ++k) {
            uint16_t p = PointeurCyclique.load();
            const uint64_t seq = NbLignesEcrites.load();
            for (int w = 0; w < 98; ++w) TabCyclique[p][w] = 0;
            f(TabCyclique[p], seq);
            if (++p >= l) {
                p = 0;
                DepassementCyclique.store(1);
            }
            PointeurCyclique.store(p);
            NbLignesEcrites.store(seq + 1);
        }
    }

    int Droite() const { return FenetreScroll.X + FenetreScroll.L - 1; }
    int Y(int rel) const { return FenetreScroll.Y + rel; }
    // Rows of column x lit in zone z within the chart.
    std::vector<int> Allumes(int z, int x) {
        std::vector<int> v;
        for (int y = 0; y < FenetreScroll.H; ++y)
            if (Pixel(z, x, Y(y)) != 0) v.push_back(y);
        return v;
    }
};

TEST_F(Chart, RowsMapOntoPixelLinesByTheirTime) {
    struct Cas {
        const char* nom;
        int largeur, lignesTable, lignes, decalage;
        double bdtPixel;   // 0: from the table and the width
    };
    const Cas cas[] = {
        {"1000 rows on 500 px: two per line", 500, 1000, 20, 10, 0},
        {"250 rows on 500 px: one row on two lines", 500, 250, 10, 20, 0},
        {"more rows than a screen: width less one", 500, 1000, 60, 499, 100},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ResetTableAffichage();
        BDT_Curseur = 1000.0;
        Geometrie(c.largeur, 400, c.lignesTable);
        if (c.bdtPixel > 0) BDT_Pixel = c.bdtPixel;   // a screen time shorter than the rows'
        // A marker column in the vector zone, 300 lines from the right edge.
        const int x = Droite() - 300;
        for (int y = 0; y < 10; ++y) ImageCairo[cCairo_ZONE_VECTEUR][Y(y) * (Stride / 4) + x] = kMarque;
        Lignes(c.lignes, [](uint16_t* r, uint64_t) { r[0] = 30000; });
        ASSERT_TRUE(CALCUL_VECT());
        if (x - c.decalage >= FenetreScroll.X) {
            EXPECT_EQ(Pixel(cCairo_ZONE_VECTEUR, x - c.decalage, Y(0)), kMarque);
        }
        EXPECT_NE(Pixel(cCairo_ZONE_VECTEUR, x, Y(0)), kMarque);
        EXPECT_EQ(NbLignesDessinees.load(), static_cast<uint64_t>(c.lignes));
    }
}

// The image shift turns zone 2's columns in place of moving them: the copy to zone 1, a raw
// read and cairo drawing on zone 2 all see the pixels where a plain shift would have put them.
TEST_F(Chart, ShiftedColumnsAreSeenInPlaceByEveryReader) {
    struct Cas {
        const char* nom;
        char vertical;
        std::vector<int> decalages;
        int lectureApres;   // a raw read of zone 2 after this many shifts (puts it back in place)
    };
    const Cas cas[] = {
        {"horizontal: steps past the width's wrap", 0, {1, 7, 150, 299, 3}, 3},
        {"horizontal: a shift longer than the chart", 0, {5, 900, 2}, 1},
        {"vertical: steps past the height's wrap", 1, {1, 7, 150, 199, 3}, 2},
        {"vertical: a shift of the whole height", 1, {4, 200, 6}, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Geometrie(300, 200);
        VerticScroll = c.vertical;
        const tRectangle f = FenetreScroll;
        const long mots = Stride / 4;
        // Every pixel of the chart its own word; the model is shifted as plain pixels would be.
        std::vector<uint32_t> modele(static_cast<size_t>(f.L) * f.H);
        FLUSH_ZONE(cCairo_ZONE_VECTEUR);
        for (int y = 0; y < f.H; ++y)
            for (int x = 0; x < f.L; ++x) {
                const uint32_t v = 0xFF000000u | static_cast<uint32_t>(1 + x + 1000 * y);
                modele[y * f.L + x] = v;
                ImageCairo[cCairo_ZONE_VECTEUR][(f.Y + y) * mots + f.X + x] = v;
            }
        DIRTY_ZONE(cCairo_ZONE_VECTEUR, f.X, f.Y, f.L, f.H);
        const uint32_t fond = VRAICOUL_FOND();
        auto decaler = [&](int k) {
            std::vector<uint32_t> m(modele.size(), fond);
            for (int y = 0; y < f.H; ++y)
                for (int x = 0; x < f.L; ++x) {
                    const int sx = c.vertical ? x : x + k, sy = c.vertical ? y - k : y;
                    const bool efface = c.vertical ? y <= k : x >= f.L - k;
                    if (!efface && sx < f.L && sy >= 0) m[y * f.L + x] = modele[sy * f.L + sx];
                }
            modele = m;
        };
        auto comparer = [&](int zone) {
            int ecarts = 0;
            for (int y = 0; y < f.H; ++y)
                for (int x = 0; x < f.L; ++x)
                    if (ImageCairo[zone][(f.Y + y) * mots + f.X + x] != modele[y * f.L + x] && ecarts++ < 3)
                        ADD_FAILURE() << "zone " << zone << " at " << x << "," << y;
            return ecarts;
        };
        for (size_t i = 0; i < c.decalages.size(); ++i) {
            DECAL_IMAGE(c.decalages[i]);
            decaler(c.decalages[i]);
            COPY_ZONE_GRAPHIQUE(f, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
            FLUSH_ZONE(cCairo_ZONE_GRAPHIQUE);
            EXPECT_EQ(comparer(cCairo_ZONE_GRAPHIQUE), 0) << "after shift " << i;
            if (static_cast<int>(i) + 1 == c.lectureApres) {
                FLUSH_ZONE(cCairo_ZONE_VECTEUR);
                EXPECT_EQ(comparer(cCairo_ZONE_VECTEUR), 0) << "raw read after shift " << i;
            }
        }
        // cairo drawing on zone 2 lands on the screen place it names.
        CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
        cairo_set_source_rgb(CR(), 1, 1, 1);
        cairo_rectangle(CR(), f.X + 10, f.Y + 20, 1, 1);
        cairo_fill(CR());
        modele[20 * f.L + 10] = 0xFFFFFFFFu;
        FLUSH_ZONE(cCairo_ZONE_VECTEUR);
        EXPECT_EQ(comparer(cCairo_ZONE_VECTEUR), 0);
        CHANGE_CAIRO(cCairo_0);
    }
}

// Texts and icons drawn on zone 2 beside the chart (the status line, the keys) leave its columns
// turned; drawn across it, they land where they would on columns in place.
TEST_F(Chart, DrawingBesideTheTurnedChartLeavesItTurned) {
    struct Cas {
        const char* nom;
        bool icone;
        int y;          // top of the text or icon; the chart starts at 100
        bool resteTourne;
    };
    const Cas cas[] = {
        {"text on the status line", false, 10, true},
        {"text across the chart's top edge", false, 92, false},
        {"icon on the status line", true, 20, true},
        {"icon across the chart's top edge", true, 95, false},
    };
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 30);
    cairo_t* ci = cairo_create(image);
    cairo_set_source_rgba(ci, 0.2, 0.9, 0.4, 0.7);
    cairo_paint(ci);
    cairo_destroy(ci);
    tPNG icone = {image, 40, 30, nullptr};
    const long mots = Stride / 4;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The same drawing over turned columns and over columns in place, compared pixel by pixel.
        std::vector<uint32_t> images[2];
        for (int tourne = 0; tourne < 2; ++tourne) {
            Geometrie(300, 200);
            const tRectangle f = FenetreScroll;
            FLUSH_ZONE(cCairo_ZONE_VECTEUR);
            for (int y = 0; y < f.H; ++y)
                for (int x = 0; x < f.L; ++x)
                    ImageCairo[cCairo_ZONE_VECTEUR][(f.Y + y) * mots + f.X + x] =
                        0xFF000000u | static_cast<uint32_t>(1 + x + 1000 * y);
            DIRTY_ZONE(cCairo_ZONE_VECTEUR, f.X, f.Y, f.L, f.H);
            DECAL_IMAGE(37);
            if (tourne == 0) FLUSH_ZONE(cCairo_ZONE_VECTEUR);
            CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
            CHANGE_POLICE(cPoliceNormale);
            if (c.icone) {
                AFF_PNG_ZONE(&icone, {20, static_cast<short>(c.y), 40, 30, 0, 0, 0});
            } else {
                CoulCar = 0xFFFFFFFFu;
                CoulFond = 0xFF202020u;
                CurseurX = 20;
                CurseurY = static_cast<short>(c.y);
                ECR_TEXTE("Wg 12:34 ABC");
            }
            if (tourne == 1) {
                EXPECT_EQ(AnneauVecteur.Origine != 0, c.resteTourne);
            }
            CHANGE_CAIRO(cCairo_0);
            FLUSH_ZONE(cCairo_ZONE_VECTEUR);
            images[tourne].assign(ImageCairo[cCairo_ZONE_VECTEUR], ImageCairo[cCairo_ZONE_VECTEUR] + 310 * mots);
        }
        size_t ecarts = 0;
        for (size_t i = 0; i < images[0].size(); ++i)
            if (images[0][i] != images[1][i] && ecarts++ < 3)
                ADD_FAILURE() << "at " << i % mots << "," << i / mots;
        EXPECT_EQ(ecarts, 0u);
    }
    cairo_surface_destroy(image);
}

TEST_F(Chart, TheChartTakesItsShareOfTheHeightBelowTheBar) {
    struct Cas {
        float rapport, pris;
    };
    for (const Cas& c : {Cas{3.0f, 1.0f}, Cas{0.2f, 0.5f}, Cas{0.75f, 0.75f}}) {
        ConfBase.RapportScroll = c.rapport;
        INIT_SCROLLING();
        EXPECT_FLOAT_EQ(ConfBase.RapportScroll, c.pris) << c.rapport;
        // At the bottom, above the time strip; the full share starts right under the base bar.
        EXPECT_EQ(FenetreScroll.Y + FenetreScroll.H + HauteurPolice(cPoliceTimeBase), MaxEcranY);
        if (c.pris == 1.0f) { EXPECT_EQ(FenetreScroll.Y, HautTouche + 2); }
        EXPECT_EQ(FenetreScroll.X + FenetreScroll.L + LongueurBorne, cDebToucheMenu);
        EXPECT_EQ(NbLigneReticScroll, FenetreScroll.L);
        EXPECT_LE(LongueurBorne, MaxEcranX / 2);
    }
}

TEST_F(Chart, ValuesMapOntoTheirBandWithBothInversions) {
    OnOffGraOk = {};
    AJOUT_ONOFF(&Config.OnOffPap, 0);
    AJOUT_ONOFF(&Config.OnOffPap, 1);
    struct Cas {
        uint16_t code;
        char inversion;
        int rangDansBande;   // 0: top row of the band, -1: its bottom row, -2: inside
    };
    const Cas cas[] = {{65535, 0, 0}, {0, 0, -1}, {32768, 0, -2}, {65535, 1, -1}, {0, 1, 0}, {32768, 1, -2}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << "code " << c.code << " inversion " << int(c.inversion));
        ResetTableAffichage();
        Config.InversionGraphiqueY = c.inversion;
        Geometrie(600, 500);
        Lignes(40, [&](uint16_t* r, uint64_t) { r[0] = r[1] = c.code; });
        ASSERT_TRUE(CALCUL_VECT());
        for (int ch = 0; ch < 2; ++ch) {
            const int b = EcranLCD[ch];
            const int top = TabEcranLCD[b], h = HautEcranLCD[b];
            const uint32_t v = c.inversion ? std::min<int>(c.code, 65534) : 65535 - std::min<int>(c.code, 65534);
            const int attendu = top + static_cast<int>(v * static_cast<uint32_t>(h) / 65536u);
            if (c.rangDansBande == 0) { EXPECT_EQ(attendu, top); }
            if (c.rangDansBande == -1) { EXPECT_EQ(attendu, top + h - 1); }
            for (int x : {Droite() - 2, Droite() - 10}) {
                std::vector<int> lit;
                for (int y : Allumes(cCairo_ZONE_VECTEUR, x))
                    if (y >= top && y < top + h) lit.push_back(y);
                ASSERT_EQ(lit.size(), 1u) << "channel " << ch << " column " << x;
                EXPECT_EQ(lit[0], attendu) << "channel " << ch;
                EXPECT_EQ(Pixel(cCairo_ZONE_VECTEUR, x, Y(attendu)), CCOUL(ch));
            }
        }
    }
}

// With the analysis on, the rows hold parameter codes: a computed parameter's signed code is
// drawn on its displayed bounds, a plain-input parameter on its input's scale, and an input the
// analysis takes on its caliber's scale from its calibration.
TEST_F(Chart, PowerAnalysisRowsAreDrawnOnTheirParameterScales) {
    Config.Valid_Epa_1000 = 1;
    Config.C.SavNbParametres = 3;
    const int prise = 0, libre = 40;
    ASSERT_EQ(VALID_VOIE_EPA(prise), 0);
    ASSERT_EQ(VALID_VOIE_EPA(libre), 1);
    BitValeur[0].Mot = 0;                              // U1 rms
    BitValeur[1].Mot = 7u | (uint32_t(prise) << 10);   // an input the analysis takes
    BitValeur[2].Mot = 7u | (uint32_t(libre) << 10);   // a free input
    Coef_Epa[0] = 0.01f;                               // volts per code
    ValMinEpa[0] = 0.0f;
    ValMaxEpa[0] = 400.0f;
    CoefGainReel[prise] = 26214.0f;                    // raw codes across the caliber
    DecalCANReel[prise] = 32868.0f;
    MinVoie[libre] = 0.0f;
    MaxVoie[libre] = 2.0f * 65536.0f;                  // the input's code halved
    for (int k = 0; k < 3; ++k) AJOUT_ONOFF(&Config.OnOffPap, k);
    struct Cas {
        const char* nom;
        uint16_t zoomMin, zoomMax;
        uint16_t mot[3];
        uint16_t attendu[3];
    };
    const Cas cas[] = {
        {"mid-scale", 0, 10000, {20000, 32868, 40000}, {32768, 32768, 20000}},
        {"zoomed to 100..300 V", 2500, 7500, {20000, 32868 + 13107, 1000}, {32768, 32768 + 26214, 500}},
        {"below the bounds", 2500, 7500, {9000, 100, 0}, {0, 0, 0}},
        {"a negative code", 0, 10000, {uint16_t(-1000), 32868, 0}, {0, 32768, 0}},
        {"above the bounds", 0, 5000, {30000, 65535, 0}, {65534, 65534, 0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Config.C.ZoomEPAMin[0] = c.zoomMin;
        Config.C.ZoomEPAMax[0] = c.zoomMax;
        ResetTableAffichage();
        Geometrie(600, 500);
        // The analysis's graticule: the computed parameter alone in the first band.
        Config.C.ConfReticEPA = Config.ReticEcran;
        Config.C.ConfReticEPA.VoieSpecEcran[2] = 2;
        CALCUL_RETICULE();
        ContexteGraphique.PageGraphique = cPG_Acqu;
        Lignes(10, [&](uint16_t* r, uint64_t) {
            for (int k = 0; k < 3; ++k) r[k] = c.mot[k];
        });
        ASSERT_TRUE(CALCUL_VECT());
        // Within one code of the exact value: the scales are single floats.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(TabCycTCPIP[9][k], c.attendu[k], 1) << "parameter " << k;
        // The computed parameter's trace lies at its display code in its band.
        const int b = EcranLCD[0];
        ASSERT_NE(b, EcranLCD[2]);
        const int top = TabEcranLCD[b], h = HautEcranLCD[b];
        const uint32_t d = TabCycTCPIP[9][0];
        const int y = top + static_cast<int>((65535u - d) * static_cast<uint32_t>(h) / 65536u);
        EXPECT_EQ(Pixel(cCairo_ZONE_VECTEUR, Droite() - 2, Y(y)), CCOUL(0));
    }
    Config.Valid_Epa_1000 = 0;
}

TEST_F(Chart, AReferenceValueOf65535IsNotDrawn) {
    AJOUT_ONOFF(&Config.OnOffPap, 0);
    AJOUT_ONOFF(&Config.OnOffPap, 1);
    Geometrie(600, 500);
    ContexteGraphique.PageGraphique = cPG_Sortie;
    ConfBase.DemandeReference = 1;
    AffReference = 1;
    Config.OpaqueReference = 10;
    for (int r = 0; r < cLongueurCyc; ++r) {
        TabCycRef[r][0] = 65535;   // missing
        TabCycRef[r][1] = 20000;
    }
    BlocReference.CoeffCalibre[0] = BlocReference.CoeffCalibre[1] = 1;
    Lignes(20, [](uint16_t* r, uint64_t) { r[0] = r[1] = 40000; });
    CALCUL_VECT();
    const std::vector<int> a = Allumes(cCairo_ZONE_VECTEUR, Droite() - 2);
    // Channel 0: its live trace only; channel 1: live and reference.
    int bande0 = 0, bande1 = 0;
    for (int y : a) (y < TabEcranLCD[EcranLCD[1]] ? bande0 : bande1)++;
    EXPECT_EQ(bande0, 1);
    EXPECT_EQ(bande1, 2);
    ConfBase.DemandeReference = 0;
    AffReference = 0;
}

TEST_F(Chart, ThicknessWidensTheSpanOfTheLastPositionsWithinTheBand) {
    AJOUT_ONOFF(&Config.OnOffPap, 0);
    Geometrie(600, 500);
    NbEcranLCD = 1;
    TabEcranLCD[0] = 0;
    HautEcranLCD[0] = 200;
    EcranLCD[0] = 0;
    struct Cas {
        int epaisseur;
        std::vector<uint16_t> avant;   // ring positions, newest first
        int y;
        int haut, bas;
    };
    const Cas cas[] = {
        {3, {140, 120, 100}, 110, 99, 142},
        {3, {140, 120, 100, 20}, 110, 99, 142},   // only the last three
        {0, {50}, 60, 50, 60},                    // a stored 0 draws as 1: from the previous y
        {1, {}, 60, 60, 60},
        {8, {195}, 190, 187, 199},                // clamped to the band
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << "thickness " << c.epaisseur);
        RESET_VECTEUR_ECRAN();
        RESET_ANCIENNE_VALEUR_GRAPHE();
        PtrValeurGraphique = 10;
        for (size_t k = 0; k < c.avant.size(); ++k) AncienneValeurGraphique[0][9 - k] = c.avant[k];
        Config.EpaisseurLCD[0] = static_cast<char>(c.epaisseur);
        // A code landing exactly on row y of the 200-row band.
        const uint16_t code = static_cast<uint16_t>(65535 - (c.y * 65536 + 199) / 200);
        ASSERT_EQ(Y_VOIE(0, code), c.y);
        TabCyclique[5][0] = code;
        LigneScroll = 7;
        CALCUL_AFF_LIGNE_GRAPHE_SCROLL_0(0, 5);
        const std::vector<int> a = Allumes(cCairo_ZONE_VECTEUR, Droite() - 7);
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(a.front(), c.haut);
        EXPECT_EQ(a.back(), c.bas);
        EXPECT_EQ(static_cast<int>(a.size()), c.bas - c.haut + 1);
    }
    // Thickness 32 reaches back 31 positions, never past the ring.
    RESET_ANCIENNE_VALEUR_GRAPHE();
    PtrValeurGraphique = 0;
    for (int k = 0; k < cNbHistorique; ++k) AncienneValeurGraphique[0][k] = static_cast<uint16_t>(100 + k);
    AncienneValeurGraphique[0][0] = 10;   // the slot about to be overwritten: 32 back
    Config.EpaisseurLCD[0] = 32;
    RESET_VECTEUR_ECRAN();
    TabCyclique[5][0] = static_cast<uint16_t>(65535 - (120 * 65536 + 199) / 200);
    LigneScroll = 7;
    CALCUL_AFF_LIGNE_GRAPHE_SCROLL_0(0, 5);
    const std::vector<int> a = Allumes(cCairo_ZONE_VECTEUR, Droite() - 7);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.front(), 101 - 15);
}

TEST_F(Chart, LogicTracesDrawEdgesLevelsAndTheFirstColumn) {
    AJOUT_ONOFF(&Config.OnOffPap, 96);
    Config.OnOffPap.Nb_Voie_logique = 4;
    Config.PositionLogique = 0;
    struct Cas {
        int hautVoieLogique;   // of 10000
        int o, h;
    };
    // Chart 500 high: strip 80 -> level height 18, offset 5; strip 40 -> 8, offset 0.
    for (const Cas& c : {Cas{1600, 5, 18}, Cas{800, 0, 8}}) {
        SCOPED_TRACE(::testing::Message() << "strip " << c.hautVoieLogique);
        ResetTableAffichage();
        Config.HautVoieLogique = static_cast<uint16_t>(c.hautVoieLogique);
        for (char pixel : {0, 1}) {
            Config.PixelLogON = pixel;
            ResetTableAffichage();
            Geometrie(600, 500, 600);   // one row per line
            ASSERT_EQ(ValidVoieLog_LCD, 1);
            const int pas = HauteurLog / NbVoiesLog;
            // Bit 0 toggles every row, bit 1 stays 1, bit 2 stays 0.
            Lignes(20, [](uint16_t* r, uint64_t s) { r[96] = static_cast<uint16_t>((s & 1) | 2); });
            CALCUL_VECT();
            for (int x = Droite() - 15; x < Droite() - 1; ++x) {
                for (int y = DebutLog + c.o; y <= DebutLog + c.h; ++y)
                    EXPECT_NE(Pixel(cCairo_ZONE_VECTEUR, x, Y(y)), 0u) << "edge of trace 0 at " << x << "," << y;
                const int y1 = DebutLog + pas + c.o;
                EXPECT_NE(Pixel(cCairo_ZONE_VECTEUR, x, Y(y1)), 0u);
                EXPECT_EQ(Pixel(cCairo_ZONE_VECTEUR, x, Y(y1 + 1)) != 0, pixel == 1) << "steady 1";
                EXPECT_EQ(Pixel(cCairo_ZONE_VECTEUR, x, Y(y1 + 3)), 0u);
                const int y2 = DebutLog + 2 * pas + c.h;
                EXPECT_NE(Pixel(cCairo_ZONE_VECTEUR, x, Y(y2)), 0u) << "steady 0";
                EXPECT_EQ(Pixel(cCairo_ZONE_VECTEUR, x, Y(DebutLog + 2 * pas + c.o)), 0u) << "steady 0 is low";
            }
        }
    }
}

TEST_F(Chart, TheWriteLineWrapsToTheLeftAndErasesAhead) {
    AJOUT_ONOFF(&Config.OnOffPap, 0);
    DefilementReticule = 1;
    Geometrie(400, 300, 400);   // one row per line
    DefilementReticule = 1;
    DEMARRAGE_SCROLL();
    const int yA = Y_VOIE(0, 50000), yB = Y_VOIE(0, 10000);
    for (int k = 0; k < 8; ++k) {   // 50 rows per pass
        Lignes(50, [](uint16_t* r, uint64_t) { r[0] = 50000; });
        CALCUL_VECT();
    }
    // Left to right, the whole chart written once with A.
    for (int x : {0, 1, 200, 399}) EXPECT_NE(Pixel(cCairo_ZONE_GRAPHIQUE, x, Y(yA)), 0u) << x;
    Lignes(10, [](uint16_t* r, uint64_t) { r[0] = 10000; });
    CALCUL_VECT();
    // The line wrapped to the left: the oldest columns were erased and rewritten with B.
    for (int x = 1; x < 9; ++x) {
        EXPECT_NE(Pixel(cCairo_ZONE_GRAPHIQUE, x, Y(yB)), 0u) << x;
        EXPECT_EQ(Pixel(cCairo_ZONE_GRAPHIQUE, x, Y(yA)), 0u) << x;
    }
    EXPECT_NE(Pixel(cCairo_ZONE_GRAPHIQUE, 50, Y(yA)), 0u);
    DefilementReticule = 0;
}

// An annotation of the recording shown is drawn into the write-line chart at its place in the
// window; the scrolling chart shows none.
TEST_F(Chart, AnnotationsAreDrawnIntoTheWriteLineChartOnly) {
    constexpr uint32_t kRouge = 0xFF0000;
    AJOUT_ONOFF(&Config.OnOffPap, 0);
    Nb_Voie_Enreg = 1;
    VraiDepartTracer = 0;
    PositionDepAcqFichier = 0;
    NombreEchAcq = 400;
    ConfBase.Arret_Affichage_Annot = 0;
    for (const char style : {1, 0}) {
        SCOPED_TRACE(style == 1 ? "write line" : "scrolling");
        ResetTableAffichage();
        ContexteGraphique.PageGraphique = cPG_TR;
        RESET_ANNOT_MEM();
        NombreDisqueSauverTotal = 100;   // a quarter of the window: x = 100
        LANCE_ANNOTMEM_NORMAL("mark");
        ASSERT_EQ(CptAnnotMem, 1);
        TabAnnotMem[0].Vertical = 1;
        TabAnnotMem[0].Couleur = kRouge;
        DefilementReticule = style;
        Geometrie(400, 300, 400);
        DefilementReticule = style;
        DEMARRAGE_SCROLL();
        Lignes(50, [](uint16_t* r, uint64_t) { r[0] = 50000; });
        AFF_SCROLL();
        int rouges = 0;
        for (int y = 0; y < FenetreScroll.H; ++y) {
            const uint32_t c = Pixel(cCairo_ZONE_GRAPHIQUE, 100, Y(y)) & 0xFFFFFF;
            rouges += (c >> 16) >= 0xFE && (c & 0xFFFF) == 0;   // red through cairo's 8-bit rounding
        }
        if (style == 1)
            EXPECT_GT(rouges, FenetreScroll.H / 2);
        else
            EXPECT_EQ(rouges, 0);
    }
    RESET_ANNOT_MEM();
    DefilementReticule = 0;
}

// A graticule picture chosen in the set-up lies under the chart: where the chart shows its
// background the picture shows, and the graticule stays laid over it. Without the setting, or on
// the live power page, the background stays plain.
TEST_F(Chart, AGraticulePictureLiesUnderTheChart) {
  const std::string dossier = host("/var/ftp/HD/FolderGraticule/");
  std::filesystem::create_directories(dossier);
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2400, 1600);
  cairo_t* cr = cairo_create(surf);
  cairo_set_source_rgb(cr, 0, 1, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  ASSERT_EQ(cairo_surface_write_to_png(surf, (dossier + "grille.png").c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(surf);
  std::snprintf(ConfBase.DirectoryPNG, sizeof ConfBase.DirectoryPNG, "/var/ftp/HD/FolderGraticule/");
  std::snprintf(ConfBase.NomfichierPNG, sizeof ConfBase.NomfichierPNG, "grille");
  Geometrie(200, 100);

  struct Cas {
    const char* nom;
    char reglage, epa;
    bool image;
  };
  const Cas cas[] = {{"off", 0, 0, false}, {"on", 1, 0, true}, {"live power page", 1, 1, false}};
  std::vector<uint32_t> sans;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    DETRUIRE_PNG(&PNGReticulePNG);
    ConfBase.ReticulePNG = c.reglage;
    Config.Valid_Epa_1000 = c.epa;
    INIT_SCROLLING(1);
    EXPECT_EQ(VALID_AFF_PNG(), c.image);
    AFF_SCROLL();
    std::vector<uint32_t> v;
    for (int y = 0; y < FenetreScroll.H; ++y)
      for (int x = 0; x < FenetreScroll.L; ++x) v.push_back(Pixel(cCairo_ZONE_GRAPHIQUE, FenetreScroll.X + x, Y(y)));
    if (sans.empty()) {
      sans = v;
      continue;
    }
    size_t fond = 0, vert = 0, grille = 0, grilleGardee = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      if ((sans[i] & 0xFFFFFF) == 0) {
        ++fond;
        if ((v[i] & 0xFFFFFF) == 0x00FF00) ++vert;
      } else {
        ++grille;
        if (v[i] == sans[i]) ++grilleGardee;
      }
    }
    ASSERT_GT(fond, 0u);
    ASSERT_GT(grille, 0u);
    // The picture is scaled to the chart: only its outermost pixels may blend with the edge.
    if (c.image) {
      EXPECT_GE(vert * 100, fond * 99);
      EXPECT_EQ(grilleGardee, grille);
    } else {
      EXPECT_EQ(vert, 0u);
    }
  }
  Config.Valid_Epa_1000 = 0;
  ConfBase.ReticulePNG = 0;
  DETRUIRE_PNG(&PNGReticulePNG);
}

TEST_F(Chart, TheTimeBasedGraticuleLaysEverySecondLineOnly) {
    Geometrie(400, 300);
    FLUSH_ZONE(cCairo_ZONE_GRAPHIQUE);
    CompteurLigneReticule = 0;
    TempsDivisionSuivante = TempsSubDivisionSuivante = 1e30;   // plain lines only
    int poses = 0;
    const int bord = TabEcranLCD[0];
    for (int ligne = 100; ligne < 120; ++ligne) {
        RETICULE_SCROLLER(ligne, cCairo_ZONE_GRAPHIQUE);
        if (Pixel(cCairo_ZONE_GRAPHIQUE, Droite() - ligne, Y(bord)) == 0xFFFFFF) ++poses;
    }
    EXPECT_EQ(poses, 10);
}

TEST_F(Chart, DivisionsOfTheWriteLineAreRoundedUpToReadableSteps) {
    struct Cas {
        double us, attendu;
    };
    const double s = 1e6, min = 60 * s, h = 3600 * s, j = 86400 * s;
    for (const Cas& c : {Cas{0.37 * s, 0.5 * s}, Cas{0.15 * s, 0.2 * s}, Cas{0.9 * s, 1 * s},
                         Cas{45 * s, 1 * min}, Cas{7 * h, 10 * h}, Cas{100 * j, 100 * j},
                         Cas{400 * j, 100 * j}, Cas{3e-3 * s, 5e-3 * s},
                         // A readable step stays as it is.
                         Cas{1 * s, 1 * s}, Cas{0.1 * s, 0.1 * s}, Cas{2 * min, 2 * min},
                         Cas{30 * min, 30 * min}, Cas{1 * h, 1 * h}, Cas{20e-3 * s, 20e-3 * s}})
        EXPECT_DOUBLE_EQ(ARRONDI_DIVISION(c.us), c.attendu) << c.us;
}

// On a memory chart the time strip's text and the time-base key's text agree at every time
// base of the list, in the write-line and the scrolling style.
TEST_F(Chart, TheTimeStripTextFollowsTheTimeBaseKey) {
    Geometrie(800, 300);
    ContexteGraphique.TypeGraphe = cGrapheMem;
    BlocCourant.SauveEchant = 1000.0f;
    BaseDeTempsExterne = 0;
    AffAbsolue = 0;
    for (char style : {char{1}, char{0}}) {
        DefilementReticule = style;
        for (int code = c100msec; code <= c1Heure; ++code) {
            Vrai_Base_De_Temps_Scope = code;
            BDT_Curseur = static_cast<double>(CalculTempsBaseDeTemps(code)) * 10.0 / VraiLongueurCyc;
            CALCUL_TEMPS_RETICULE();
            CAL_M_BDT();
            char bande[96];
            TEXTE_TIMEBASE(bande, sizeof bande);
            EXPECT_STREQ(bande, M_BDT) << "code " << code << " style " << int(style);
        }
    }
    // Without a row time the text is the window's origin in samples.
    const int64_t longueur = Longueur_Acquisition;
    const double origine = Origine_Fenetre;
    Longueur_Acquisition = 100000;
    Origine_Fenetre = 0.25 * cMaxFenetre;
    BDT_Curseur = 0;
    char bande[96];
    TEXTE_TIMEBASE(bande, sizeof bande);
    EXPECT_STREQ(bande, "25000");
    Longueur_Acquisition = longueur;
    Origine_Fenetre = origine;
    DefilementReticule = 0;
    ContexteGraphique.TypeGraphe = cGrapheNormal;
}

// ---- Whole runs of the live page ----

class Run : public Chart {
 protected:
    void SetUp() override {
        Chart::SetUp();
        for (int ch = 0; ch < 72; ++ch) AJOUT_ONOFF(&Config.OnOffPap, ch);
        AJOUT_ONOFF(&Config.OnOffPap, 96);
        Config.OnOffPap.Nb_Voie_logique = 4;
        Config.HautVoieLogique = 1000;
        tReticEcran_7381_1& r = Config.ReticEcran;
        r.NombreDEcran = 8;
        for (int b = 0; b < 8; ++b) {
            r.PosEcranMin[b] = static_cast<uint16_t>(b * 1250);
            r.PosEcranMax[b] = static_cast<uint16_t>((b + 1) * 1250);
        }
        for (int ch = 0; ch < 96; ++ch) r.VoieSpecEcran[ch] = static_cast<char>(ch / 9 % 8 + 1);
        for (uint16_t c : {uint16_t{0}, uint16_t{12345}, uint16_t{65534}})
            ASSERT_EQ(CALC_CONS_DMODE(71, c, 0), c);
        pilote_.signal = [](uint64_t n, uint16_t* codes) {
            for (int ch = 0; ch < 71; ++ch) codes[ch] = static_cast<uint16_t>(1000 * ch);
            codes[71] = static_cast<uint16_t>(n + 1);   // the fold starts from 0
            codes[96] = static_cast<uint16_t>((n / 50) & 0xF);
        };
        vus_.clear();
        // Rows of the chart only (the display pass computes the real-time row too).
        CrochetScript = [](uint16_t* row) {
            if (row == TabEntGraphe) vus_.push_back(row[71]);
        };
    }
    void TearDown() override {
        CrochetScript = nullptr;
        Chart::TearDown();
    }

    void Verifier(uint64_t ecrites) {
        EXPECT_EQ(NbLignesEcrites.load(), ecrites);
        EXPECT_EQ(vus_.size(), ecrites);
        EXPECT_EQ(NbLignesDessinees.load(), ecrites);
        for (size_t i = 1; i < vus_.size(); ++i)
            ASSERT_GT(vus_[i], vus_[i - 1]) << "row " << i << " drawn twice or out of order";
    }

    static std::vector<uint16_t> vus_;
    PiloteGraphe pilote_;
};
std::vector<uint16_t> Run::vus_;

TEST_F(Run, TenSecondsAtOneThousandRowsPerSecond) {
    Config.BaseDeTempsScope = c100msec;
    T_GRAPHIQUE();
    ASSERT_EQ(ContexteIHM.TypeIHM, cIHMGraphique);
    ASSERT_DOUBLE_EQ(BDT_Curseur, 1000.0);
    vus_.clear();
    // A pass at the first sample, then one every 20 ms of samples.
    const int64_t passes = PiloterGraphe(pilote_, 50000);
    EXPECT_EQ(passes, 501);
    AFF_CYCLIQUE();   // the rows of the last 20 ms
    Verifier(10000);
    EXPECT_EQ(NbLignesPerdues, 0u);
}

TEST_F(Run, TenSecondsFollowingThePaper) {
    Config.ModeAcqui = 0;
    Config.VitRetPapier = 1;
    ConfBase.EtatTracer = cTracer_EnCours;
    Config.BaseDeTempsScope = c100msec;
    T_GRAPHIQUE();
    ASSERT_EQ(BaseDeTempsExterne, 1);
    ASSERT_DOUBLE_EQ(BDT_Curseur, 1.0);
    vus_.clear();
    pilote_.suiviPapier = true;
    PiloterGraphe(pilote_, 50000);
    pilote_.suiviPapier = false;
    PiloterGraphe(pilote_, 1);   // the last request
    AFF_CYCLIQUE();
    Verifier(16000);
    EXPECT_EQ(NbLignesPerdues, 0u);
    ConfBase.EtatTracer = cTracer_Arret;
}

TEST_F(Run, AStalledMainLoopLosesTheOldestRowsOnceAndRecovers) {
    Config.BaseDeTempsScope = c100msec;
    T_GRAPHIQUE();
    vus_.clear();
    PiloterGraphe(pilote_, 5000);
    AFF_CYCLIQUE();
    const uint64_t avant = NbLignesEcrites.load();
    const uint32_t effacements = NbEffacementsGraphe;
    pilote_.boucle = false;
    PiloterGraphe(pilote_, 7500);   // 1500 rows without a pass
    pilote_.boucle = true;
    ASSERT_EQ(NbLignesEcrites.load() - avant, 1500u);
    AFF_CYCLIQUE();
    EXPECT_EQ(NbLignesPerdues, 600u);
    EXPECT_EQ(NbEffacementsGraphe - effacements, 1u);
    EXPECT_EQ(vus_.size(), NbLignesEcrites.load() - 600);
    const size_t apres = vus_.size();
    PiloterGraphe(pilote_, 5000);
    AFF_CYCLIQUE();
    EXPECT_EQ(NbLignesPerdues, 600u);
    EXPECT_EQ(NbEffacementsGraphe - effacements, 1u);
    EXPECT_EQ(vus_.size() - apres, 1000u);
    for (size_t i = 1; i < vus_.size(); ++i) ASSERT_GT(vus_[i], vus_[i - 1]);
}

TEST_F(Run, FunctionChannelsAreComputedOnDrawnRowsAndKeptForTheReadOut) {
    Config.OnOffPap.ValiditeFonction = 1;
    Config.NombreFonctionsActives = 24;
    Config.BaseDeTempsScope = c100msec;
    T_GRAPHIQUE();
    CrochetScript = [](uint16_t* row) {
        if (row != TabEntGraphe) return;
        for (int i = 0; i < 24; ++i) row[72 + i] = static_cast<uint16_t>(1000 + i);
    };
    PiloterGraphe(pilote_, 150);   // one pass
    const uint64_t n = NbLignesDessinees.load();
    ASSERT_GE(n, 20u);
    for (uint64_t r = 0; r < n; ++r)
        for (int i = 0; i < 24; ++i) {
            ASSERT_EQ(TabCyclique[r][72 + i], 1000 + i) << "row " << r << " word " << 72 + i;
            ASSERT_EQ(TabCycTCPIP[r][72 + i], 1000 + i) << "row " << r << " word " << 72 + i;
        }
    EXPECT_EQ(DernierCursX, n - 1);
    EXPECT_EQ(TabCycTCPIP[n - 1][71], CALC_CONS_DMODE(71, TabCyclique[n - 1][71], 0));
}

}  // namespace
