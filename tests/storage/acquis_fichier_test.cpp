// Acquisition straight to a file, acquisition side: the chunk of an FPGA step by row width,
// the end of the file pre-trigger, the step divider, and the time-card correction of the software engine (a refused 12 s step
// and the re-synchronisation after it, a drift of 10 samples, nothing at the 100 us base).
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "acquisition/echant_min.h"
#include "acquisition/mapping.h"
#include "platform/bus.h"
#include "platform/fpga_sim.h"
#include "platform/fpga_regs.h"
#include "remote/services.h"
#include "storage/acquis_fichier.h"
#include "storage/anneau_fichier.h"
#include "storage/enreg_direct.h"
#include "storage/liens_acquisition.h"
#include "storage_fixture.h"

namespace {

TEST(ChunkTest, ChunkOfAnFpgaStepByRowWidth) {
    const struct {
        int64_t d;
        int n;
        int64_t morceau;
    } cas[] = {
        {5000000, 4, 65536},    {5000000, 6, 65520},    {5000000, 7, 51184},   {5000000, 8, 51200},
        {5000000, 9, 511992},   {5000000, 10, 512000},  {5000000, 11, 2047980}, {20000000, 4, 2048000},
        {20000000, 11, 2047980}, {1000, 4, 992},        {15, 4, 0},             {0, 4, 0},
    };
    for (const auto& c : cas) EXPECT_EQ(TAILLE_MORCEAU_XIL(c.d, c.n), c.morceau) << c.d << " " << c.n;
}

class PreTriggerFichierTest : public StockageTest {
 protected:
    void TearDown() override {
        PointFlopEcr.store(0);
        UnTourMemFichier.store(0);
        StockageTest::TearDown();
    }
};

// End of the file pre-trigger: with a start trigger of type 1, more than PreTriggerFile x 100 rows
// of the recorded width in the ring, or a ring that wrapped; with any other start, anything
// written.
TEST_F(PreTriggerFichierTest, EndOfTheFilePreTrigger) {
    const struct {
        char type;
        uint32_t pre;
        int largeur;
        int32_t ecrits;
        char tour;
        bool fin;
    } cas[] = {
        {1, 3, 4, 1200, 0, false}, {1, 3, 4, 1201, 0, true}, {1, 3, 7, 2100, 0, false}, {1, 3, 7, 2107, 0, true},
        {1, 3, 4, 8, 1, true},     {1, 0, 4, 0, 0, false},   {1, 0, 4, 4, 0, true},     {0, 3, 4, 0, 0, false},
        {0, 3, 4, 4, 0, true},     {3, 3, 4, 4, 0, true},    {2, 3, 4, 0, 1, true},
    };
    for (const auto& c : cas) {
        Config.TrigDepart.Type = c.type;
        Config.PreTriggerFile = c.pre;
        Nb_Voie_Enreg = c.largeur;
        PointFlopEcr.store(c.ecrits);
        UnTourMemFichier.store(c.tour);
        EXPECT_EQ(TESTER_FIN_PRE_TRIGGER(), c.fin)
            << "type " << int(c.type) << " pre " << c.pre << " N " << c.largeur << " words " << c.ecrits;
    }
}

class XilDiviseurTest : public StockageTest {
 protected:
    void TearDown() override {
        LongueurXilinxFichier = 0;
        ResetEmulationBus();
        StockageTest::TearDown();
    }
};

// With divide 1 the FPGA position is read only at every fifth call.
TEST_F(XilDiviseurTest, StepRunsOnlyEveryFifthCall) {
    ResetEmulationBus();
    LongueurXilinxFichier = 1 << 20;
    CptSauveDMA = 0;
    std::vector<int> lectures;
    for (int k = 0; k < 12; ++k) {
        // A new position each call: a read shows as a new difference.
        BusWrite32(RegisterOffset(0, REG_R_Lec_CompteurCourant), static_cast<uint32_t>(4096 * (k + 1)));
        MaxDifferenceAcq = 0;
        *POSITION_XIL() = 0;
        SAUVE_XIL_FIC(1);
        if (MaxDifferenceAcq != 0) lectures.push_back(k);
    }
    EXPECT_EQ(lectures, (std::vector<int>{0, 5, 10}));
    // Undivided, every call.
    int n = 0;
    for (int k = 0; k < 3; ++k) {
        MaxDifferenceAcq = 0;
        *POSITION_XIL() = 0;
        SAUVE_XIL_FIC(0);
        n += MaxDifferenceAcq != 0 ? 1 : 0;
    }
    EXPECT_EQ(n, 3);
}

class CarteTempsTest : public StockageTest {
 protected:
    void SetUp() override {
        StockageTest::SetUp();
        ResetEmulationBus();
        Simul_Voie = 1;
        ConfEnSup.Heurentp = 2;
        HeureOK = 2;
        CarteTempsPresente = 1;
        cPeriodeIT200 = 200;
        PremierEchantLogiciel = c200usec;
        VraiEchantRec = c1msec;   // a stored point every 5 samples
        ValiditeAcquDirectDisque = 1;
        EnregFichierRapide = 0;
        RAZ_CARTE_TEMPS();
        CompteurTemps = 0;
        NombreFrontsRefuses = 0;
        BusWrite32(RegisterOffset(0, REG_R_Cpt_IRIG), 0);
    }
    void TearDown() override {
        ValiditeAcquDirectDisque = 0;
        Simul_Voie = 0;
        CarteTempsPresente = 0;
        ConfEnSup.Heurentp = 0;
        HeureOK = 0;
        ResetEmulationBus();
        StockageTest::TearDown();
    }
    // Samples 0 .. total - 1, the card's register set at the given samples; the samples at which
    // a point was stored after the last edge.
    static std::vector<int> Simuler(const std::vector<std::pair<int, uint16_t>>& fronts, int total) {
        RAZ_CARTE_TEMPS();
        CompteurTemps = 0;
        NombreFrontsRefuses = 0;
        BusWrite32(RegisterOffset(0, REG_R_Cpt_IRIG), 0);
        *COMPTEUR_MEM() = 2;
        *COMPTEUR_MEM_MAX() = 5;
        std::vector<int> points;
        size_t f = 0;
        for (int s = 0; s < total; ++s) {
            if (f < fronts.size() && fronts[f].first == s) {
                BusWrite32(RegisterOffset(0, REG_R_Cpt_IRIG), fronts[f].second);
                ++f;
            }
            const int32_t avant = *COMPTEUR_MEM();
            ACQUIS_FIC();
            if (avant <= 1 && *COMPTEUR_MEM() >= 5 && f == fronts.size()) points.push_back(s);
        }
        return points;
    }
};

TEST_F(CarteTempsTest, DriftOfTenSamplesDelaysTheNextStoredPoint) {
    // A synchronising change, then edges one second apart: 5,000 samples, then 5,010.
    const std::vector<int> juste = Simuler({{10, 100}, {1000, 1100}, {6000, 2100}, {11000, 3100}}, 11030);
    const std::vector<int> lent = Simuler({{10, 100}, {1000, 1100}, {6000, 2100}, {11010, 3100}}, 11040);
    ASSERT_FALSE(juste.empty());
    ASSERT_FALSE(lent.empty());
    EXPECT_EQ(NombrePointsCorriges, 10);
    // Relative to its edge, the first point after it comes 10 samples later.
    EXPECT_EQ(juste.front(), 11001);
    EXPECT_EQ(lent.front(), 11021);
    EXPECT_EQ(NombreFrontsRefuses, 0);
}

TEST_F(CarteTempsTest, TwelveSecondStepIsRefusedAndTheNextSecondResynchronises) {
    const std::vector<std::pair<int, uint16_t>> fronts = {
        {10, 100},       // reference
        {1000, 1100},    // first accepted edge
        {6000, 13100},   // 12 s: refused
        {11000, 14100},  // taken as the reference again
        {16000, 15100},  // first accepted edge again
        {21010, 16100},  // one second later, 10 samples more: corrected
    };
    Simuler(fronts, 21040);
    EXPECT_EQ(NombreFrontsRefuses, 1);
    EXPECT_EQ(NombrePointsCorriges, 10) << "counted from the edge after the re-synchronisation";
    EXPECT_EQ(PremierFrontIrig, 1);
}

TEST_F(CarteTempsTest, NothingIsCorrectedAtTheHundredMicrosecondBase) {
    cPeriodeIT200 = 100;
    const std::vector<int> points = Simuler({{10, 100}, {1000, 1100}, {6000, 2100}, {11010, 3100}}, 11040);
    EXPECT_EQ(NombrePointsCorriges, 0);
    EXPECT_EQ(PremiereSync, 0) << "the tracking is off";
    // Points every 5 samples from the first at sample 1, whatever the edges.
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front(), 11011);
}

// The simulated device's card counter follows its virtual clock: whole seconds of 5,000
// samples need no correction; 10 samples more in a second of the card (a sample clock running
// fast) delay a stored point by 10 samples; a 12 s jump is refused and the tracking starts again.
TEST_F(CarteTempsTest, CounterOfTheSimulatedDeviceFollowsItsClock) {
    SimFpga dev;
    dev.SetDesignVersion(210);   // registers at the start of the mapping
    SetRegisterBus(&dev);
    dev.SetIrigMilliseconds(500);
    *COMPTEUR_MEM() = 2;
    *COMPTEUR_MEM_MAX() = 5;
    auto echantillons = [&dev](int n) {
        for (int i = 0; i < n; ++i) {
            dev.Advance(200);
            ACQUIS_FIC();
        }
    };
    echantillons(5 * 4000 + 3);
    EXPECT_EQ(NombreFrontsRefuses, 0);
    EXPECT_EQ(NombrePointsCorriges, 0);
    EXPECT_EQ(PremierFrontIrig, 1);
    for (int i = 0; i < 10; ++i) ACQUIS_FIC();   // samples the card's clock does not see
    echantillons(5 * 2000);
    EXPECT_EQ(NombrePointsCorriges, 10);
    dev.SetIrigMilliseconds(static_cast<uint16_t>(LEC_COMPTEUR_IRIG_UNE_FOIS() + 12000));
    echantillons(10);
    EXPECT_EQ(NombreFrontsRefuses, 1);
    EXPECT_EQ(PremierFrontIrig, 0) << "waiting for its first second again";
    echantillons(5 * 1500);
    EXPECT_EQ(PremierFrontIrig, 1);
    SetRegisterBus(nullptr);
}

}  // namespace
