// Cursor texts: durations in both modes, the delta time and its frequency, the cursor times
// relative, absolute (a second borrowed) and on the external clock, and the values read under a
// cursor before the live table has filled.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "acquisition/etat_partage.h"
#include "display/bornes_papier.h"
#include "display/curseur_temps.h"
#include "display/curseurs.h"
#include "display/temps_textes.h"
#include "graphe_fixture.h"

namespace {

class CurseurTextes : public GrapheTest {
 protected:
    void SetUp() override {
        GrapheTest::SetUp();
        CursRetX[0] = CursRetX[1] = 0;
        ContexteGraphique.TypeGraphe = cGrapheNormal;
        BlocCourant = {};
        Origine_Fenetre = 0;
        Duree_Fenetre = cMaxFenetre;
    }
    void TearDown() override {
        BlocCourant = {};
        ContexteGraphique.TypeGraphe = cGrapheNormal;
        GrapheTest::TearDown();
    }
    static std::string Temps(double t, char mode) {
        char s[cLongTexteTemps];
        CALCUL_TEMPS(s, t, mode);
        return s;
    }
};

TEST_F(CurseurTextes, DurationsTakeTheirUnitPrecisionAndLongForm) {
    struct Cas {
        double t;
        char mode;
        const char* attendu;
        int unite;
    };
    const Cas cas[] = {
        {0.0005, 0, "500.0\xB5s", 1},
        {0.005, 0, "5.000ms", 2},
        {0.05, 0, "50.00ms", 2},
        {2, 0, "2.000 s", 3},
        {0.0015, 1, "1.5ms", 2},
        {2, 1, "2 s", 3},
        {3723, 0, "1H02min03s", 5},
        {-90, 0, "-1min30s", 4},
        {90.5, 0, "1min30.5s", 4},
        {90061, 0, "1J01H01min", 6},
        {86400.0 * 1000 + 5, 0, "1000J", 6},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(Temps(c.t, c.mode), c.attendu);
        EXPECT_EQ(UniteTemps, c.unite);
    }
    ConfBase.Langue = 1;
    INIT_GLOBAL_UTF_8();
    EXPECT_EQ(Temps(90061, 0), "1D01H01min");
}

TEST_F(CurseurTextes, DeltaTimeCarriesItsFrequencyBelowTenSeconds) {
    struct Cas {
        int c0, c1;
        double bdtPixel;
        const char* delta;
        const char* frequence;
    };
    const Cas cas[] = {
        {0, 100, 200, "20.00ms", " ( 50.00 Hz)"},
        {0, 1000, 200, "200.0ms", " ( 5.000 Hz)"},
        {10, 10, 200, "0.000\xB5s", " (  ---- Hz)"},
        {0, 1, 500, "500.0\xB5s", " ( 2.000 kHz)"},
        {0, 1, 0.5, "0.500\xB5s", " ( 2.000 MHz)"},
        {100, 0, 200, "-20.00ms", " ( 50.00 Hz)"},
        {0, 1000, 10000, "10.00 s", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << c.c0 << ".." << c.c1);
        CursRetX[0] = static_cast<uint16_t>(c.c0);
        CursRetX[1] = static_cast<uint16_t>(c.c1);
        BDT_Pixel = c.bdtPixel;
        char d[cLongTexteTemps], f[cLongTexteTemps];
        CALCUL_CURS_DELTA_TEMPS(d, f);
        EXPECT_STREQ(d, c.delta);
        EXPECT_STREQ(f, c.frequence);
    }
}

// The difference column is value 1 - value 2 with its sign and whole part, in the unit of the
// numbers shown; a missing value leaves it empty.
TEST_F(CurseurTextes, ReadoutRowDifferenceKeepsSignWholePartAndUnit) {
    struct Cas {
        const char *t1, *t2;
        const char *c1, *c2, *delta;
    };
    const Cas cas[] = {
        {"=-3.3800V", "=-0.0370V", "| =-3.3800V", "| =-0.0370V", "| -3.343V"},
        {"=-0.0370V", "=-3.3800V", "| =-0.0370V", "| =-3.3800V", "| 3.343V"},
        {"=-3.9910V", "= 4.5100V", "| =-3.9910V", "| =04.5100V", "| -8.501V"},
        {"= 4.4620V", "=-4.5330V", "| =04.4620V", "| =-4.5330V", "| 8.995V"},
        {"= 12.50 V", "=-7.25 V", "| =012.50 V", "| =-7.250V", "| 19.750V"},
        {"=-150.0mV", "= 20.00mV", "| =-150.0mV", "| =020.00mV", "| -170.000mV"},
        {">10.000 A", "<-10.000 A", "| >10.000 A", "| <-10.000 A", "| 20.000A"},
        {"= 1.5000kPa", "= 1.5000kPa", "| =01.5000kPa", "| =01.5000kPa", "| 0.000kPa"},
        {"= 4.5100V", nullptr, "| =04.5100V", "|  xxxxx ", ""},
        {nullptr, nullptr, "|  xxxxx ", "|  xxxxx ", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << (c.t1 ? c.t1 : "-") << " / " << (c.t2 ? c.t2 : "-"));
        char c1[72], c2[72], delta[72];
        COLONNES_CURSEUR(c.t1, c.t2, " xxxxx ", c1, c2, delta, sizeof c1);
        EXPECT_STREQ(c1, c.c1);
        EXPECT_STREQ(c2, c.c2);
        EXPECT_STREQ(delta, c.delta);
    }
}

TEST_F(CurseurTextes, CursorTimesAreRelativeAbsoluteOrSampleCounts) {
    ContexteGraphique.TypeGraphe = cGrapheMem;
    Adr_Debut_Acquisition = 0;
    Adr_Fin_Acquisition = 10000;
    BlocCourant.SauveEchant = 200;
    BlocCourant.PositionTrigger = 2000;   // the trigger a fifth of the way
    const uint16_t colonnes = NbLigneReticScroll;
    NbLigneReticScroll = 1000;
    BDT_Pixel = 1000;   // 1 ms a column
    char t[cLongTexteTemps];

    // Relative: the trigger is column 200.
    Config.TypeDeTemps = 0;
    CursRetX[0] = 300;
    CursRetX[1] = 100;
    CALCUL_CURS_TRIGGER(t, 0);
    EXPECT_STREQ(t, "T1=100.0ms");
    CALCUL_CURS_TRIGGER(t, 1);
    EXPECT_STREQ(t, "T2=-100.0ms") << "a cursor before the trigger has a negative time";
    EXPECT_DOUBLE_EQ(PosTrigTemps, 200);

    // Absolute from the block's date, in local time; 0.3 s before the start borrows a second.
    const char* tz = std::getenv("TZ");
    const std::string ancienTz = tz != nullptr ? tz : "";
    setenv("TZ", "UTC0", 1);
    tzset();
    Config.TypeDeTemps = 1;
    Config.FormatDate = 1;
    const char millis = Valid_Millisec;
    Valid_Millisec = 1;
    BlocCourant.SauveDate = {0, 0, 10, 5, 2, 26, 500};   // 5 March 2026 10:00:00.500
    CursRetX[0] = 200;   // on the trigger: the block's own time plus 0
    CALCUL_CURS_TRIGGER(t, 0);
    EXPECT_STREQ(t, "T1=03/05/2026 10:00:00:500");
    char d[cLongTexteTemps];
    DATE_A_DELTA_T(-0.8, d);
    EXPECT_STREQ(d, "03/05/2026 09:59:59:700");
    Valid_Millisec = 0;
    DATE_A_DELTA_T(3600.25, d);
    EXPECT_STREQ(d, "03/05/2026 11:00:00");
    Valid_Millisec = millis;
    if (tz != nullptr)
        setenv("TZ", ancienTz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    // External clock: sample counts, no frequency.
    Config.TypeDeTemps = 0;
    BlocCourant.SauveEchant = 0;
    BDT_Pixel = 2;
    CursRetX[0] = 250;
    CursRetX[1] = 300;
    CALCUL_CURS_TRIGGER(t, 0);
    EXPECT_STREQ(t, "C1: 100");
    char f[cLongTexteTemps];
    CALCUL_CURS_DELTA_TEMPS(d, f);
    EXPECT_STREQ(d, "ab= 100");
    EXPECT_STREQ(f, "");
    NbLigneReticScroll = colonnes;
}

TEST_F(CurseurTextes, ValuesUnderACursorBeforeTheTableFilled) {
    VIDE_ONOFF(&Config.OnOffPap);
    Config.NumOnOff = 0;
    AJOUT_ONOFF(&Config.OnOffPap, 0);
    ContexteGraphique.PageGraphique = cPG_TR;
    EchelleIdentite(0);
    const uint16_t colonnes = NbLigneReticScroll;
    NbLigneReticScroll = 1000;
    // 500 rows written of 1000: column c shows row c - 500.
    PointeurCyclique.store(500);
    DepassementCyclique.store(0);
    MALLOC_BORNE();
    struct Cas {
        uint16_t colonne;
        uint16_t code;
        char prefixe;   // 0: no row yet
    };
    const Cas cas[] = {{700, 30000, '='}, {700, 65535, '>'}, {700, 0, '<'}, {300, 30000, 0}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(::testing::Message() << c.colonne << " " << c.code);
        MALLOC_BORNE();
        TabCyclique[200][0] = c.code;
        CursRetX[0] = c.colonne;
        tOn_Off_7381_1 set{};
        int n = -1;
        RECUP_VALEUR_MEM(&set, 1, &n, 100);
        EXPECT_EQ(n, 1);
        EXPECT_TRUE(TST_B_ONOFF(set, 0));
        if (c.prefixe == 0) {
            EXPECT_EQ(BorneZAV[0].PosBorne, cBorneLibre) << "no label for a row not yet written";
            continue;
        }
        EXPECT_EQ(BorneZAV[0].PosBorne, 96) << "the label 4 below its place";
        EXPECT_NE(std::strchr(BorneZAV[0].MessBorne, c.prefixe), nullptr) << BorneZAV[0].MessBorne;
    }
    FREE_BORNES();
    NbLigneReticScroll = colonnes;
}

}  // namespace
