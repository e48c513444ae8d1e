// Window over a record: the record limits of a bank written once, wrapped, or starting at its
// trigger, the window start and the samples that exist in it, the full page of a bank written
// once, and a recording read back.
#include <gtest/gtest.h>

#include "acquisition/etat_partage.h"
#include "display/memoire_fenetre.h"
#include "storage_fixture.h"

namespace {

class FenetreTest : public StockageTest {
 protected:
    void SetUp() override {
        StockageTest::SetUp();
        std::memset(&BlocCourant, 0, sizeof BlocCourant);
        ModeRecuperationFichierREC = 0;
        Adr_Debut_Acquisition = 100000;
        Adr_Fin_Acquisition = 100000 + 4 * 10000;   // 10,000 rows of 4 words
        Nb_Voie_Enreg = 4;
        Longueur_Acquisition = 10000;
    }
    void TearDown() override {
        ModeRecuperationFichierREC = 0;
        Adr_Debut_Acquisition = Adr_Fin_Acquisition = 0;
        StockageTest::TearDown();
    }
};

TEST_F(FenetreTest, RecordLimitsOfABank) {
    const struct {
        const char* nom;
        char tour;
        int64_t depart, trigger;
        int64_t debut, fin;
    } cas[] = {
        {"written once", 0, 100000 + 4 * 6000, 0, 100000, 100000 + 4 * 6000},
        {"wrapped", 1, 100000 + 4 * 7000, 0, 100000 + 4 * 7000, 100000 + 4 * 7000 - 4},
        {"wrapped at the bank's start", 1, 100000, 0, 100000, 100000 + 4 * 10000 - 4},
        {"from the trigger, whole rows", 2, 100000 + 4 * 6000, 4 * 300 + 3, 100000 + 4 * 300, 100000 + 4 * 6000},
        {"written to the end once", 0, 100000 + 4 * 10000, 0, 100000, 100000},
    };
    for (const auto& c : cas) {
        BlocCourant.Tour_Complet = c.tour;
        BlocCourant.SauveDepart = c.depart;
        BlocCourant.PositionTrigger = c.trigger;
        LIMITES_ENREGISTREMENT();
        EXPECT_EQ(DepartAcquisition, c.debut) << c.nom;
        EXPECT_EQ(FinAcquisition, c.fin) << c.nom;
    }
}

TEST_F(FenetreTest, WindowStartAndTheSamplesThatExist) {
    BlocCourant.Tour_Complet = 0;
    BlocCourant.SauveDepart = 100000 + 4 * 6000;   // 6,000 rows written
    Origine_Fenetre = 0.5 * cMaxFenetre;
    Duree_Fenetre = 0.25 * cMaxFenetre;
    DEBUT_DANS_MEMOIRE();
    EXPECT_EQ(DepartTracer, 100000 + 4 * 5000);
    EXPECT_EQ(LongueurAcq, 2500);
    EXPECT_EQ(LongueurTracer, 4 * 2500);
    EXPECT_EQ(NombreEchAcq, 1000) << "only the rows written";
    // A wrapped bank has all of them.
    BlocCourant.Tour_Complet = 1;
    DEBUT_DANS_MEMOIRE();
    EXPECT_EQ(NombreEchAcq, 2500);
    EXPECT_EQ(DepartTracer, 100000 + 4 * 6000 + 4 * 5000) << "from SauveDepart, past the bank end";

    // The full page of the bank written once covers what was written.
    BlocCourant.Tour_Complet = 0;
    CALCUL_PLEINE_PAGE();
    EXPECT_EQ(Origine_Fenetre, 0.0);
    EXPECT_NEAR(Duree_Fenetre, 0.6 * cMaxFenetre, 1.0);
    DEBUT_DANS_MEMOIRE();
    EXPECT_EQ(NombreEchAcq, 6000);
}

TEST_F(FenetreTest, RecordingReadBackStartsAtZero) {
    ModeRecuperationFichierREC = 1;
    PtrFicRECUP = 3000;
    Longueur_Acquisition = 750;
    CALCUL_PLEINE_PAGE();
    EXPECT_EQ(DepartAcquisition, 0);
    EXPECT_EQ(FinAcquisition, 3000);
    EXPECT_EQ(DepartTracer, 0);
    EXPECT_EQ(NombreEchAcq, 750);
}

}  // namespace
