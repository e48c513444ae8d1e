// Parameter table of the power analysis: names, units and scales, codes from the result tables
// (saturation, harmonic entries, unsynchronised frequency) and the value texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "display/couleurs_voie.h"
#include "display/scroll.h"
#include "epa_fixture.h"
#include "paper/nom_voie.h"
#include "storage/services.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"

namespace {

class EpaParametres : public EpaBench {
protected:
    // Descriptor k of the working table, then its scale.
    void Poser(int k, uint32_t G, uint32_t T, uint32_t V, uint32_t reseau = 0, uint32_t voieHarm = 0, uint32_t harm = 2) {
        t_ParamEPA d{0};
        d.SetGrandeurEPA(G);
        d.SetTypeEPA(T);
        d.SetVoieEPA(V);
        d.SetReseau_12(reseau);
        d.SetVoieHarm(voieHarm);
        d.SetNumHarm(harm);
        d.SetChgUnite(1);
        BitValeur[k] = d;
        INIT_PARAM(static_cast<char>(k));
    }
    std::string Nom(int k) {
        char b[32];
        CALCUL_NOM_PARAM(b, static_cast<char>(k), 0, 0);
        return b;
    }
};

TEST_F(EpaParametres, Names) {
    Config.C.FreqParDef = 0;
    Configurer(2, 0, 0, 2);
    ASSERT_EQ(NombreDeReseau, 1);
    struct {
        uint32_t G, T, V, reseau, voieHarm, harm;
        const char* nom;
    } deux[] = {
        {1, 4, 1, 1, 0, 2, "I2_Bthd"},
        {0, 0, 0, 0, 0, 2, "U1_Arms"},
        {2, 3, 1, 0, 0, 2, "Qc_A2"},
        {5, 0, 0, 0, 0, 2, "Freq_A"},
        {6, 0, 0, 1, 3, 7, "I2_B.Harm.7"},
    };
    for (const auto& c : deux) {
        Poser(0, c.G, c.T, c.V, c.reseau, c.voieHarm, c.harm);
        EXPECT_EQ(Nom(0), c.nom);
    }
    Configurer(2, 0, 0, 1);
    struct {
        uint32_t G, T, V, voieHarm, harm;
        const char* nom;
    } un[] = {
        {0, 0, 0, 0, 2, "U1rms"},    {0, 0, 3, 0, 2, "UTrms"},   {1, 1, 2, 0, 2, "I3dc"},
        {2, 0, 0, 0, 2, "P 1"},      {2, 1, 3, 0, 2, "Q T"},     {3, 0, 3, 0, 2, "E T"},
        {6, 0, 0, 0, 3, "U1.Harm.3"}, {5, 0, 0, 0, 2, "Freq"},   {4, 0, 3, 0, 2, "PFT"},
        {8, 0, 0, 0, 2, "V.Log"},
    };
    for (const auto& c : un) {
        Poser(0, c.G, c.T, c.V, 0, c.voieHarm, c.harm);
        EXPECT_EQ(Nom(0), c.nom);
        EXPECT_STREQ(Mes_Param[0], c.nom);
    }
}

// The charts of parameters (a memory chart, the scrolling chart of a running recording) name and
// colour channel n as parameter n; the live analysis page names and colours its inputs.
TEST_F(EpaParametres, ChartsOfParametersNameAndColourTheirParameters) {
    Configurer(2, 0, 0, 1);
    Poser(1, 0, 0, 1);
    ASSERT_EQ(Nom(1), "U2rms");
    Config.Valid_Epa_1000 = 1;
    Config.CouleurParam[1] = 0x40FF40;
    Config.CouleurVoie[1] = 0xFF40C0;
    Config.CoulVoieEtoile[1] = 0x2020FF;
    ContexteIHM.TypeIHM = cIHMGraphique;
    struct {
        char page, graphe;
        const char* nom;
        uint32_t couleur;
    } cas[] = {
        {cPG_TR, cGrapheNormal, "I1", 0x2020FF},
        {cPG_Acqu, cGrapheNormal, "U2rms", 0x40FF40},
        {cPG_Acqu, cGrapheMem, "U2rms", 0x40FF40},
        {cPG_Sortie, cGrapheMem, "U2rms", 0x40FF40},
    };
    for (const auto& c : cas) {
        ContexteGraphique.PageGraphique = c.page;
        ContexteGraphique.TypeGraphe = c.graphe;
        char nom[64];
        TR_NOM_VOIE(nom, 1);
        EXPECT_STREQ(nom, c.nom) << int(c.page) << "," << int(c.graphe);
        EXPECT_EQ(VRAI_COULEUR(1) & 0xFFFFFFu, c.couleur) << int(c.page) << "," << int(c.graphe);
    }
}

TEST_F(EpaParametres, UnitsAndScales) {
    Configurer(2, 0, 0);
    const float c0 = CoefEPA[0][0], c1 = CoefEPA[0][1];
    Poser(0, 0, 0, 0);
    EXPECT_STREQ(UniteEpa[0], "V");
    EXPECT_FLOAT_EQ(Coef_Epa[0], c0);
    EXPECT_FLOAT_EQ(ValMaxEpa[0], 400.0f);
    Poser(1, 2, 0, 3);   // total P: kW
    EXPECT_STREQ(UniteEpa[1], "kW");
    EXPECT_FLOAT_EQ(Coef_Epa[1], c0 * 3 * c1 * 16384 / 1000.0f);
    EXPECT_FLOAT_EQ(ValMinEpa[1], -ValMaxEpa[1]);
    Poser(2, 2, 1, 0);
    EXPECT_STREQ(UniteEpa[2], "kVAR");
    Poser(3, 5, 0, 0);
    EXPECT_STREQ(UniteEpa[3], "Hz");
    EXPECT_FLOAT_EQ(Coef_Epa[3], 0.005f);
    Poser(4, 1, 4, 0);
    EXPECT_STREQ(UniteEpa[4], "%");
    EXPECT_FLOAT_EQ(Coef_Epa[4], 0.1f);
    Poser(5, 3, 0, 3);
    EXPECT_STREQ(UniteEpa[5], "kWH");
    EXPECT_FLOAT_EQ(Coef_Epa[5], ValMaxEpa[5] / 32768.0f);
}

TEST_F(EpaParametres, CodesSaturateAndReadTheRightEntries) {
    Config.C.FreqParDef = 1;
    Configurer(2, 0, 0, 2);
    ASSERT_EQ(NombreDeReseau, 1);
    // A power of -40000 count products x 16384.
    Poser(0, 2, 0, 0);
    PActive_P[0] = -40000.0f * 16384.0f;
    CALCUL_INST_EPA(0);
    EXPECT_EQ(ValInst_EPA[0], -32000);
    EXPECT_EQ(Valeur_Epa[0], static_cast<uint16_t>(-32000));
    // A fast-class frequency at the 1200 Hz clamp reaches 72000 before saturation.
    Poser(1, 5, 0, 0);
    Freq_Epa[0] = 1200.0f;
    CALCUL_INST_EPA(1);
    EXPECT_EQ(ValInst_EPA[1], 32000);
    // NaN in a result gives 0; a crest factor of a zero RMS gives 0.
    Poser(2, 4, 0, 0);
    FactPuissance_FP[0] = std::nanf("");
    CALCUL_INST_EPA(2);
    EXPECT_EQ(ValInst_EPA[2], 0);
    Poser(3, 0, 3, 0);
    ValRMSEPA_New[0] = 0;
    CreteEPA_New[0] = 500;
    CALCUL_INST_EPA(3);
    EXPECT_EQ(ValInst_EPA[3], 0);
    ValRMSEPA_New[0] = 1000;
    CALCUL_INST_EPA(3);
    EXPECT_EQ(ValInst_EPA[3], 500);   // crest factor 0.5 in thousandths
    // Harmonic 3 of I2 on network B.
    Poser(4, 6, 0, 0, 1, 3, 3);
    TabHarmoniqueFFT[(3 + 6) * 50 + 2] = 432;
    CALCUL_INST_EPA(4);
    EXPECT_EQ(ValInst_EPA[4], 432);
    // Energy of the network total in its unit.
    Poser(5, 3, 0, 3);
    SommeEnergie[0][3] = 1e12;
    CALCUL_INST_EPA(5);
    EXPECT_EQ(ValInst_EPA[5], 32000);
}

TEST_F(EpaParametres, Texts) {
    Configurer(2, 0, 0);
    Poser(0, 0, 0, 0);
    char b[64];
    MESSAGE_INS_EPA_SANSUNITE(b, 0, 231.24f, 0);
    EXPECT_STREQ(b, " 231.2");   // '+' made a blank, one decimal for a 400 V full scale
    MESSAGE_INS_EPA_SANSUNITE(b, 0, -3.0f, 0);
    EXPECT_STREQ(b, "-3.0");
    MESSAGE_INS_EPA(b, 0, 231.24f, 0);
    EXPECT_STREQ(b, " 231.2 V");
    Poser(1, 4, 0, 3);
    MESSAGE_INS_EPA(b, 1, 0.998f, 0);
    EXPECT_STREQ(b, " 0.998");
    MESSAGE_EPA_COMPRESSER(b, 1, 0.5f, 0);
    EXPECT_STREQ(b, " 0.5");
    // An unsynchronised frequency has no value.
    Poser(2, 5, 0, 0);
    Prob_Freq[0] = 1;
    CAL_MESSAGE_INST_EPA(b, 2);
    EXPECT_STREQ(b, "Freq:?");
    Prob_Freq[0] = 0;
    Freq_Epa[0] = 50.0f;
    CAL_MESSAGE_INST_EPA(b, 2);
    EXPECT_STREQ(b, "Freq: 50.000 Hz");
}

// The network's voltage and current totals are the means over its phases (quadratic for the
// voltage): a balanced network's totals equal its phase values, the split phase's included; an
// unbalanced split phase gives the quadratic mean of its two voltages and the mean of its two
// currents. The total voltage parameter reads that mean; the total current parameter reads the
// phases' sum (its own unit and span), so the mean times the phases.
TEST_F(EpaParametres, NetworkTotalsAreTheMeansOverThePhases) {
    struct Cas {
        const char* nom;
        int nbPhase;
        double u[3], i[3];
        double uTot, iTot;
    } cas[] = {
        {"three phases, balanced", 2, {230, 230, 230}, {10, 10, 10}, 230, 10},
        {"split phase, balanced", 1, {230, 230, 0}, {10, 10, 0}, 230, 10},
        {"split phase, unbalanced", 1, {230, 200, 0}, {10, 6, 0}, std::sqrt((230.0 * 230 + 200.0 * 200) / 2), 8},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Configurer(c.nbPhase, 0, 0);
        const float* k = CoefEPA[0];
        for (int p = 0; p <= c.nbPhase; ++p) {
            ValRMSEPA_New[2 * p] = static_cast<uint16_t>(std::lround(c.u[p] / k[2 * p]));
            ValRMSEPA_New[2 * p + 1] = static_cast<uint16_t>(std::lround(c.i[p] / k[2 * p + 1]));
        }
        CALCUL_Q_ET_GLOBAL(0);
        EXPECT_NEAR(ValRMS_U_TOT[0] * k[0], c.uTot, 2.0 * k[0] + 0.001 * c.uTot);
        EXPECT_NEAR(ValRMS_I_TOT[0] * k[1], c.iTot, 2.0 * k[1] + 0.001 * c.iTot);
        Poser(0, 0, 0, 3);   // UTrms
        Poser(1, 1, 0, 3);   // ITrms
        for (const auto& [param, attendu] : {std::pair<int, double>{0, c.uTot}, {1, c.iTot * (c.nbPhase + 1)}}) {
            char b[64];
            CAL_MESSAGE_INST_EPA(b, static_cast<char>(param));
            const char* deux = std::strchr(b, ':');
            ASSERT_NE(deux, nullptr) << b;
            EXPECT_NEAR(std::atof(deux + 1), attendu, 0.01 * attendu) << b;
        }
    }
}

TEST_F(EpaParametres, RecordingBlockKeepsEachCodeStep) {
    Configurer(2, 0, 0);
    ASSERT_EQ(Config.C.SavNbParametres, 20);
    SAUVE_ENTETE();
    EXPECT_EQ(BlocEPACourant.NombreParametres, 20);
    for (int k = 0; k < 20; ++k) {
        EXPECT_EQ(BlocEPACourant.Param[k].Coef_Ep_Mem, Coef_Epa[k]) << k;
        EXPECT_GT(BlocEPACourant.Param[k].Coef_Ep_Mem, 0.0f) << k;
        EXPECT_STREQ(BlocEPACourant.Param[k].Mes_Param, Mes_Param[k]) << k;
    }
    EXPECT_STREQ(BlocEPACourant.Param[0].Mes_Param, "U1rms");
    EXPECT_STREQ(BlocEPACourant.Param[15].Mes_Param, "P T");
}

}  // namespace
