// Coherence pass of the power analysis: connection kinds, networks the boards allow, input
// ranges and full scales, their rounding, parameter repair, the speed table, and a damaged
// set-up repaired into something every computation can index with.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "acquisition/etat_partage.h"
#include "acquisition/inputs.h"
#include "epa_fixture.h"
#include "settings/services.h"

namespace {

using EpaConfig = EpaBench;

TEST_F(EpaConfig, ConnectionKindsAndDerivedThirdPair) {
    struct {
        const char* nom;
        int nbPhase, etTri, aron;
        int simul, entrees;
    } cas[] = {
        {"single phase", 0, 0, 0, 0, 2},
        {"star", 2, 0, 0, 0, 6},
        {"delta, three currents", 2, 1, 0, 0, 6},
        {"delta, two wattmeters", 2, 1, 1, 1, 4},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Configurer(c.nbPhase, c.etTri, c.aron);
        EXPECT_EQ(MOT_CONNEXION() == 258, c.nbPhase == 2 && c.etTri == 1);
        EXPECT_EQ(SimulPince, c.simul);
        EXPECT_EQ(NOMBRE_VOIE_EPA(), c.entrees);
    }
}

TEST_F(EpaConfig, NetworksAllowedByTheBoards) {
    struct {
        const char* nom;
        int cartes[4];
        int freqParDef, double_;
        int reseaux, doubleApres;
    } cas[] = {
        {"fast class, analysis boards in slots 0-2", {4, 4, 1, 0}, 1, 1, 1, 1},
        {"slot 1 cannot carry inputs", {4, 2, 4, 4}, 1, 1, 0, 1},
        {"50 Hz class, four networks", {4, 4, 4, 4}, 0, 3, 3, 3},
        {"fast class keeps at most two", {4, 4, 4, 4}, 2, 3, 1, 3},
        {"a request beyond the boards is cleared", {4, 4, 0, 0}, 0, 3, 0, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        for (int s = 0; s < 4; ++s) Config.TypeDeCarte[s] = static_cast<char>(c.cartes[s]);
        Config.C.NbPhase = 2;
        Config.C.FreqParDef = static_cast<char>(c.freqParDef);
        Config.C.DoubleAnalyse = static_cast<char>(c.double_);
        COHER_EPA();
        EXPECT_EQ(NombreDeReseau, c.reseaux);
        EXPECT_EQ(Config.C.DoubleAnalyse, c.doubleApres);
    }
}

TEST_F(EpaConfig, RangeAndFullScaleFromTheNominalValues) {
    Config.C1.TensionNominal[0] = 230.0f;
    Config.C1.CourantNominal[0] = 10.0f;
    char rv = 0, ri = 0;
    float fv = 0, fi = 0;
    CALCUL_CALIBRE_EPA(&rv, &ri, &fv, &fi, 0);
    // Span 4 x 230 = 920: the first caliber at or above it is 1000.
    EXPECT_EQ(TabCalNorm[static_cast<int>(rv)], 1000.0f);
    EXPECT_FLOAT_EQ(fv, 1000.0f);
    EXPECT_FLOAT_EQ(fi, 50.0f);   // 4 x 10 A through a unit-ratio clamp
    // A 100:1 transformer divides the span and multiplies the full scale back.
    Config.C1.TransfoV[0] = 1;
    Config.C1.RapportTension[0] = 100.0f;
    CALCUL_CALIBRE_EPA(&rv, &ri, &fv, &fi, 0);
    EXPECT_FLOAT_EQ(TabCalNorm[static_cast<int>(rv)], 10.0f);
    EXPECT_FLOAT_EQ(fv, 1000.0f);
    // A 0.01 ohm shunt: 40 A make 0.4 V.
    Config.C1.PinceI[0] = 1;
    Config.C1.ShuntEPA[0] = 0.01f;
    CALCUL_CALIBRE_EPA(&rv, &ri, &fv, &fi, 0);
    EXPECT_FLOAT_EQ(TabCalNorm[static_cast<int>(ri)], 0.5f);
    EXPECT_FLOAT_EQ(fi, 50.0f);
}

TEST_F(EpaConfig, FullScalesRoundUpToRoundNumbers) {
    struct {
        float v;
        float attendu;
        int unite, precision;
    } cas[] = {
        {299.0f, 400.0f, 0, 1},   // 230 V x 1.3
        {0.0013f, 2.0f, -1, 3},
        {0.0f, 1.0f, 0, 3},
        {1000.0f, 1000.0f, 0, 1},
        {5.0f, 5.0f, 0, 3},
        {61.0f, 80.0f, 0, 2},
        {8970.0f, 10.0f, 1, 3},
        {1.2e6f, 2.0f, 2, 3},
    };
    for (const auto& c : cas) {
        float v = c.v;
        signed char u = 9;
        char p = 9;
        RECHERCHE_AU_PLUS_PRES(&v, &u, &p);
        EXPECT_FLOAT_EQ(v, c.attendu) << c.v;
        EXPECT_EQ(u, c.unite) << c.v;
        EXPECT_EQ(p, c.precision) << c.v;
    }
    Configurer(2, 0, 0);
    EXPECT_FLOAT_EQ(ValMaxEPAV[0], 400.0f);
    EXPECT_STREQ(MessUniteV[0], "V");
    EXPECT_FLOAT_EQ(ValMaxEPAI[0], 20.0f);   // 13 A
    EXPECT_FLOAT_EQ(ValMaxEPAW[0], 4.0f);    // 2990 W -> 4 kW
    EXPECT_EQ(UnitW[0], 1);
    EXPECT_FLOAT_EQ(ValMaxEPAEn[0], 40.0f);   // 29.9 kWh
    EXPECT_EQ(UnitEn[0], 1);
    EXPECT_EQ(PrecisionEn[0], 3);   // one decimal more than the power's rounding gives
}

TEST_F(EpaConfig, ParameterRepair) {
    Configurer(2, 1, 0);   // delta
    struct {
        const char* nom;
        uint32_t G, T, V;
        uint32_t Gattendu, Tattendu, Vattendu;
    } cas[] = {
        {"delta power on phase 1 becomes the total", 2, 0, 0, 2, 0, 3},
        {"delta energy on phase 2 becomes the total", 3, 0, 1, 3, 0, 3},
        {"kind 15 becomes a voltage", 15, 0, 1, 0, 0, 1},
        {"power type 5 becomes P", 2, 5, 0, 2, 0, 3},
        {"current type 9 becomes rms", 1, 9, 2, 1, 0, 2},
        {"THD of the network total has no meaning", 0, 4, 3, 0, 4, 0},
        {"frequency is per network", 5, 0, 3, 5, 0, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        t_ParamEPA d{0};
        d.SetGrandeurEPA(c.G);
        d.SetTypeEPA(c.T);
        d.SetVoieEPA(c.V);
        BitValeur[3] = d;
        COHER_PARAM_EPA(3);
        EXPECT_EQ(BitValeur[3].GrandeurEPA(), c.Gattendu);
        EXPECT_EQ(BitValeur[3].TypeEPA(), c.Tattendu);
        EXPECT_EQ(BitValeur[3].VoieEPA(), c.Vattendu);
        EXPECT_EQ(BitValeur[3].ChgUnite(), 1u);
        EXPECT_GE(BitValeur[3].NumHarm(), 2u);
    }
}

TEST_F(EpaConfig, SpeedTable) {
    struct {
        int freqParDef, reseaux;
        int periode, rapide, largeur, lignes;
    } cas[] = {
        {0, 1, 200, 0, 6, 30000},
        {0, 2, 200, 0, 12, 15000},
        {1, 2, 20, 1, 12, 15000},
        {2, 1, 10, 1, 12, 15000},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.freqParDef);
        Config.C.NbPhase = 2;
        Config.C.FreqParDef = static_cast<char>(c.freqParDef);
        Config.C.DoubleAnalyse = static_cast<char>(c.reseaux - 1);
        COHER_EPA();
        EXPECT_EQ(PeriodeBase_EPA, c.periode);
        EXPECT_EQ(VitesseEPA_Rapide, c.rapide);
        EXPECT_EQ(NbVoieEPARap, c.largeur);
        EXPECT_EQ(VoieFFTMax, c.largeur - 1);
        EXPECT_EQ(MaxTabEPA_Rapide, c.lignes);
    }
}

TEST_F(EpaConfig, DamagedSetUpIsRepaired) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Config.C.NbPhase = 9;
    Config.C.SavNbParametres = static_cast<char>(200);
    Config.C1.TensionNominal[0] = nan;
    Config.C1.CourantNominal[1] = std::numeric_limits<float>::infinity();
    Config.C1.PincePrimaire[2] = -5.0f;
    Config.C1.ShuntEPA[0] = 0.0f;
    Config.C1.ShuntEPA[3] = nan;
    Config.DephasageI[0] = 5000;
    Config.DephasageI[1] = -5000;
    for (int k = 0; k < 61; ++k) Config.C.SavBtValeur[k].Mot = 0xFFFFFFFFu;
    Config.C.ZoomEPAMax[4] = 0;
    Config.C.ZoomEPAMin[4] = 5;
    Config.C.ZoomEPAMax[5] = 20000;
    Config.C.TrigEPAMin[6] = 65535;
    COHER_EPA();
    EXPECT_EQ(Config.C.NbPhase, 2);
    EXPECT_EQ(Config.C.SavNbParametres, 61);
    EXPECT_FLOAT_EQ(Config.C1.TensionNominal[0], 1.0f);   // NaN takes the lower bound
    EXPECT_FLOAT_EQ(Config.C1.CourantNominal[1], 1.0f);
    EXPECT_FLOAT_EQ(Config.C1.PincePrimaire[2], 0.1f);
    EXPECT_FLOAT_EQ(Config.C1.ShuntEPA[0], 1.0f);
    EXPECT_FLOAT_EQ(Config.C1.ShuntEPA[3], 1.0f);
    EXPECT_EQ(Config.DephasageI[0], 1000);
    EXPECT_EQ(Config.DephasageI[1], -1000);
    EXPECT_EQ(Config.C.ZoomEPAMax[4], 1);
    EXPECT_EQ(Config.C.ZoomEPAMin[4], 0);
    EXPECT_EQ(Config.C.ZoomEPAMax[5], 10000);
    EXPECT_EQ(Config.C.TrigEPAMin[6], 10000);
    for (int k = 0; k < 61; ++k) {
        EXPECT_LE(BitValeur[k].GrandeurEPA(), 8u) << k;
        EXPECT_TRUE(std::isfinite(Coef_Epa[k])) << k;
        EXPECT_TRUE(std::isfinite(ValMinEpa[k]) && std::isfinite(ValMaxEpa[k])) << k;
    }
    for (int n = 0; n < 4; ++n)
        for (int i = 0; i < 6; ++i) EXPECT_TRUE(std::isfinite(CoefEPA[n][i]) && CoefEPA[n][i] > 0.0f);
}

TEST_F(EpaConfig, DamagedSetUpThenTenSecondsOfSamples) {
    Config.C.NbPhase = 9;
    Config.C.SavNbParametres = static_cast<char>(200);
    Config.C.NbPeriodeCalcul = 0;
    Config.C1.TensionNominal[0] = std::numeric_limits<float>::quiet_NaN();
    Config.C1.ShuntEPA[0] = 0.0f;
    Config.C1.PinceI[0] = 2;
    Config.DephasageI[0] = 5000;
    // Descriptors of every kind, 15 included, with fields all over their widths.
    for (int k = 0; k < 61; ++k) Config.C.SavBtValeur[k].Mot = 0x9E3779B9u * static_cast<uint32_t>(k + 1);
    COHER_EPA();
    Reinitialiser();
    const double u[3] = {230, 230, 230}, i[3] = {10, 10, 10}, phi[3] = {20, 20, 20};
    auto s = Etoile(u, i, phi);
    s[0].harmoniques.push_back({5, 10, 0});
    for (int t = 0; t < 10; ++t) {
        Pas(s, 50.0, 5000);
        AttenteDelaiFFT.store(0);
        Echantillon(s, 50.0);
        FFT_EPA();
        for (int k = 0; k < 61; ++k) {
            CALCUL_INST_EPA(static_cast<char>(k));
            ASSERT_LE(std::abs(ValInst_EPA[k]), 32000) << k;
            char texte[64];
            CAL_MESSAGE_INST_EPA(texte, static_cast<char>(k));
        }
    }
    for (int p = 0; p < 16; ++p)
        EXPECT_TRUE(std::isfinite(PActive_P[p]) && std::isfinite(PReactive_Q[p]) && std::isfinite(PApparente_S[p]) &&
                    std::isfinite(FactPuissance_FP[p]) && std::isfinite(VraiAnglePH[p]));
    for (int c = 0; c < 24; ++c) EXPECT_TRUE(std::isfinite(AngleButter[c]) && std::isfinite(ButterY[c][2]));
    for (double e : SommeEnergie[0]) EXPECT_TRUE(std::isfinite(e));
}

TEST_F(EpaConfig, AnalysisOffLeavesTheChannelSettings) {
    for (int actif = 0; actif <= 1; ++actif) {
        Config.Valid_Epa_1000 = static_cast<char>(actif);
        Config.SortiePapier = 1;
        Config.Vertical = 1;
        Config.NumOnOff = 2;
        ValidMem = 1234;
        COHER_EPA();
        EXPECT_EQ(Config.SortiePapier, actif ? 0 : 1);
        EXPECT_EQ(Config.Vertical, actif ? 0 : 1);
        EXPECT_EQ(Config.NumOnOff, actif ? 0 : 2);
        EXPECT_EQ(ValidMem, actif ? 0 : 1234);
    }
}

TEST_F(EpaConfig, DefaultListsAndSettings) {
    struct {
        const char* nom;
        int nbPhase, etTri, reseaux, compte;
    } cas[] = {
        {"single phase", 0, 0, 1, 8},
        {"star", 2, 0, 1, 20},
        {"delta", 2, 1, 1, 11},
        {"star, two networks", 2, 0, 2, 28},
        {"delta, two networks", 2, 1, 2, 22},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Config.C.NbPhase = static_cast<char>(c.nbPhase);
        Config.C.Et_Tri = static_cast<char>(c.etTri);
        Config.C.DoubleAnalyse = static_cast<char>(c.reseaux - 1);
        COHER_EPA();
        INIT_PARAM_EPA();
        EXPECT_EQ(Config.C.SavNbParametres, c.compte);
        for (int k = 0; k < c.compte; ++k) EXPECT_EQ(Config.C.ZoomEPAMax[k], 10000);
    }
    RESET_CONFIG_EPA_TOTAL();
    EXPECT_EQ(Config.C.NbPhase, 2);
    EXPECT_EQ(Config.C.NbPeriodeCalcul, 2);
    EXPECT_FLOAT_EQ(Config.C1.TensionNominal[3], 240.0f);
}

TEST_F(EpaConfig, FreeInputsAndInputParameters) {
    const uint8_t savMax = Entree_Maximum;
    Entree_Maximum = 12;
    Configurer(2, 0, 0);
    EXPECT_EQ(NOMBRE_VOIE_RESTANTE_EPA(), 6);
    EXPECT_EQ(NUM_EPA_TENSION(2, 1), 10);
    EXPECT_EQ(NUM_EPA_COURANT(2, 1), 11);
    // An input parameter naming an analysis input moves to the first free one.
    t_ParamEPA d{0};
    d.SetGrandeurEPA(7);
    d.SetEntreeEPASup(3);
    BitValeur[0] = d;
    COHER_PARAM_EPA(0);
    EXPECT_EQ(BitValeur[0].EntreeEPASup(), 6u);
    Param_Courante = 0;
    EXPECT_FALSE(Recup_Vrai_Voie_Courante());
    EXPECT_EQ(Entree_Courante, 6);
    // With no free input it becomes the voltage of phase 1.
    Entree_Maximum = 6;
    BitValeur[0] = d;
    COHER_PARAM_EPA(0);
    EXPECT_EQ(BitValeur[0].GrandeurEPA(), 0u);
    Param_Courante = 0;
    EXPECT_TRUE(Recup_Vrai_Voie_Courante());
    Entree_Maximum = savMax;
}

}  // namespace
