// Power-analysis services: the input-numbering rules, the board check, the file read-back rate
// rule, and a link check over every declared service.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>

#include "core/varconf.h"
#include "power/services.h"

namespace {

class PowerServices : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&Config, 0, sizeof Config);
        NombreDeReseau = 0;
        SimulPince = 0;
    }
    void TearDown() override { SetUp(); }
};

struct WiringCase {
    const char* name;
    char valid;          // Config.Valid_Epa_1000
    char nbPhase;        // Config.C.NbPhase
    char simulPince;
    char reseaux;        // NombreDeReseau
    int count;           // NOMBRE_VOIE_EPA()
    std::set<int> taken; // inputs for which VALID_VOIE_EPA is 0
};

TEST_F(PowerServices, InputsTakenByTheWiring) {
    const WiringCase cases[] = {
        {"analysis off", 0, 2, 0, 1, 0, {}},
        {"only 1 means on", 2, 2, 0, 0, 0, {}},
        {"single phase", 1, 0, 0, 0, 2, {0, 1}},
        {"single phase, two networks", 1, 0, 0, 1, 4, {0, 1, 6, 7}},
        {"two phases", 1, 1, 0, 0, 4, {0, 1, 2, 3}},
        {"three-phase star", 1, 2, 0, 0, 6, {0, 1, 2, 3, 4, 5}},
        {"three-phase star, two networks", 1, 2, 0, 1, 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"two-wattmeter delta", 1, 2, 1, 0, 4, {0, 1, 2, 3}},
        // The free pair of each group stays usable: inputs 4, 5 are between the two networks.
        {"two-wattmeter delta, two networks", 1, 2, 1, 1, 8, {0, 1, 2, 3, 6, 7, 8, 9}},
        // A damaged image never claims more than the six inputs of a group, nor fewer than none.
        {"phase count out of range", 1, 100, 0, 0, 6, {0, 1, 2, 3, 4, 5}},
        {"negative phase count", 1, -5, 0, 1, 0, {}},
    };
    for (const WiringCase& c : cases) {
        SCOPED_TRACE(c.name);
        Config.Valid_Epa_1000 = c.valid;
        Config.C.NbPhase = c.nbPhase;
        SimulPince = c.simulPince;
        NombreDeReseau = c.reseaux;
        EXPECT_EQ(NOMBRE_VOIE_EPA(), c.count);
        for (int ch = 0; ch < 96; ++ch) {
            EXPECT_EQ(VALID_VOIE_EPA(static_cast<char>(ch)), c.taken.count(ch) ? 0 : 1) << "input " << ch;
        }
    }
}

TEST_F(PowerServices, NetworkAndKindOfAnInput) {
    struct { int ch; int reseau; int tension; } cases[] = {
        {0, 0, 1}, {1, 0, 0}, {4, 0, 1}, {5, 0, 0}, {6, 1, 1}, {11, 1, 0}, {12, 2, 1}, {23, 3, 0}, {95, 15, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RESEAU(static_cast<char>(c.ch)), c.reseau) << "input " << c.ch;
        EXPECT_EQ(ENTREE_EPA_TENSION(static_cast<char>(c.ch)), c.tension) << "input " << c.ch;
    }
}

TEST_F(PowerServices, AnalysisNeedsASuitableFirstBoard) {
    struct { char carte; bool accepte; } cases[] = {{0, false}, {1, true}, {2, false}, {3, false}, {4, true}, {5, false}};
    for (const auto& c : cases) {
        Config.TypeDeCarte[0] = c.carte;
        Config.TypeDeCarte[1] = 4;  // only slot 0 counts
        Config.Valid_Epa_1000 = 1;
        EXPECT_EQ(TST_VALIDITE_EPA(), c.accepte) << "board kind " << int(c.carte);
        EXPECT_EQ(Config.Valid_Epa_1000, c.accepte ? 1 : 0) << "board kind " << int(c.carte);
    }
}

TEST_F(PowerServices, FileReadBackRate) {
    struct Case {
        const char* name;
        char modeFichier;
        char appelDrive;
        double periode;
        int voies;
        char attendu;
    } cases[] = {
        {"memory acquisition is never refused", 0, 1, 1.0, 96, 0},
        {"6000 kS/s is still allowed", 1, 0, 1.0, 6, 0},
        {"above 6000 kS/s", 1, 0, 1.0, 7, 2},
        {"sub-microsecond period counts as 1000 kS/s", 1, 0, 0.5, 7, 2},
        {"period truncated to whole microseconds", 1, 0, 1.9, 7, 2},
        {"slow enough", 1, 0, 200.0, 96, 0},
        {"real-time drive: 1000 kS/s allowed", 1, 1, 10.0, 10, 0},
        {"real-time drive: above 1000 kS/s", 1, 1, 10.0, 11, 2},
        {"without the drive the same rate passes", 1, 0, 10.0, 11, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config.ModeFichier = c.modeFichier;
        Config.AppelDriveRECTempsReel = c.appelDrive;
        EXPECT_EQ(TESTER_DMA_PAS_RAPIDE(c.periode, c.voies), c.attendu);
    }
}

template <typename T>
uintptr_t Adresse(T* p) {
    return reinterpret_cast<uintptr_t>(p);
}

TEST(PowerServicesLink, EveryServiceIsDefined) {
    const uintptr_t services[] = {
        Adresse(&COHER_EPA), Adresse(&RESET_CONFIG_EPA_TOTAL), Adresse(&INIT_COEF_EPA_PARTIEL),
        Adresse(&TST_VALIDITE_EPA), Adresse(&NOMBRE_VOIE_EPA), Adresse(&NOMBRE_VOIE_RESTANTE_EPA),
        Adresse(&VALID_VOIE_EPA), Adresse(&RESEAU), Adresse(&ENTREE_EPA_TENSION), Adresse(&NUM_EPA_TENSION),
        Adresse(&NUM_EPA_COURANT), Adresse(&TEST_CONF_EPA), Adresse(&CONF_EPA), Adresse(&CHARGE_EPA),
        Adresse(&FFT_EPA), Adresse(&TRANS_FICHIER_HARM), Adresse(&CALCUL_INST_EPA), Adresse(&CALCUL_MINMAX_EPA),
        Adresse(&CALCUL_NOM_PARAM), Adresse(&CAL_MESSAGE_INST_EPA), Adresse(&MESSAGE_INS_EPA),
        Adresse(&MESSAGE_INS_EPA_SANSUNITE), Adresse(&MESSAGE_EPA_COMPRESSER), Adresse(&MODIF_ZOOM_EPA),
        Adresse(&Recup_Vrai_Voie_Courante), Adresse(&DEMARRE_FOND_EPA), Adresse(&INIT_DEMARR_GRA_EPA),
        Adresse(&AFF_GRA_EPA), Adresse(&AFF_BAR_GRAPHE_EPA), Adresse(&AFF_STATUS_EPA),
        Adresse(&MENU_EPA_TEMPS_REEL), Adresse(&MENU_GRAPHIQUE_EPA), Adresse(&FORM_SCOPE_EPA),
        Adresse(&TESTER_SOURIS_BARGRA_EPA), Adresse(&RECUP_ONOFF_SCOPE_EPA), Adresse(&VALIDITE_RETICULE_EPA),
        Adresse(&MENU_ACQUISITION), Adresse(&ACQUIS_EPA), Adresse(&AFFICH_GRAPH_EPA), Adresse(&CHANGE_AFFMEM_FT),
        Adresse(&REAFFICH_ACQ_MEM), Adresse(&RELANCE_XY_ACQ),
        Adresse(static_cast<char (*)()>(&TESTER_DMA_PAS_RAPIDE)),
        Adresse(static_cast<char (*)(double, int)>(&TESTER_DMA_PAS_RAPIDE)), Adresse(&TEST_BlocEPA),
        // tables
        Adresse(&Valeur_Epa), Adresse(&BitValeur), Adresse(&UniteEpa), Adresse(&ValMinEpa), Adresse(&ValMaxEpa),
        Adresse(&Param_Courante), Adresse(&BlocEPACourant), Adresse(&Freq_Epa), Adresse(&Cal_EPA_Volt),
        Adresse(&Cal_EPA_Amp), Adresse(&NombreDeReseau), Adresse(&SimulPince), Adresse(&PeriodeBase_EPA),
        Adresse(&NbVoieEPARap), Adresse(&MaxTabEPA_Rapide),
    };
    for (uintptr_t a : services) EXPECT_NE(a, 0u);
    EXPECT_TRUE(VALIDITE_RETICULE_EPA());
}

}  // namespace
