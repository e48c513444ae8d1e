// Acquisition page of the analysis: the check of a recording's analysis block against the
// present set-up, and the memory view of a file recording positioned on the words written.
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <vector>

#include "acquisition/etat_partage.h"
#include "display/memoire_fenetre.h"
#include "display/memoire_vue.h"
#include "display/zoom.h"
#include "epa_ecran_fixture.h"
#include "storage/enreg_direct.h"
#include "storage/fichiers.h"
#include "storage/lecture_rec.h"
#include "storage/services.h"
#include "ui/page_reset.h"

namespace {

class BlocEpa : public EcranEpa {
protected:
    void SetUp() override {
        EcranEpa::SetUp();
        Configurer(2, 0, 0);
        Remettre();
    }
    static void Remettre() {
        Config.Valid_Epa_1000 = 1;
        Config.C.SavNbParametres = 3;
        for (int k = 0; k < 3; ++k) Config.C.SavBtValeur[k].Mot = static_cast<uint32_t>(k) << 4;
        BlocEPACourant = {};
        BlocEPACourant.NbPhase = 2;
        BlocEPACourant.Et_Tri = 0;
        BlocEPACourant.NombreParametres = 3;
        for (int k = 0; k < 3; ++k) BlocEPACourant.Param[k].BitValeur_Mem = Config.C.SavBtValeur[k].Mot;
        ValidMem = 4321;
    }
    void TearDown() override {
        ValidMem = 0;
        EcranEpa::TearDown();
    }
};

TEST_F(BlocEpa, RecordingAgainstThePresentSetUp) {
    struct Cas {
        const char* nom;
        void (*changer)();
        char attendu;
    };
    const Cas cas[] = {
        {"same set-up", [] {}, 0},
        {"no valid memory", [] { ValidMem = 1234; }, 2},
        {"analysis off", [] { Config.Valid_Epa_1000 = 0; BlocEPACourant.NbPhase = 0; }, 0},
        {"other network kind", [] { BlocEPACourant.Et_Tri = 1; }, 1},
        {"other count", [] { BlocEPACourant.NombreParametres = 2; }, 1},
        {"other quantity", [] { BlocEPACourant.Param[1].BitValeur_Mem ^= 1u; }, 1},
        {"other harmonic number", [] { BlocEPACourant.Param[2].BitValeur_Mem ^= 1u << 19; }, 1},
        {"other harmonic input", [] { BlocEPACourant.Param[2].BitValeur_Mem ^= 1u << 25; }, 1},
        {"only the network, second input and unit flag differ",
         [] { BlocEPACourant.Param[0].BitValeur_Mem ^= (1u << 17) | (1u << 28) | (1u << 31); }, 0},
        {"a parameter beyond the count differs", [] { BlocEPACourant.Param[5].BitValeur_Mem = 0xFFFF; }, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Remettre();
        c.changer();
        EXPECT_EQ(TEST_BlocEPA(), c.attendu);
    }
}

TEST_F(BlocEpa, MemoryViewOfAFileRecordingShowsTheWordsWritten) {
    std::filesystem::create_directories(host("/var/ftp/HD"));
    const std::string chemin = host("/var/ftp/HD/essai.rec");
    std::vector<char> octets(100 + 2 * 4 * 30, 0);
    std::ofstream(chemin, std::ios::binary).write(octets.data(), static_cast<std::streamsize>(octets.size()));
    std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "/var/ftp/HD/essai.rec");
    int fd = 0;
    ASSERT_EQ(OPEN_FLOPPY(NomFichierCourantAvecDrive, O_RDWR, &fd), 0);
    FichierREC = fd;
    LongEntete = 100;
    Config.ModeFichier = 1;
    Nb_Voie_Enreg = 4;
    ContexteGraphique.TypeAffichageMemoire = cTAM_Total;
    // The memory buffer stands elsewhere: the file decides.
    Adr_Debut_Acquisition = 500;
    Ptr_Acquisition.store(9000);
    PositionTriggerFichier = 5;
    DemandeAffAuxilMem = 0;
    Appel_Annot_Mem = 1;
    AFFICH_GRAPH_EPA();
    EXPECT_EQ(ModeRecuperationFichierREC, 1);
    EXPECT_EQ(Ptr_Acquisition.load(), 120);
    EXPECT_EQ(Adr_Fin_Acquisition, 120);
    EXPECT_EQ(Longueur_Acquisition, 30);
    EXPECT_EQ(BlocCourant.PositionTrigger, 5 * 2 * 4);
    EXPECT_EQ(BlocFichierRecuperer.PositionTrigger, 5 * 2 * 4);
    CLOSE_FLOPPY(&FichierREC);
    Appel_Annot_Mem = 0;
    Config.ModeFichier = 0;
    ModeRecuperationFichierREC = 0;
}

// Zoom mode on the running acquisition: the chosen window of the block is kept and shown again
// (an origin past the end or a window past the longest one are brought back inside).
TEST_F(BlocEpa, ZoomModeShowsTheChosenWindowOfTheBlock) {
    Config.ModeFichier = 0;
    Nb_Voie_Enreg = 4;
    Adr_Debut_Acquisition = 0;
    Ptr_Acquisition.store(4000);
    DemandeAffAuxilMem = 0;
    Appel_Annot_Mem = 0;
    ContexteGraphique.TypeAffichageMemoire = cTAM_Partiel;
    Duree_Fenetre_Max = cMaxFenetre;
    struct Cas {
        double origine, duree, origineVue, dureeVue;
    } cas[] = {
        {2e8, 3e8, 2e8, 3e8},   // inside: kept as chosen
        {8e8, 5e8, 8e8, 2e8},   // past the end: shortened to the end
        {3e8, 0, 3e8, 7e8},     // no length: the rest of the block
    };
    for (const Cas& c : cas) {
        Origine_Fenetre = c.origine;
        Duree_Fenetre = c.duree;
        OnEstEnModeZoom = 0;
        AFFICH_GRAPH_EPA();
        EXPECT_EQ(DepartAcquisition, Adr_Debut_Acquisition);
        EXPECT_EQ(AffEnveloppe, 0);
        EXPECT_EQ(OnEstEnModeZoom, 1) << "the window is shown";
        EXPECT_DOUBLE_EQ(Origine_Fenetre, c.origineVue);
        EXPECT_DOUBLE_EQ(Duree_Fenetre, c.dureeVue);
    }
    ContexteGraphique.TypeAffichageMemoire = cTAM_Total;
}

}  // namespace
