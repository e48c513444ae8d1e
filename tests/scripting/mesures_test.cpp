// Automatic measurements over synthetic chart points, checked against numpy's own crossing
// analysis (tests/tools/mesures_numpy.py), and the result texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "core/echelle_voie.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "display/scroll.h"
#include "display/tabcyc.h"
#include "power/services.h"
#include "scripting/mesures.h"
#include "scripting/services.h"
#include "support/temproot.h"
#include "ui/zones.h"

namespace {

constexpr double cPasUs = 1000;   // BDT_Curseur: 1 ms between points

class MesuresTest : public TempRootTest {
protected:
    void SetUp() override {
        TempRootTest::SetUp();
        std::memset(&Config, 0, sizeof Config);
        ContexteGraphique.TypeGraphe = 0;
        BDT_Curseur = cPasUs;
        Rise1585 = 0;
        VraiLongueurCyc = 1000;
        PointeurCyclique.store(999);
        DepassementCyclique.store(0);
        // Channel 0: stream code = display code; 0..65536 spans -5..5 V.
        DecalCANDirect[0] = 32768;
        CoefGainDirect[0] = 10.0f / 65536;
        MinVoie[0] = -5;
        MaxVoie[0] = 5;
        Config.Nombre_Calcul = 1;
    }

    static void Remplir(const std::function<int(int)>& f) {
        for (int r = 0; r < 1000; ++r) ECRIRE_MOT_CYC(TabCyclique, r, 0, static_cast<uint16_t>(f(r)));
    }

    static std::string Mesurer(int fonction) {
        Config.Param_Math[0].N_Voie = 0;
        Config.Param_Math[0].Fct_Math = static_cast<char>(fonction);
        CALCUL_MATH(0);
        char label[16], nom[24], valeur[20];
        CALCUL_PARA(label, nom, valeur, 0);
        return valeur;
    }

    // numpy's results over the span the measurements use.
    std::map<std::string, double> Numpy() {
        const std::string points = root() + "/points.txt";
        {
            std::ofstream f(points);
            for (int k = Abscisse_Dep; k < Abscisse_Fin; ++k) f << ValeurCyclique[k] << "\n";
        }
        const std::string commande = "/usr/bin/python3 " VKR_SOURCE_DIR "/tests/tools/mesures_numpy.py " + points +
                                     " " + std::to_string(cPasUs / 1e6) + " -5 5";
        std::map<std::string, double> r;
        FILE* p = ::popen(commande.c_str(), "r");
        if (p == nullptr) return r;
        char ligne[256];
        while (std::fgets(ligne, sizeof ligne, p) != nullptr) {
            std::istringstream in(ligne);
            std::string k;
            double v;
            if (in >> k >> v) r[k] = v;
        }
        EXPECT_EQ(::pclose(p), 0) << commande;
        return r;
    }
};

int Carre(int r) { return (r % 100) < 30 ? 50000 : 10000; }

TEST_F(MesuresTest, SquareWaveLevelsOvershootAndTimingMatchNumpy) {
    Remplir(Carre);
    EXPECT_EQ(Mesurer(6).size(), 13u);
    EXPECT_EQ(Math_Min, 10000);
    EXPECT_EQ(Math_Max, 50000);
    EXPECT_EQ(Math_Low, 10015);
    EXPECT_EQ(Math_High, 49920);
    EXPECT_FLOAT_EQ(P_Oversh, static_cast<float>((50000.0 - 49920) * 100 / (49920 - 10015)));
    Mesurer(7);
    EXPECT_EQ(N_Oversh, 0);   // low level 15 codes above the minimum: not an overshoot

    const std::map<std::string, double> np = Numpy();
    ASSERT_TRUE(np.count("period") && np.count("pwidth")) << "numpy helper gave no result";
    const double T = cPasUs / 1e6;
    Mesurer(9);
    EXPECT_NEAR(Math_Periode, np.at("period"), T);
    Mesurer(8);
    EXPECT_NEAR(Math_Freq, 1 / np.at("period"), 0.01 / np.at("period"));
    struct Cas {
        int fonction;
        const float* resultat;
        const char* cle;
        double tolerance;
    };
    const Cas cas[] = {{12, &P_Width, "pwidth", T},
                       {13, &N_Width, "nwidth", T},
                       {14, &P_Dutty_Cycle, "pduty", 100.0 / 100},
                       {15, &N_Dutty_Cycle, "nduty", 100.0 / 100}};
    for (const Cas& c : cas) {
        const std::string texte = Mesurer(c.fonction);
        EXPECT_EQ(texte.size(), 13u) << c.fonction;
        EXPECT_NEAR(*c.resultat, np.at(c.cle), c.tolerance) << c.fonction;
    }
}

TEST_F(MesuresTest, SineOverWholePeriodsGivesNumpyRmsAndMean) {
    // 3 V amplitude, 0.5 V offset, 125 points per period.
    Remplir([](int r) { return static_cast<int>(std::lround((0.5 + 3 * std::sin(2 * M_PI * r / 125.0) + 5) * 6553.6)); });
    Mesurer(17);
    const std::map<std::string, double> np = Numpy();
    ASSERT_TRUE(np.count("rms"));
    EXPECT_NEAR(Math_Rms_Cycle, np.at("rms"), 0.005 * np.at("rms"));
    Mesurer(16);
    const double moyenne = -5 + Math_Moy_Cycle * 10.0 / 65536;
    EXPECT_NEAR(moyenne, np.at("mean"), 0.005 * std::fabs(np.at("mean")));
    Mesurer(9);
    EXPECT_NEAR(Math_Periode, np.at("period"), 1e-3);
}

TEST_F(MesuresTest, LinearEdgesGiveRiseAndFallTimes) {
    // Low 300 points, a 100-point ramp up, high 300 points, a 100-point ramp down.
    auto trapeze = [](int r) {
        const int k = r % 800;
        if (k < 300) return 10000;
        if (k < 400) return 10000 + (k - 300) * 400;
        if (k < 700) return 50000;
        return 50000 - (k - 700) * 400;
    };
    Remplir(trapeze);
    struct Cas {
        char rise1585;
        double fraction;   // of the ramp between the two levels
    };
    for (const Cas c : {Cas{0, 0.8}, Cas{1, 0.7}}) {
        Rise1585 = c.rise1585;
        Mesurer(10);
        const double d = (Math_High - Math_Low);
        const double attendu = c.fraction * d / 400 * cPasUs / 1e6;
        EXPECT_NEAR(Math_T_Mont, attendu, cPasUs / 1e6) << int(c.rise1585);
        Mesurer(11);
        EXPECT_NEAR(Math_T_Desc, attendu, cPasUs / 1e6) << int(c.rise1585);
    }
}

TEST_F(MesuresTest, WithoutCrossingsResultsAreShownAsMissing) {
    struct Cas {
        const char* quoi;
        std::function<int(int)> signal;
        int fonction;
    };
    const Cas cas[] = {
        {"flat line, frequency", [](int) { return 30000; }, 8},
        {"flat line, period", [](int) { return 30000; }, 9},
        {"flat line, width", [](int) { return 30000; }, 12},
        {"flat line, duty cycle", [](int) { return 30000; }, 15},
        {"flat line, RMS", [](int) { return 30000; }, 17},
        {"single rising edge, frequency", [](int r) { return r < 500 ? 10000 : 50000; }, 8},
        {"single rising edge, width", [](int r) { return r < 500 ? 10000 : 50000; }, 12},
    };
    for (const Cas& c : cas) {
        Remplir(c.signal);
        const std::string t = Mesurer(c.fonction);
        EXPECT_EQ(t.size(), 13u) << c.quoi;
        EXPECT_EQ(t.substr(0, 4), "----") << c.quoi << ": '" << t << "'";
    }
}

TEST_F(MesuresTest, PeriodAboveTenSecondsShowsTheLowFrequencyText) {
    BDT_Curseur = 100000;   // 0.1 s per point: a 300-point period is 30 s
    Remplir([](int r) { return (r % 300) < 150 ? 50000 : 10000; });
    const std::string t = Mesurer(8);
    EXPECT_EQ(t, "< 0.1 Hz     ");
    BDT_Curseur = cPasUs;
    const std::string f = Mesurer(8);
    EXPECT_NE(f.find("Hz"), std::string::npos) << f;
    EXPECT_EQ(f.size(), 13u);
}

TEST_F(MesuresTest, ResultTextsAreCalibratedToThirteenCharacters) {
    struct Cas {
        const char* entree;
        const char* attendu;
    };
    const Cas cas[] = {{"  =12.5 V", "12.5 V       "},
                       {": -3.2 mV", "-3.2 mV      "},
                       {" 1234567890123456", "1234567890123"},
                       {"", "             "}};
    for (const Cas& c : cas) {
        char t[64];
        std::snprintf(t, sizeof t, "%s", c.entree);
        CALIBRE_MESS(t);
        EXPECT_STREQ(t, c.attendu) << c.entree;
    }
}

// In power analysis the chart columns hold parameters: a computed one has signed codes (classed
// shifted by half the range, shown through its own scale) and no RMS; one that is an input as it
// is takes that input's scale; a line past the parameter count measures parameter 0.
TEST_F(MesuresTest, PowerAnalysisParametersSignedCodesAndDirectInputs) {
    Config.Valid_Epa_1000 = 1;
    Config.C.SavNbParametres = 2;
    const t_ParamEPA sav0 = BitValeur[0], sav1 = BitValeur[1];
    const float coef1 = Coef_Epa[1];
    BitValeur[0] = t_ParamEPA{};
    BitValeur[0].SetGrandeurEPA(7);
    BitValeur[0].SetEntreeEPASup(0);
    BitValeur[1] = t_ParamEPA{};
    BitValeur[1].SetGrandeurEPA(1);
    Coef_Epa[1] = 0.01f;
    // Column 1: a square wave between -10000 and +10000 as signed codes, period 100 points.
    for (int r = 0; r < 1000; ++r)
        ECRIRE_MOT_CYC(TabCyclique, r, 1, static_cast<uint16_t>(static_cast<int16_t>((r % 100) < 50 ? 10000 : -10000)));
    auto mesurer = [](int source, int fonction) {
        Config.Param_Math[0].N_Voie = static_cast<char>(source);
        Config.Param_Math[0].Fct_Math = static_cast<char>(fonction);
        CALCUL_MATH(0);
        char label[16], nom[24], valeur[20];
        CALCUL_PARA(label, nom, valeur, 0);
        return std::make_pair(std::string(label), std::string(valeur));
    };
    const auto pic = mesurer(1, 2);
    EXPECT_EQ(Math_Min, -10000);
    EXPECT_EQ(Math_Max, 10000);
    // Classes of 128 codes from -32768: the low level is its class start + 31, the high one its start.
    EXPECT_EQ(Math_Low, (22768 / 128) * 128 + 31 - 32768);
    EXPECT_EQ(Math_High, (42768 / 128) * 128 - 32768);
    char attendu[40] = "", nom[64] = "";
    MESSAGE_INS_EPA(attendu, 1, 200.0f, 0);
    CALIBRE_MESS(attendu);
    EXPECT_EQ(pic.second, std::string(attendu));
    CALCUL_NOM_PARAM(nom, 1, 0, 0);
    EXPECT_EQ(pic.first, std::string(nom).substr(0, 15));
    const auto freq = mesurer(1, 8);
    EXPECT_NEAR(Math_Freq, 10.0, 0.01) << freq.second;
    EXPECT_EQ(mesurer(1, 17).second, "----         ");
    // Past the count: parameter 0, the input channel 0 (a sine of 2 V amplitude).
    Remplir([](int r) { return static_cast<int>(32768 + 13107.2 * std::sin(2 * M_PI * r / 100.0)); });
    mesurer(5, 17);
    EXPECT_NEAR(Math_Rms_Physique, 2.0 / std::sqrt(2.0), 0.02);
    Config.Valid_Epa_1000 = 0;
    Config.C.SavNbParametres = 0;
    BitValeur[0] = sav0;
    BitValeur[1] = sav1;
    Coef_Epa[1] = coef1;
}

}  // namespace
