// Slow-acquisition file: ring size, opening (name and header, read back by the independent
// reader), the period of the rows (plain, alternating, one per tick, external clock), the
// time-card lock, the close that drains the ring and a stalled writer that loses rows, never
// writes wrong ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/etat_partage.h"
#include "acquisition/mapping.h"
#include "core/onoff.h"
#include "platform/bus.h"
#include "platform/fpga_regs.h"
#include "platform/fpga_sim.h"
#include "remote/services.h"
#include "storage/acquis_fichier.h"
#include "storage/entete_rec.h"
#include "storage/fichier_lent.h"
#include "storage_fixture.h"

namespace {

class FichierLentTest : public StockageTest {
 protected:
    void SetUp() override {
        StockageTest::SetUp();
        std::filesystem::create_directories(host("/var/ftp/HD"));
        Config.ModeAcqui = 1;
        Config.ValidEchanFicPlus = 1;
        Config.EchanFicPlus = c1msec;   // 5 base ticks
        std::snprintf(Config.NomFicZuDazi, sizeof Config.NomFicZuDazi, "SLOW");
        ConfBase.TypeDisque = 0;
        AJOUT_ONOFF(&Config.OnOffFicPlus, 7);
        AJOUT_ONOFF(&Config.OnOffFicPlus, 13);
        Config.OnOffFicPlus.VarVoieSup = 1;
        FichierLentOuvert = 0;
        TabLecEntree[7] = 1234;
        TabLecEntree[13] = 56596;
        TabLecEntree[96] = 3;
    }
    void TearDown() override {
        FERMER_FICHIER_LENT();
        Simul_Voie = 0;
        CarteTempsPresente = 0;
        ConfEnSup.Heurentp = 0;
        HeureOK = 0;
        ResetEmulationBus();
        StockageTest::TearDown();
    }
    // Ticks at which a row was stored among the next n.
    std::vector<int> Ticks(int n) {
        std::vector<int> t;
        for (int i = 0; i < n; ++i) {
            const int32_t avant = PositionFichierLent;
            SAUVER_FICHIER_LENT();
            if (PositionFichierLent != avant) t.push_back(i);
        }
        return t;
    }
    std::string Lire(const std::string& opts) {
        std::string out;
        EXPECT_EQ(Python("rec_reader.py", Quote(host(NomFichierLentAvecDrive)) + " " + opts, &out), 0) << out;
        return out;
    }
};

TEST_F(FichierLentTest, RingLength) {
    EXPECT_EQ(LONGUEUR_ANNEAU_LENT(1), 75600);
    EXPECT_EQ(LONGUEUR_ANNEAU_LENT(2), 100000);
    EXPECT_EQ(LONGUEUR_ANNEAU_LENT(3), 150000);
    EXPECT_EQ(LONGUEUR_ANNEAU_LENT(0), 0);
}

TEST_F(FichierLentTest, RowsAtThePeriodAreAllInTheFileAfterTheClose) {
    OUVRIR_FICHIER_LENT();
    ASSERT_EQ(FichierLentOuvert, 1);
    EXPECT_EQ(NombreVoieLente, 3);
    EXPECT_EQ(LongueurTabFichierLent, 150000);
    EXPECT_NE(std::string(NomFichierLentSimple).find("SLOW"), std::string::npos);
    const std::vector<int> t = Ticks(50);
    ASSERT_EQ(t.size(), 10u);
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[1], 5);
    WRITE_FICHIER_LENT();
    TabLecEntree[13] = 1111;   // the last row, still in the ring at the close
    Ticks(5);
    FERMER_FICHIER_LENT();
    EXPECT_EQ(FichierLentOuvert, 0);
    const std::string out = Lire("--rows 20");
    EXPECT_TRUE(Ligne(out, "rows=11")) << out;
    EXPECT_TRUE(Ligne(out, "row_width=3")) << out;
    EXPECT_TRUE(Ligne(out, "SauveEchant=1000.0")) << out;
    EXPECT_TRUE(Ligne(out, "row[0]=1234 56596 3")) << out;
    EXPECT_TRUE(Ligne(out, "row[10]=1234 1111 3")) << out;
}

TEST_F(FichierLentTest, NotOpenedWithoutTheOptionOrChannelsOrDuringAnAcquisition) {
    Config.ValidEchanFicPlus = 0;
    OUVRIR_FICHIER_LENT();
    EXPECT_EQ(FichierLentOuvert, 0);
    Config.ValidEchanFicPlus = 1;
    ConfBase.AcquisTrans = cAcqTransAvantDecl;
    OUVRIR_FICHIER_LENT();
    EXPECT_EQ(FichierLentOuvert, 0);
    ConfBase.AcquisTrans = cAcquisTransArret;
    std::memset(&Config.OnOffFicPlus, 0, sizeof Config.OnOffFicPlus);
    OUVRIR_FICHIER_LENT();
    EXPECT_EQ(FichierLentOuvert, 0);
    EXPECT_TRUE(std::filesystem::is_empty(host("/var/ftp/HD")));
}

TEST_F(FichierLentTest, PeriodsAlternatingOnePerTickAndExternalClock) {
    Config.EchanFicPlus = c500usec;
    OUVRIR_FICHIER_LENT();
    ASSERT_EQ(FichierLentOuvert, 1);
    std::vector<int> t = Ticks(21);
    std::vector<int> pas;
    for (size_t i = 1; i < t.size(); ++i) pas.push_back(t[i] - t[i - 1]);
    EXPECT_EQ(pas, (std::vector<int>{3, 2, 3, 2, 3, 2, 3, 2}));

    Config.EchanFicPlus = c200usec;
    Ticks(3);   // the countdown of the previous period runs out
    EXPECT_EQ(Ticks(10).size(), 10u);

    // Direct mode on the external clock: a row per rising edge of bit 15 of the logic word.
    Config.ModeAcqui = 0;
    Config.HorlogeRECExt = 1;
    int lignes = 0;
    for (uint16_t mot : {0x0000, 0x8000, 0x8000, 0x0001, 0x8001, 0x0000, 0x0000, 0x8000}) {
        TabLecEntree[96] = mot;
        const int32_t avant = PositionFichierLent;
        SAUVER_FICHIER_LENT();
        if (PositionFichierLent != avant) ++lignes;
    }
    EXPECT_EQ(lignes, 3);
}

TEST_F(FichierLentTest, StalledWriterLosesRowsAndNeverWritesWrongOnes) {
    std::memset(&Config.OnOffFicPlus, 0, sizeof Config.OnOffFicPlus);
    AJOUT_ONOFF(&Config.OnOffFicPlus, 7);
    Config.EchanFicPlus = c200usec;
    OUVRIR_FICHIER_LENT();
    ASSERT_EQ(LongueurTabFichierLent, 75600);
    for (int i = 0; i < 80000; ++i) {
        TabLecEntree[7] = static_cast<uint16_t>(i);
        SAUVER_FICHIER_LENT();
    }
    EXPECT_EQ(LignesPerduesFichierLent.load(), 80000 - 75599);
    WRITE_FICHIER_LENT();
    // The writer freed room: storing goes on after the last row kept.
    for (int i = 0; i < 10; ++i) {
        TabLecEntree[7] = static_cast<uint16_t>(75599 + i);
        SAUVER_FICHIER_LENT();
    }
    FERMER_FICHIER_LENT();
    const std::string out = Lire("--rowcode 0 0");
    EXPECT_TRUE(Ligne(out, "rows=75609")) << out.substr(0, 2000);
    EXPECT_EQ(out.find("FAILED"), std::string::npos) << out.substr(0, 2000);
}

class FichierLentCarteTest : public FichierLentTest {
 protected:
    void SetUp() override {
        FichierLentTest::SetUp();
        ResetEmulationBus();
        Simul_Voie = 1;
        ConfEnSup.Heurentp = 2;
        HeureOK = 2;
        CarteTempsPresente = 1;
        Carte(0);
    }
    static void Carte(uint16_t ms) { BusWrite32(RegisterOffset(0, REG_R_Cpt_IRIG), ms); }
    // Card edges: a reference, the first second, then the last edge at tick `dernier`; the
    // countdown to the next row after that tick, and the words stored in it.
    int Deriver(int dernier, int* mots = nullptr) {
        OUVRIR_FICHIER_LENT();
        EXPECT_EQ(FichierLentOuvert, 1) << int(StatusFloppy) << " " << NomFichierLentAvecDrive;
        const std::vector<std::pair<int, uint16_t>> fronts = {{10, 100}, {1000, 1100}, {dernier, 2100}};
        size_t f = 0;
        for (int s = 0; s <= dernier; ++s) {
            if (f < fronts.size() && fronts[f].first == s) Carte(fronts[f++].second);
            const int32_t avant = PositionFichierLent;
            SAUVER_FICHIER_LENT();
            if (mots != nullptr) *mots = PositionFichierLent - avant;
        }
        return CompteurFichierLent;
    }
};

TEST_F(FichierLentCarteTest, DriftDelaysOrAdvancesTheNextRow) {
    Config.EchanFicPlus = c1sec;
    // Rows at ticks 0 and 5000. The second card second 5,300 ticks after the first: 300 late,
    // the next row comes at 10,300.
    EXPECT_EQ(Deriver(1000 + 5300), 10300 - 6300);
    EXPECT_EQ(NombrePointsCorrigesFicLent, 300);
    FERMER_FICHIER_LENT();
    const std::string premier = NomFichierLentAvecDrive;
    // 4,000 ticks after it (on the tick of a row): the next row comes 1,000 ticks early.
    EXPECT_EQ(Deriver(1000 + 4000), 4000);
    // The second file took the next name; the first one is still there.
    EXPECT_NE(premier, NomFichierLentAvecDrive);
    EXPECT_TRUE(HostFileExists(host(premier.c_str())));
    EXPECT_EQ(DemandeCorrectionFicLent, 0);
}

TEST_F(FichierLentCarteTest, OnePerTickStoresTheRequestedRowsAtOnce) {
    Config.EchanFicPlus = c200usec;
    int mots = 0;
    Deriver(1000 + 4000, &mots);
    EXPECT_EQ(mots / NombreVoieLente, 1001);
    EXPECT_EQ(DemandeCorrectionFicLent, 0);
}

TEST_F(FichierLentCarteTest, WithoutACardTheRowsFollowTheCountdownOnly) {
    CarteTempsPresente = 0;
    Config.EchanFicPlus = c1sec;
    EXPECT_EQ(Deriver(1000 + 5300), 10000 - 6300);
    EXPECT_EQ(NombrePointsCorrigesFicLent, 0);
}

}  // namespace
