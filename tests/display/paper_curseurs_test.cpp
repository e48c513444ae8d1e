// Cursors on paper: the head dots of the value cursors (pixels of the chart scaled into the
// channel's band), the two top bits at bit 15, the dotted line every fourth grid step, the line
// across the paper at a time cursor, and the cursor labels written from dot 2000, 32 dots apart.
#include <gtest/gtest.h>

#include <cstring>

#include "core/onoff.h"
#include "core/varconf.h"
#include "display/curseurs_papier.h"
#include "display/bornes_papier.h"
#include "display/curseurs.h"
#include "display/reticule_papier.h"
#include "display/scroll.h"
#include "paper/services.h"
#include "paper_bornes_fixture.h"
#include "power/epa_tables.h"
#include "ui/contexte_graphique.h"
#include "ui/zones.h"

namespace {

class PaperCurseurs : public PaperScaleTest {
 protected:
    void SetUp() override {
        PaperScaleTest::SetUp();
        fenetre_ = FenetreScroll;
        FenetreScroll = {0, 0, 1000, 800, 0, 0, 0};
        colonnes_ = NbLigneReticScroll;
        NbLigneReticScroll = 1000;
        Param_Courante = 0;
        Config.ReticEcran.VoieSpecEcran[0] = 1;
        PosEcrMin[0] = 0;
        PosEcrMax[0] = 100;   // band 0 over the first 100 mm: dots 0..800
        ValiditeCurseur = cCurseur_Avec;
    }
    void TearDown() override {
        ValiditeCurseur = cCurseur_Sans;
        CurseurTempsValid = CurseurVoltValid = 0;
        TypeTracerEnCours.store(0);
        FenetreScroll = fenetre_;
        NbLigneReticScroll = colonnes_;
        PaperScaleTest::TearDown();
    }
    static uint16_t Mot16(const tPapier& l, int w) { return static_cast<uint16_t>(l[w / 2] >> (16 * (w & 1))); }

    tRectangle fenetre_{};
    uint16_t colonnes_ = 0;
};

TEST_F(PaperCurseurs, ValueCursorPixelsBecomeHeadDotsOfTheBand) {
    struct Cas {
        uint16_t y;
        int mot;
        uint16_t motif;
    };
    const Cas cas[] = {
        {0, 50, 0x0003},     // chart top: the band's top, dot 800
        {400, 25, 0x0003},   // half-way: dot 400
        {800, 0, 0x0003},    // chart bottom: the band's bottom, dot 0 (not 40 % of the band)
        {1, 49, 0xC000},     // dot 799: bit 15 prints the two top bits of its word
        {4, 49, 0x3000},     // dot 796: that bit and the next
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.y);
        CursRetY[0] = c.y;
        int mot;
        uint16_t motif;
        CAL_CURS(0, &mot, &motif);
        EXPECT_EQ(mot, c.mot);
        EXPECT_EQ(motif, c.motif);
    }
    // A cursor below the chart (set before the chart shrank): no dot instead of a word outside
    // the line.
    CursRetY[0] = 900;
    int mot;
    uint16_t motif;
    CAL_CURS(0, &mot, &motif);
    EXPECT_EQ(mot, -1);
    EXPECT_EQ(motif, 0);
}

TEST_F(PaperCurseurs, LiveTraceGetsADottedLineAndATimeMarkAcrossThePaper) {
    CursRetY[0] = 400;   // dot 400: word 25
    CursRetY[1] = 1;     // dot 799: word 49, 0xC000
    CursRetX[0] = 100;
    CursRetX[1] = 300;
    LongPapier = 2000;
    CurseurVoltValid = 1;
    CurseurTempsValid = 1;
    POSITION_CURSEUR();
    EXPECT_EQ(PosCursVer1, 100);   // 100 x 2000 / (2 x 1000)
    EXPECT_EQ(PosCursVer2, 300);
    TypeTracerEnCours.store(1);
    int lignes = 0;
    for (uint16_t g = 0; g < 16; ++g) {
        std::memset(Mot_Texte, 0, sizeof Mot_Texte);
        Point_Reticule = g;
        Compteur_Point.store(50);
        CURSEUR_PAPIER();
        const bool marque = Mot16(Mot_Texte, 25) == 0x0003 && Mot16(Mot_Texte, 49) == 0xC000;
        EXPECT_EQ(marque, (g & 4) != 0) << "grid step " << g;
        if (marque) ++lignes;
    }
    EXPECT_EQ(lignes, 8);
    Mot_Declenchement.store(0);
    Compteur_Point.store(300);
    CURSEUR_PAPIER();
    EXPECT_EQ(Mot_Declenchement.load(), 0xFFF00000u);
    Mot_Declenchement.store(0);
    Compteur_Point.store(301);
    CURSEUR_PAPIER();
    EXPECT_EQ(Mot_Declenchement.load(), 0u);
    // Without a trace nothing is marked.
    TypeTracerEnCours.store(0);
    std::memset(Mot_Texte, 0, sizeof Mot_Texte);
    Point_Reticule = 4;
    CURSEUR_PAPIER();
    EXPECT_EQ(Mot16(Mot_Texte, 25), 0);
}

TEST_F(PaperCurseurs, CursorLabelsAreLinesFromDot2000ThirtyTwoApart) {
    VIDE_ONOFF(&Config.OnOffPap);
    ContexteGraphique.TypeGraphe = cGrapheNormal;
    CurseurTempsValid = 1;
    CurseurVoltValid = 0;
    Config.TypeDeTemps = 0;
    CursRetX[0] = 0;
    CursRetX[1] = 100;
    BDT_Pixel = 200;
    MALLOC_BORNE();
    INIT_TAB_BORNE();
    LongueurMaxBorneBMP.store(40);
    AJOUT_CURSEUR_APRES_BORNE();
    EXPECT_EQ(TexteLe(40, 2000, 2), "T1");
    EXPECT_EQ(TexteLe(40, 1968, 2), "T2");
    EXPECT_EQ(TexteLe(40, 1936, 7), "20.00ms");
    EXPECT_EQ(TexteLe(40, 1904, 6), " ( 50.");
    EXPECT_GT(LongueurMaxBorneBMP.load(), 40) << "the label width grows to the longest line";
}

}  // namespace
