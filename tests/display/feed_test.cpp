// The display-table feed, driven sample by sample: folding and carry, logic rows, row timing
// per time-base code, the wrap, the freeze, the acquisition-page catch-up, the 2^32 crossing,
// signed folds in power analysis, the paper and marking-mode pacing, and the time-base code
// repair of CALCUL_VITCYC.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "customer/services.h"
#include "graphe_fixture.h"
#include "power/epa_tables.h"
#include "settings/reglages_temps.h"

namespace {

class Feed : public GrapheTest {
 protected:
    void SetUp() override {
        GrapheTest::SetUp();
        pilote_.boucle = false;
        Vrai_Base_De_Temps_Scope = c100msec;
    }
    // Drives n samples and returns, for each row written, the sample number that wrote it.
    std::vector<uint64_t> Piloter(int64_t n) {
        std::vector<uint64_t> lignes;
        for (int64_t k = 0; k < n; ++k) {
            const uint64_t avant = NbLignesEcrites.load();
            PiloterGraphe(pilote_, 1);
            for (uint64_t r = avant; r < NbLignesEcrites.load(); ++r) lignes.push_back(EchantillonsPilotes() - 1);
        }
        return lignes;
    }
    uint16_t Mot(int row, int word) const { return TabCyclique[row][word]; }

    PiloteGraphe pilote_;
};

TEST_F(Feed, ARampStoresTheExtremeOppositeToItsMovementAndCarriesTheOther) {
    struct Cas {
        const char* nom;
        std::function<uint16_t(uint64_t)> code;
        int pas;
    };
    for (const Cas& c : {Cas{"rising", [](uint64_t n) { return static_cast<uint16_t>(1000 + n); }, 5},
                         Cas{"falling", [](uint64_t n) { return static_cast<uint16_t>(60000 - n); }, -5}}) {
        SCOPED_TRACE(c.nom);
        ResetTableAffichage();
        Vrai_Base_De_Temps_Scope = c100msec;
        pilote_.signal = [&](uint64_t n, uint16_t* codes) { codes[7] = c.code(n); };
        Piloter(100);
        ASSERT_EQ(NbLignesEcrites.load(), 20u);
        // Each row holds the extreme opposite to the movement: the previous row's other
        // extreme, so consecutive rows step by one row's excursion.
        for (int r = 2; r < 20; ++r) EXPECT_EQ(Mot(r, 7) - Mot(r - 1, 7), c.pas) << "row " << r;
        EXPECT_EQ(Mot(2, 7), c.code(5)) << "row 2 starts where row 1 ended";
    }
}

TEST_F(Feed, ALogicPulseInsideARowShowsInThatRowOnly) {
    // Rows every 5 samples at 100 ms/div; samples 6, 7, 8 lie in the row written at sample 10.
    pilote_.signal = [](uint64_t n, uint16_t* codes) { codes[96] = (n == 7) ? 0x0004 : 0; };
    const std::vector<uint64_t> ecrites = Piloter(30);
    ASSERT_EQ(ecrites.size(), 6u);
    ASSERT_EQ(ecrites[2], 10u);
    EXPECT_EQ(Mot(1, 96), 0);
    EXPECT_EQ(Mot(2, 96), 0x0004);
    EXPECT_EQ(Mot(3, 96), 0);
    EXPECT_EQ(Mot(4, 96), 0);
}

TEST_F(Feed, RowTimingFollowsTheTimeBase) {
    // 50 ms/div: 500 us rows alternate between 2 and 3 samples of 200 us.
    Vrai_Base_De_Temps_Scope = c50msec;
    std::vector<uint64_t> e = Piloter(40);
    ASSERT_GE(e.size(), 10u);
    for (size_t i = 2; i + 1 < e.size(); ++i) {
        const uint64_t a = e[i] - e[i - 1], b = e[i + 1] - e[i];
        EXPECT_EQ(a + b, 5u) << "rows " << i - 1 << ".." << i + 1;
        EXPECT_TRUE((a == 2 && b == 3) || (a == 3 && b == 2));
    }

    // 100 us/div: rows of 1 us, doubled while shorter than a sample.
    struct Cas {
        int periode;
        uint64_t lignes;
    };
    for (const Cas& c : {Cas{200, 9}, Cas{100, 8}}) {
        ResetTableAffichage();
        cPeriodeIT200 = static_cast<uint8_t>(c.periode);
        pilote_.periode = c.periode;
        Vrai_Base_De_Temps_Scope = c100usec;
        Piloter(1);
        EXPECT_EQ(NbLignesEcrites.load(), c.lignes) << "P = " << c.periode;
    }
}

TEST_F(Feed, TheThousandthRowWrapsThePointerAndTheFlagHoldsUntilAReset) {
    Piloter(999 * 5);
    EXPECT_EQ(PointeurCyclique.load(), 999);
    EXPECT_EQ(DepassementCyclique.load(), 0);
    Piloter(5);
    EXPECT_EQ(PointeurCyclique.load(), 0);
    EXPECT_EQ(DepassementCyclique.load(), 1);
    Piloter(500);
    EXPECT_EQ(DepassementCyclique.load(), 1);
    INIT_SCROLL();
    EXPECT_EQ(PointeurCyclique.load(), 0);
    EXPECT_EQ(DepassementCyclique.load(), 0);
    EXPECT_EQ(NbLignesEcrites.load(), 0u);
}

TEST_F(Feed, AFrozenLiveChartNeitherFoldsNorWrites) {
    pilote_.signal = [](uint64_t n, uint16_t* codes) { codes[3] = static_cast<uint16_t>(100 * n); };
    Piloter(20);
    const uint64_t lignes = NbLignesEcrites.load();
    const uint16_t mini = TabMinGraphe[3], maxi = TabMaxGraphe[3];
    ContexteGraphique.FreezeEcran = 1;
    Piloter(200);
    EXPECT_EQ(NbLignesEcrites.load(), lignes);
    EXPECT_EQ(TabMinGraphe[3], mini);
    EXPECT_EQ(TabMaxGraphe[3], maxi);
    // A memory chart stops the feed the same way.
    ContexteGraphique.FreezeEcran = 0;
    ContexteGraphique.TypeGraphe = cGrapheMem;
    Piloter(200);
    EXPECT_EQ(NbLignesEcrites.load(), lignes);
}

TEST_F(Feed, TheAcquisitionPageCatchesUpTenRowsPerSampleOnAnExactGrid) {
    ConfBase.AcquisTrans = cAcqTransAvantDecl;
    ContexteGraphique.PageGraphique = cPG_Acqu;
    ContexteGraphique.FreezeEcran = 1;   // the first row of the chart clears it
    BDT_Curseur = 1000.0;                // 5 samples per row
    Piloter(1);
    EXPECT_EQ(ContexteGraphique.FreezeEcran, 0);
    EXPECT_EQ(NumColVert, 1u);
    EXPECT_EQ(CompteurTempsGraphe.load(), 0u);   // the chart's time starts at its first row
    Piloter(99);
    EXPECT_EQ(NbLignesEcrites.load(), 20u);

    // A stall of 1000 samples: at most 10 rows per sample until the grid is reached again.
    CompteurTempsGraphe.fetch_add(1000);
    for (int k = 0; k < 20; ++k) {
        const uint64_t avant = NbLignesEcrites.load();
        Piloter(1);
        EXPECT_EQ(NbLignesEcrites.load() - avant, 10u) << "sample " << k;
    }
    Piloter(100);
    EXPECT_EQ(static_cast<double>(NumColVert) * 5.0 + static_cast<double>(Compteur_Temps_Depart),
              CompteurGraph);
    EXPECT_LE(CompteurGraph - static_cast<double>(CompteurTempsGraphe.load()), 5.0);

    // A due time more than 10 rows ahead is pulled back to now: the next sample writes.
    CompteurGraph = static_cast<double>(CompteurTempsGraphe.load()) + 51 * 5.0;
    const uint64_t avant = NbLignesEcrites.load();
    Piloter(1);
    EXPECT_EQ(NbLignesEcrites.load() - avant, 1u);
}

TEST_F(Feed, TheSampleCountCrosses2Pow32WithoutStoppingTheChart) {
    CompteurTempsGraphe.store((uint64_t{1} << 32) - 10);
    Piloter(100);
    EXPECT_EQ(NbLignesEcrites.load(), 20u);
    EXPECT_GT(CompteurTempsGraphe.load(), uint64_t{1} << 32);
}

TEST_F(Feed, PowerAnalysisFoldsSignedCodesExceptPlainInputs) {
    Config.Valid_Epa_1000 = 1;
    BitValeur[0].SetGrandeurEPA(1);   // a computed quantity: signed codes
    BitValeur[1].SetGrandeurEPA(7);   // a plain input: unsigned codes
    uint16_t seq[3] = {0x0010, 0xFFF0, 0x0020};
    for (uint16_t c : seq) {
        TabLecEntree[0] = TabLecEntree[1] = c;
        if (c == seq[0]) RAZ_MINMAX(TabLecEntree);
        MIN_MAX_CYC(TabLecEntree);
    }
    EXPECT_EQ(TabMinGraphe[0], 0xFFF0);   // -16
    EXPECT_EQ(TabMaxGraphe[0], 0x0020);
    EXPECT_EQ(TabMinGraphe[1], 0x0010);
    EXPECT_EQ(TabMaxGraphe[1], 0xFFF0);
    Config.Valid_Epa_1000 = 0;
}

TEST_F(Feed, ThePaperAndTheMarkingModePaceTheRows) {
    // Following the paper at 200 mm/s: one row per print-head request, 8 per 25 samples.
    BaseDeTempsExterne = 1;
    pilote_.suiviPapier = true;
    Piloter(101);   // the request of sample 100 is taken by sample 101
    EXPECT_EQ(NbLignesEcrites.load(), 32u);

    // Marking mode at paper code 18: 1250 us per row, 6.25 samples of 200 us.
    ResetTableAffichage();
    pilote_.suiviPapier = false;
    DiriVudi = 1;
    Config.ChoixConfigDIRI = 1;
    Config.ModeAcqui = 0;
    Config.VitessePrinc = c200mmSec_mot;
    CALCUL_VITCYC();
    EXPECT_FLOAT_EQ(BDT_Curseur, 1250.0);
    EXPECT_EQ(BaseDeTempsExterne, 2);
    EXPECT_EQ(ModeOscilloscope, 0);
    // Each due time is counted from the sample that wrote the row: one row every 7 samples.
    const std::vector<uint64_t> e = Piloter(100);
    ASSERT_EQ(e.size(), 15u);
    for (size_t i = 1; i < e.size(); ++i) EXPECT_EQ(e[i] - e[i - 1], 7u);
    DiriVudi = 0;
}

TEST_F(Feed, CalculVitcycRepairsTheCodeAndSetsTheRowTime) {
    struct Cas {
        const char* nom;
        int code;
        int acquisition, puissance, emulation;
        int attendu;
    };
    const Cas cas[] = {
        {"45 is one hour", 45, 0, 0, 0, c1Heure},
        {"72 is the lowest", 72, 0, 0, 0, c100usec},
        {"200 is the lowest", 200, 0, 0, 0, c100usec},
        {"10 idle", 10, 0, 0, 0, c100usec},
        {"10 acquiring", 10, 1, 0, 0, c100msec},
        {"10 power analysis", 10, 0, 1, 0, c2msec},
        {"10 emulation", 10, 0, 0, 1, c20msec},
        {"10 emulation beats acquisition", 10, 1, 0, 1, c20msec},
        {"30 stays", 30, 1, 0, 0, 30},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ConfBase.AcquisTrans = c.acquisition ? cAcqTransAvantDecl : cAcquisTransArret;
        Config.Valid_Epa_1000 = static_cast<char>(c.puissance);
        Emulation = static_cast<char>(c.emulation);
        Config.BaseDeTempsScope = static_cast<tTemps>(c.code);
        Vrai_Base_De_Temps_Scope = c.code;
        CALCUL_VITCYC();
        EXPECT_EQ(Vrai_Base_De_Temps_Scope, c.attendu);
    }
    ConfBase.AcquisTrans = cAcquisTransArret;
    Config.Valid_Epa_1000 = 0;
    Emulation = 0;

    Vrai_Base_De_Temps_Scope = c100msec;
    CALCUL_VITCYC();
    EXPECT_DOUBLE_EQ(BDT_Curseur, 1000.0);
    EXPECT_EQ(ModeOscilloscope, 0);
    Vrai_Base_De_Temps_Scope = c50msec;
    CALCUL_VITCYC();
    EXPECT_EQ(ModeOscilloscope, 1);
    BaseDeTempsExterne = 1;
    Vrai_Base_De_Temps_Scope = c100msec;
    CALCUL_VITCYC();
    EXPECT_DOUBLE_EQ(BDT_Curseur, 1.0);
    EXPECT_EQ(ModeOscilloscope, 0);
}

TEST_F(Feed, APausedFeedFoldsNothingAndAResetIsNeverLost) {
    pilote_.signal = [](uint64_t n, uint16_t* codes) { codes[0] = static_cast<uint16_t>(n); };
    Piloter(50);
    {
        tPauseFeed pause;
        const uint64_t lignes = NbLignesEcrites.load();
        Piloter(50);   // the feed returns at once while paused
        EXPECT_EQ(NbLignesEcrites.load(), lignes);
    }
    Piloter(5);
    EXPECT_GT(NbLignesEcrites.load(), 10u);
}

}  // namespace
