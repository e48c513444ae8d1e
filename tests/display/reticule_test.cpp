// Screen graticule: divisions by band height, mirrored bands, line kinds along the time axis,
// trigger marks, logarithmic bands, the customer lines file, and the graticule laid by kind.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "graphe_fixture.h"

namespace {

class Reticule : public GrapheTest {
 protected:
    void SetUp() override {
        GrapheTest::SetUp();
        Config.CoulFondLCD = 0;
        Config.CoulReticule = 0xFFFFFF;
        OnOffGraOk = {};
        ValidVoieLog_LCD = 0;
        HauteurLog = 0;
    }
    // A chart of l x h pixels; bands from the settings.
    void Geometrie(int l, int h) {
        FenetreScroll = {0, 100, static_cast<short>(l), static_cast<short>(h), 0, 0, 0};
        NbLigneReticScroll = static_cast<uint16_t>(l);
        HauteurGraphTot = static_cast<short>(h);
        CALCUL_RETICULE();
    }
    void Bandes(std::initializer_list<std::pair<int, int>> limites) {
        tReticEcran_7381_1& r = Config.ReticEcran;
        r.NombreDEcran = static_cast<char>(limites.size());
        int i = 0;
        for (auto [a, b] : limites) {
            r.PosEcranMin[i] = static_cast<uint16_t>(a);
            r.PosEcranMax[i] = static_cast<uint16_t>(b);
            r.NombreDivision[i] = 0;
            r.TypeEcranLogarithme[i] = 0;
            ++i;
        }
    }
    static int Compter(const unsigned char* t, int a, int b, unsigned char v) {
        int n = 0;
        for (int y = a; y <= b; ++y) n += t[y] == v;
        return n;
    }
};

TEST_F(Reticule, DivisionsFollowTheBandHeightUnlessSet) {
    struct Cas {
        const char* nom;
        int hauteur, reglage;
        bool log;
        int attendu;
    };
    for (const Cas& c : {Cas{"250 px", 250, 0, false, 10}, Cas{"150 px", 150, 0, false, 8},
                         Cas{"90 px", 90, 0, false, 4}, Cas{"80 px", 80, 0, false, 2},
                         Cas{"logarithmic", 250, 0, true, 5}, Cas{"set to 7", 90, 7, false, 7}})
        EXPECT_EQ(NOMBRE_DIVISIONS(c.hauteur, c.reglage, c.log), c.attendu) << c.nom;

    // Through the bands: 150 px with no setting draws 8 divisions, rows top + k h / 8.
    Bandes({{0, 10000}});
    Geometrie(800, 151);
    ASSERT_EQ(HautEcranLCD[0], 150);
    EXPECT_EQ(NombreIntervalle[0], 8);
    for (int k = 1; k < 8; ++k) EXPECT_EQ(ReticuleLigne_PixH[k * 150 / 8], 1) << k;
    // The XY page always has 10.
    ContexteGraphique.ModeVisuLCD = cVisuXY;
    Geometrie(400, 400);
    EXPECT_EQ(NombreIntervalle[0], 10);
}

TEST_F(Reticule, BandsArePlacedByPaperPositionsAndMirroredTopToBottom) {
    Bandes({{0, 2500}, {2500, 10000}});
    Config.ReticEcran.VoieSpecEcran[0] = 1;
    Config.ReticEcran.VoieSpecEcran[1] = 2;
    Config.DeHautEnBas = 0;
    Geometrie(800, 401);
    EXPECT_EQ(TabEcranLCD[0], 0);
    EXPECT_EQ(HautEcranLCD[0], 100);
    EXPECT_EQ(TabEcranLCD[1], 100);
    EXPECT_EQ(EcranLCD[0], 0);
    Config.DeHautEnBas = 1;
    Geometrie(800, 401);
    // Settings band 1 is drawn at the bottom, and channel 0 with it.
    EXPECT_EQ(EcranLCD[0], 1);
    EXPECT_EQ(TabEcranLCD[1], 300);
    EXPECT_EQ(HautEcranLCD[1], 100);
    EXPECT_EQ(TabEcranLCD[0], 0);
    EXPECT_EQ(HautEcranLCD[0], 300);
    Config.DeHautEnBas = 0;
}

TEST_F(Reticule, DamagedBandsAreRepairedThenDrawn) {
    Config.ReticEcran.NombreDEcran = 0;
    Config.ReticEcran.PosEcranMax[0] = 30000;
    FenetreScroll = {0, 100, 800, 401, 0, 0, 0};
    NbLigneReticScroll = 800;
    HauteurGraphTot = 401;
    COHER_RETIC_(&Config.ReticEcran);   // repairs, then lays the graticule again
    EXPECT_EQ(Config.ReticEcran.NombreDEcran, 1);
    EXPECT_LE(Config.ReticEcran.PosEcranMax[0], 10000);
    EXPECT_EQ(NbEcranLCD, 1);
    EXPECT_LE(TabEcranLCD[0] + HautEcranLCD[0], 400);
    EXPECT_GT(HautEcranLCD[0], 0);
}

TEST_F(Reticule, LineKindsMakeTenDivisionsOfFiveAcrossTheChart) {
    Bandes({{0, 10000}});
    Geometrie(1000, 400);
    EXPECT_EQ(TableauReticuleLCD[0], cRetExtremite);
    EXPECT_EQ(TableauReticuleLCD[999], cRetExtremite);
    for (int i = 1; i < 999; ++i) {
        int attendu;
        if (i % 100 == 0)
            attendu = cRetDivision;
        else if (i % 20 == 0)
            attendu = cRetSousDivision;
        else
            attendu = (i & 2) == 0 ? cRetLigne : cRetAucune;
        ASSERT_EQ(TableauReticuleLCD[i], attendu) << "line " << i;
    }
}

TEST_F(Reticule, TriggerMarksOnlyForLevelsInsideTheRange) {
    Bandes({{0, 10000}});
    Geometrie(800, 401);
    Config.OnOffPap.ValiditeFonction = 1;
    Config.NombreFonctionsActives = 2;
    for (int ch : {3, 72, 80}) {
        AJOUT_ONOFF(&OnOffGraOk, ch);
        MinVoie[ch] = -10;
        MaxVoie[ch] = 10;
        Config.TypeFonction[ch < 72 ? ch : 0] = 0;
        Config.AffichTriggEnt[ch][0] = Config.AffichTriggEnt[ch][1] = 1;
    }
    Config.InversionGraphiqueY = 0;
    struct Cas {
        float niveau;
        uint16_t normer;   // 65535 none
    };
    for (const Cas& c : {Cas{-10, 65535}, Cas{10, 65535}, Cas{0, 32768}, Cas{5, 49152}, Cas{9.99999f, 65534}}) {
        Config.TrigEnt[3][0] = c.niveau;
        CALCUL_TRIG_LCD(3);
        EXPECT_EQ(ValTriggerNormer[3][0], c.normer) << c.niveau;
        if (c.normer == 65535) { EXPECT_EQ(ValTriggerLCD[3][0], 65535) << c.niveau; }
    }
    Config.TrigEnt[3][0] = 5;   // three quarters of the range: a quarter down the band
    CALCUL_TRIG_LCD(3);
    EXPECT_EQ(ValTriggerLCD[3][0], TabEcranLCD[0] + HautEcranLCD[0] / 4);
    Config.InversionGraphiqueY = 1;
    CALCUL_TRIG_LCD(3);
    EXPECT_EQ(ValTriggerLCD[3][0], TabEcranLCD[0] + 3 * HautEcranLCD[0] / 4);
    Config.InversionGraphiqueY = 0;
    // A function channel within the active count has marks; one beyond it none at all.
    Config.TrigEnt[72][0] = Config.TrigEnt[80][0] = 0;
    Config.TrigEnt[72][1] = Config.TrigEnt[80][1] = 1;
    CALCUL_TRIG_LCD(72);
    CALCUL_TRIG_LCD(80);
    EXPECT_NE(ValTriggerLCD[72][0], 65535);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(ValTriggerNormer[80][k], 65535);
        EXPECT_EQ(ValTriggerLCD[80][k], 65535);
    }
    // A logarithmic sensor: 3 decades up to 10^2, level 1 lies at a third of the range.
    Config.TypeFonction[3] = cACapteurLog;
    Config.NombreDecadeLogarithme[3] = 3;
    Config.PosLogarithmeHaut[3] = 2;
    EXPECT_NEAR(RECUP_VRAI_VALEUR_TRIG(3, 1.0f), 1.0f / 3, 1e-6);
    Config.TypeFonction[3] = 0;
}

TEST_F(Reticule, ALogarithmicBandHasBrightDecadesAndGreyLinesBetween) {
    Bandes({{0, 10000}});
    Config.ReticEcran.TypeEcranLogarithme[0] = 1;
    Geometrie(800, 501);
    const int top = TabEcranLCD[0], h = HautEcranLCD[0];
    ASSERT_EQ(NombreIntervalle[0], 5);
    EXPECT_EQ(Compter(ReticuleLigneLogarithme, top, top + h - 1, 1), 5);
    for (int d = 0; d < 5; ++d)
        EXPECT_EQ(Compter(ReticuleLigneLogarithme, top + d * h / 5 + 1, top + (d + 1) * h / 5 - 1, 2), 8)
            << "decade " << d;
    Config.ReticEcran.TypeEcranLogarithme[0] = 0;
}

TEST_F(Reticule, CustomerLinesAreReadFromTheRootWithinTheirLimits) {
    Bandes({{0, 10000}});
    Vuziduzo = 1;
    const std::string fichier = host("/var/ftp/HD/lignedefoi.lst");
    struct Cas {
        const char* nom;
        std::string texte;
        std::vector<int> plein, sousDiv;   // values (-1250..1250 map over the bands)
    };
    const Cas cas[] = {
        {"hexadecimal, octal, below the range", "header\n0x10 a\n010 b\n-2000 x\n", {16, 8, -1250}, {16, 8, -1250}},
        {"a lone number is ignored", "header\n5\n7 y\n", {7}, {7}},
        {"separators end the sub-division rows", "header\n1 a\n/\n2 b\n/ 3 c\n", {1, 2}, {1}},
        {"the heading line is never a value", "100 z\n", {}, {}},
        {"empty", "", {}, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(WriteHostFile(fichier, c.texte));
        Geometrie(800, 401);
        int haut = TabEcranLCD[0], bas = TabEcranLCD[0] + HautEcranLCD[0] - 1;
        auto rang = [&](int v) { return v <= -1250 ? haut : haut + (bas - haut) * (v + 1250) / 2500; };
        std::set<int> plein, sous;
        for (int v : c.plein) plein.insert(rang(v));
        for (int v : c.sousDiv) sous.insert(rang(v));
        for (int y = 0; y < 401; ++y) {
            EXPECT_EQ(ReticuleLigne[y] != 0, plein.count(y) == 1) << "plain row " << y;
            EXPECT_EQ(ReticuleLigne_PixH[y] != 0, sous.count(y) == 1) << "sub-division row " << y;
        }
    }
    // Missing file: no lines; 5000 bytes: only the first 1000 are read.
    ASSERT_TRUE(WriteHostFile(fichier, ""));
    std::remove(fichier.c_str());
    Geometrie(800, 401);
    EXPECT_EQ(NB_RANGS_MOTIF(cRetLigne), 0);
    // A value starting at byte 999: only its first digit is within the 1000 bytes read.
    std::string gros = "header\n";
    while (gros.size() < 998) gros += "/ padding line\n";
    gros.resize(998);
    gros += "\n20 late\n";
    while (gros.size() < 5000) gros += "30 beyond\n";
    ASSERT_TRUE(WriteHostFile(fichier, gros));
    Geometrie(800, 401);
    EXPECT_EQ(NB_RANGS_MOTIF(cRetLigne), 0) << "a value past byte 1000 was read";
    // Line kinds of the customer graticule.
    EXPECT_EQ(TableauReticuleLCD[0], cRetAucune);
    EXPECT_EQ(TableauReticuleLCD[2], cRetSousDivision);
    EXPECT_EQ(TableauReticuleLCD[6], cRetLigne);
    EXPECT_EQ(TableauReticuleLCD[4], cRetAucune);
    Vuziduzo = 0;
}

TEST_F(Reticule, TheGraticuleIsLaidByLineKind) {
    Bandes({{0, 5000}, {5000, 10000}});
    Geometrie(1000, 401);
    RESET_VECTEUR_ECRAN();
    AJOUT_RETICULE();
    const int top = FenetreScroll.Y + TabEcranLCD[0];
    const int h = HautEcranLCD[0];
    const int droite = FenetreScroll.X + FenetreScroll.L - 1;
    auto px = [&](int ligne, int y) { return Pixel(cCairo_ZONE_GRAPHIQUE, droite - ligne, y); };
    for (int ligne = 1; ligne < 999; ++ligne) {
        const int kind = TableauReticuleLCD[ligne];
        const bool bord = kind == cRetLigne || kind == cRetSousDivision || kind == cRetDivision;
        ASSERT_EQ(px(ligne, top) == 0xFFFFFF, bord) << "band top on line " << ligne;
        ASSERT_EQ(px(ligne, top + h - 1) == 0xFFFFFF, bord) << "band bottom on line " << ligne;
        const int division = top + h / NombreIntervalle[0];
        if (kind == cRetSousDivision) { ASSERT_EQ(px(ligne, division), 0xFFFFFFu) << ligne; }
        if (kind == cRetLigne) { ASSERT_EQ(px(ligne, division), 0u) << ligne; }
    }
    EXPECT_EQ(px(100, top + 1), 0u);
    const int n = NombreIntervalle[0];
    int m = 20 * n;
    if (h / (20 * n) < 6) m = 10 * n;
    if (h / (10 * n) < 5) m = 5 * n;
    if (h / (5 * n) < 5) m = 2 * n;
    for (int k = 1; k < m; ++k) EXPECT_EQ(px(100, top + k * h / m), 0xFFFFFFu) << "dot " << k;
}

}  // namespace
