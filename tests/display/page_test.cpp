// Graph page controller: channel colours made visible, the freeze of a wrapped table and the
// frozen block, the XY mode, the band keys and the band diagram, and the way in from the base
// bar's F(t) key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "acquisition/etat_partage.h"
#include "display/couleurs_voie.h"
#include "display/panneau_numerique.h"
#include "graphe_fixture.h"
#include "storage/services.h"

namespace {

// Fixture set to F(t) at 100 ms/div, with EchelleIdentite applied to channels 0 to 71. It does not
// open the page: the tests that need it call T_GRAPHIQUE after writing their own settings.
class Page : public GrapheTest {
 protected:
    void SetUp() override {
        GrapheTest::SetUp();
        Config.BaseDeTempsScope = c100msec;
        Config.ModeVisuLCD = cVisuFt;
        for (int ch = 0; ch < 72; ++ch) EchelleIdentite(ch);
    }
    // gtest builds a new fixture for each test, so a changed boucle or signal does not carry over.
    // At this time base five samples make one row: 1000 samples give 200 rows.
    PiloteGraphe pilote_;
};

TEST_F(Page, ATraceNeverTakesTheBackgroundOrGraticuleColour) {
    Config.CoulFondLCD = 0x000000;
    Config.CoulReticule = 0xFFFFFF;
    struct Cas {
        int32_t couleur;
        uint32_t attendu;
    };
    // Black equals the background and white equals the graticule; both come out as 0xFFFFFE.
    // 0x10FFFFFF shows that the bits above the 24 colour bits do not hide a clash. 0xFFFFFE is
    // already one step from the graticule and stays as it is.
    for (const Cas& c : {Cas{0xFFFFFF, 0xFFFFFE}, Cas{0x000000, 0xFFFFFE}, Cas{0x10FFFFFF, 0xFFFFFE},
                         Cas{0x123456, 0x123456}, Cas{0xFFFFFE, 0xFFFFFE}}) {
        Config.CouleurVoie[4] = c.couleur;
        EXPECT_EQ(CCOUL(4), c.attendu) << std::hex << c.couleur;
    }
    Config.CoulReticule = 0x808080;
    Config.CouleurVoie[4] = 0x808080;
    // The substitute differs from the graticule in the lowest bit only: 0xFFFFFF went down to
    // 0xFFFFFE, and 0x808080 goes up to 0x808081.
    EXPECT_EQ(CCOUL(4), 0x808081u);
}

TEST_F(Page, FreezingAWrappedTableShowsTheOldestRowFirstAndKeepsTheReference) {
    T_GRAPHIQUE();
    pilote_.boucle = false;
    // With five samples per row, n / 5 raises channel 0's code by one from row to row, so the
    // order of the rows can be read from their values.
    pilote_.signal = [](uint64_t n, uint16_t* codes) { codes[0] = static_cast<uint16_t>(n / 5); };
    PiloterGraphe(pilote_, 7500);   // 1500 rows
    ASSERT_EQ(DepassementCyclique.load(), 1);
    // The reference table gets a known pattern, so a freeze that moved its rows along with the
    // main table would show in the memcmp below.
    for (int r = 0; r < cLongueurCyc; ++r)
        for (int w = 0; w < cNbMotCyc; ++w) TabCycRef[r][w] = static_cast<uint16_t>(r * 7 + w);
    std::vector<uint16_t> reference(&TabCycRef[0][0], &TabCycRef[0][0] + cLongueurCyc * cNbMotCyc);
    // In a wrapped table the write pointer stands on the oldest row, the next to be overwritten.
    // It has to be read before the freeze, which reorders the rows.
    const uint16_t plusAncien = TabCyclique[PointeurCyclique.load()][0];
    MOD_FREEZE();
    EXPECT_EQ(ContexteGraphique.FreezeEcran, 1);
    // Once the rows run in time order from row 0, the table no longer counts as wrapped: the flag
    // is cleared and the pointer rests at 999.
    EXPECT_EQ(DepassementCyclique.load(), 0);
    EXPECT_EQ(PointeurCyclique.load(), 999);
    EXPECT_EQ(TabCyclique[0][0], plusAncien);
    for (int r = 1; r < cLongueurCyc; ++r) ASSERT_GT(TabCyclique[r][0], TabCyclique[r - 1][0]) << r;
    EXPECT_EQ(std::memcmp(reference.data(), TabCycRef, sizeof TabCycRef), 0);
    // Frozen: the feed stops.
    const uint64_t lignes = NbLignesEcrites.load();
    PiloterGraphe(pilote_, 500);
    EXPECT_EQ(NbLignesEcrites.load(), lignes);
    // Unfrozen: the chart starts again from an empty table.
    MOD_FREEZE();
    EXPECT_EQ(ContexteGraphique.FreezeEcran, 0);
    EXPECT_EQ(PointeurCyclique.load(), 0);
    PiloterGraphe(pilote_, 50);
    // 50 samples / 5 = 10 rows: the counter has started again from zero instead of adding to the
    // 1500 rows written before.
    EXPECT_EQ(NbLignesEcrites.load(), 10u);
}

TEST_F(Page, TheFrozenScreenIsDescribedAsAMemoryBlock) {
    struct Cas {
        const char* nom;
        bool papier;
        double bdt;
        float periode;
    };
    // The period is rounded to the nearest whole number, so 1234.6 gives 1235. When the chart
    // follows the paper it is 0; the time base of 1.0 in that case would show up if it were used.
    for (const Cas& c : {Cas{"own time base", false, 1234.6, 1235.0f}, Cas{"following the paper", true, 1.0, 0.0f}}) {
        SCOPED_TRACE(c.nom);
        // The table is emptied for each case, so the 200 rows start at row 0 and the pointer ends
        // at 200.
        ResetTableAffichage();
        T_GRAPHIQUE();
        pilote_.boucle = false;
        PiloterGraphe(pilote_, 1000);   // 200 rows, not wrapped
        // Both values are written after the feed and just before the freeze, which fills in the
        // block's description.
        BaseDeTempsExterne = c.papier ? 1 : 0;
        BDT_Curseur = c.bdt;
        const uint16_t pointeur = PointeurCyclique.load();
        ASSERT_EQ(pointeur, 200);
        MOD_FREEZE();
        // The block's length is one more than the pointer: 201 for a pointer of 200.
        EXPECT_EQ(Longueur_Acquisition, pointeur + 1);
        EXPECT_FLOAT_EQ(BlocCourant.SauveEchant, c.periode);
        MOD_FREEZE();
    }
}

// Values written inside the chart give way to the channel names as soon as the chart is
// frozen, not at the next paced refresh of the panel.
TEST_F(Page, FreezingReplacesTheValuesInsideTheChartByTheNames) {
    Config.Aff_Numerique = 1;
    Config.PosAff_Numerique = 0;   // the values go inside the chart
    Config.NomDansReticule = 0;
    ConfBase.TransparenceNumerique = 1;
    VIDE_ONOFF(&Config.OnOffPap);
    AJOUT_ONOFF(&Config.OnOffPap, 0);
    std::memset(Config.NomVoie[0], 0, sizeof Config.NomVoie[0]);
    // A one-letter name is narrower than a written value, so the right end of the ink tells which
    // of the two is on the screen.
    Config.NomVoie[0][0] = 'N';
    T_GRAPHIQUE();
    pilote_.boucle = false;
    PiloterGraphe(pilote_, 100);
    ASSERT_EQ(Valid_Aff_Numerique, 2);
    // Right end of the ink on the band's first text line (0 when none).
    const auto finEncre = [] {
        // Pending drawing must reach the image before its pixels are read. The font is then
        // selected because HauteurCarac, the height of the scanned line, goes with it.
        FLUSH_ZONE(cCairo_ZONE_TEXTE);
        CHANGE_POLICE(ConfBase.PoliceNomReticule);
        const int y0 = FenetreScroll.Y + TabEcranLCD[EcranLCD[0]];
        int fin = 0;
        // Stride counts bytes and a pixel takes four, so Stride / 4 is the number of pixels in an
        // image row. Keeping the largest x with a non-zero pixel gives the right end of the text.
        for (int y = y0; y < y0 + HauteurCarac; ++y)
            for (int x = FenetreScroll.X; x < FenetreScroll.X + FenetreScroll.L; ++x)
                if (ImageCairo[cCairo_ZONE_TEXTE][static_cast<long>(y) * (Stride / 4) + x] != 0) fin = std::max(fin, x);
        return fin;
    };
    AFF_DMM_GRAPHIQUE(0);
    const int avecValeur = finEncre();
    // Without ink finEncre returns 0, and the comparison after the freeze would prove nothing, so
    // the test stops here if no value was drawn.
    ASSERT_GT(avecValeur, FenetreScroll.X);
    MOD_FREEZE();
    // Measured straight after the freeze with no panel pass in between, so the change must come
    // from MOD_FREEZE itself.
    const int nom = finEncre();
    EXPECT_GT(nom, FenetreScroll.X) << "the name is written";
    EXPECT_LT(nom, avecValeur) << "the value is gone";
    EXPECT_GT(Rect_DMM_RETICULE.L, 0);
    MOD_FREEZE();
}

// A whole-chart redraw writes the numeric panel at once, inside the chart or above it, and
// leaves the caller (a form being built) drawing where and how it was.
TEST_F(Page, AWholeRedrawDrawsTheNumericPanelAndLeavesTheCallersDrawing) {
    struct Cas {
        const char* nom;
        char position;   // 0: values inside the chart, 1: the panel above it
        char mode;
    } const cas[] = {{"inside the chart", 0, 2}, {"above the chart", 1, 1}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Config.Aff_Numerique = 1;
        Config.PosAff_Numerique = c.position;
        Config.NomDansReticule = 0;
        ConfBase.TransparenceNumerique = 1;
        VIDE_ONOFF(&Config.OnOffPap);
        AJOUT_ONOFF(&Config.OnOffPap, 0);
        T_GRAPHIQUE();
        ASSERT_EQ(Valid_Aff_Numerique, c.mode);
        const tRectangle ecran = {0, 0, MaxEcranX, MaxEcranY, 0, 0, 0};
        // T_GRAPHIQUE may have drawn the panel already. Both zones are wiped so that ink counted
        // later comes from the redraw, and the check for 0 confirms the blank start.
        PEINDRE_ZONE_ECRAN(ecran, cCairo_ZONE_TEXTE, 0);
        PEINDRE_ZONE_ECRAN(ecran, cCairo_ZONE_VECTEUR, 0);
        Rect_DMM_RETICULE = {};
        INIT_AFF_NUMERIQUE();
        // Mode 2 writes over the chart in the text zone; mode 1 fills RectNumerique in the vector
        // zone. The ink has to be counted in the matching pair.
        const tRectangle zone = c.mode == 2 ? FenetreScroll : RectNumerique;
        const int z = c.mode == 2 ? cCairo_ZONE_TEXTE : cCairo_ZONE_VECTEUR;
        // An empty rectangle would make the count of 0 pass without looking at a single pixel.
        ASSERT_GT(zone.L, 0);
        ASSERT_GT(zone.H, 0);
        const auto encre = [&] {
            FLUSH_ZONE(z);
            int n = 0;
            for (int y = zone.Y; y < zone.Y + zone.H; ++y)
                for (int x = zone.X; x < zone.X + zone.L; ++x)
                    if (ImageCairo[z][static_cast<long>(y) * (Stride / 4) + x] != 0) ++n;
            return n;
        };
        ASSERT_EQ(encre(), 0);
        // As a form's rebuild calls it: drawing into the form zone with its own font and colours.
        CHANGE_CAIRO(cCairo_ZONE_FORME);
        CHANGE_POLICE(cPoliceNormale);
        // Font, colour, cursor and zone stand for a form's drawing in progress; AFF_ECRAN_TOTAL
        // must hand them back unchanged after writing the panel.
        const int police = PoliceCourante;
        CoulCar = 0x123456;
        CurseurX = 17;
        AFF_ECRAN_TOTAL();
        EXPECT_GT(encre(), 0) << "the panel is drawn by the redraw";
        EXPECT_EQ(Cairo_Courant, cCairo_ZONE_FORME);
        EXPECT_EQ(PoliceCourante, police);
        EXPECT_EQ(CoulCar, 0x123456u);
        EXPECT_EQ(CurseurX, 17);
        CHANGE_CAIRO(cCairo_0);
    }
}

// The page build draws the numeric panel itself, above the chart or inside it.
TEST_F(Page, ThePageBuildDrawsTheNumericPanel) {
    for (const char position : {1, 0}) {
        SCOPED_TRACE(static_cast<int>(position));
        Config.Aff_Numerique = 1;
        Config.PosAff_Numerique = position;
        Config.NomDansReticule = 0;
        ConfBase.TransparenceNumerique = 1;
        VIDE_ONOFF(&Config.OnOffPap);
        AJOUT_ONOFF(&Config.OnOffPap, 0);
        T_GRAPHIQUE();
        const tRectangle ecran = {0, 0, MaxEcranX, MaxEcranY, 0, 0, 0};
        PEINDRE_ZONE_ECRAN(ecran, cCairo_ZONE_TEXTE, 0);
        PEINDRE_ZONE_ECRAN(ecran, cCairo_ZONE_VECTEUR, 0);
        Rect_DMM_RETICULE = {};
        INIT_AFF_NUMERIQUE();
        // The place to inspect follows from the mode found after INIT_AFF_NUMERIQUE, so the same
        // count serves both positions.
        const bool dedans = Valid_Aff_Numerique == 2;
        const tRectangle zone = dedans ? FenetreScroll : RectNumerique;
        const int z = dedans ? cCairo_ZONE_TEXTE : cCairo_ZONE_VECTEUR;
        ASSERT_GT(zone.H, 0);
        // Nothing else runs between this call and the count, so the ink must come from the page
        // build. The message below describes the failure, not the expected result.
        INIT_GRAPH(1);
        FLUSH_ZONE(z);
        int encre = 0;
        for (int y = zone.Y; y < zone.Y + zone.H; ++y)
            for (int x = zone.X; x < zone.X + zone.L; ++x)
                if (ImageCairo[z][static_cast<long>(y) * (Stride / 4) + x] != 0) ++encre;
        EXPECT_GT(encre, 0) << "the panel waits for the periodic pass";
    }
}

TEST_F(Page, TheXYModeStopsTheTableFeed) {
    Config.ModeVisuLCD = cVisuXY;
    T_GRAPHIQUE();
    EXPECT_EQ(ContexteGraphique.FreezeEcran, 1);
    EXPECT_EQ(ContexteGraphique.ModeVisuLCD, cVisuXY);
    pilote_.boucle = false;
    // These 100 samples would make 20 rows on a running F(t) chart; here they must add none.
    PiloterGraphe(pilote_, 100);
    EXPECT_EQ(NbLignesEcrites.load(), 0u);
}

TEST_F(Page, BandKeysAndTheBandDiagramStayInTheirLimits) {
    Config.ReticEcran.NombreDEcran = 3;
    ParamVoieIHM = 5;
    Config.ReticEcran.VoieSpecEcran[5] = 2;
    // The band keys and the checks must work on the same settings, so ConfRetic is pointed at the
    // screen's own before the page opens.
    ConfRetic = &Config.ReticEcran;
    T_GRAPHIQUE();
    // Up lowers the band number: from 2, four presses stop at 1. Five presses down then stop at 3,
    // the number of bands, without wrapping round.
    for (int k = 0; k < 4; ++k) CHANGE_VOIE_HAUT();
    EXPECT_EQ(Config.ReticEcran.VoieSpecEcran[5], 1);
    for (int k = 0; k < 5; ++k) CHANGE_VOIE_BAS();
    EXPECT_EQ(Config.ReticEcran.VoieSpecEcran[5], 3);

    struct Cas {
        uint16_t debut, hauteur, debutAttendu, hauteurAttendue;
    };
    // At least 5 mm (200 units of 1/40 mm) high, and ending inside the paper (10000).
    for (const Cas& c : {Cas{0, 50, 0, 200}, Cas{9900, 300, 9700, 300}, Cas{1000, 12000, 0, 10000},
                         Cas{2000, 3000, 2000, 3000}}) {
        DebutDiagramme = c.debut;
        HauteurDiagramme = c.hauteur;
        // The start gives way before the height does: 9900 + 300 would end at 10200, so the start
        // drops to 9700 and the height stays 300. A height of 12000 is cut to 10000, which leaves
        // 0 as the only start.
        MOD_HAUTEUR_DIAGRAMME();
        EXPECT_EQ(DebutDiagramme, c.debutAttendu);
        EXPECT_EQ(HauteurDiagramme, c.hauteurAttendue);
    }
}

TEST_F(Page, TheFtKeyOpensTheLiveChartFromTheMainPage) {
    ContexteIHM.TypeIHM = cIHMMode;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    Config.ModeVisuLCD = cVisuXY;
    // The test begins from the opposite of the expected state: main page, XY mode and frozen, so
    // the values checked below must be set by the key.
    ContexteGraphique.FreezeEcran = 1;
    // Cleared after the set-up, so the call counts cover the key press alone.
    ClearCalls();
    MOD_GRAPHE_SCOPE_FT();
    EXPECT_EQ(CallCount("CHANGE_AFFMEM_FT"), 1);
    EXPECT_EQ(CallCount("RESET_IHM"), 1);
    EXPECT_EQ(Config.ModeVisuLCD, cVisuFt);
    EXPECT_EQ(ContexteIHM.TypeIHM, cIHMGraphique);
    EXPECT_EQ(ContexteIHM.Contexte_Touche, cTch_Graphique);
    EXPECT_EQ(ContexteGraphique.PageGraphique, cPG_TR);
    EXPECT_EQ(ContexteGraphique.TypeGraphe, cGrapheNormal);
    EXPECT_EQ(ContexteGraphique.FreezeEcran, 0);
    pilote_.boucle = false;
    PiloterGraphe(pilote_, 100);
    // 100 samples / 5 = 20 rows: the feed really runs again, which the freeze flag alone would not
    // show.
    EXPECT_EQ(NbLignesEcrites.load(), 20u);
}

}  // namespace
