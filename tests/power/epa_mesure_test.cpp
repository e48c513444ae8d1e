// Per-sample chain and window results of the power analysis on synthetic networks written into
// the sample ring: frequency measurement and its failures, RMS, powers, power factor and angle
// for star, delta and two-wattmeter connections against the analytic values, the phase
// correction, the energies, and a saturated or silent input that never yields a non-finite
// result.
#include <gtest/gtest.h>

#include <cmath>

#include "epa_fixture.h"

namespace {

using EpaMesure = EpaBench;

// Physical values of the latest window.
double U(int k) { return ValRMSEPA_New[k] * static_cast<double>(CoefEPA[k / 6][k % 6]); }
// Entry 3 is multiplied by 3 here, so it holds a third of the network total, in products of input
// codes. The scale comes from inputs 0 and 1 alone, so the result is right only while the three
// phases share the same coefficients.
double PuissanceTotale() { return PActive_P[3] * 3.0 * CoefEPA[0][0] * CoefEPA[0][1]; }
double ReactiveTotale() { return PReactive_Q[3] * 3.0 * CoefEPA[0][0] * CoefEPA[0][1]; }
double ApparenteTotale() { return PApparente_S[3] * 3.0 * CoefEPA[0][0] * CoefEPA[0][1]; }
// t is one of the three power arrays and p a phase from 0 to 2. Each phase converts with its own
// voltage input 2p and current input 2p + 1, so p = 3 must go through the total helpers instead.
double PuissancePhase(const float* t, int p) { return t[p] * CoefEPA[0][2 * p] * static_cast<double>(CoefEPA[0][2 * p + 1]); }

// Each class is fed a flat signal for just over one second: 5002 samples of 200 us make 1.0004 s,
// and 50002 rows of 20 us make 1.00004 s. With no crossing to time, the frequency must become the
// class default and the problem flag must rise.
TEST_F(EpaMesure, FrequencyWithoutSignalFallsBackToTheClassDefault) {
    struct {
        int freqParDef;
        long echantillons;
        float defaut;
    } cas[] = {{0, 5002, 50.0f}, {1, 50002, 400.0f}, {2, 100002, 1000.0f}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.freqParDef);
        Config.C.FreqParDef = static_cast<char>(c.freqParDef);
        Configurer(2, 0, 0);
        // Start from a frequency that is no class default and a lowered flag, so that values left
        // from the previous case cannot satisfy the checks.
        Freq_Epa[0] = 77.0f;
        Prob_Freq[0] = 0;
        if (VitesseEPA_Rapide == 0) {
            Pas(std::vector<SignalEPA>(6), 50.0, c.echantillons);
        } else {
            // Fast class: rows of the fast ring, all at the zero count.
            for (int i = 0; i < 12 * 15000; ++i) TabEPA_Rapide[i] = 32768;
            // The write index wraps at MaxTabEPA_Rapide, so an advance of a full turn or more
            // would show the reader only the remainder. The rows therefore go in lots: 50002
            // becomes five lots of 10000 and one of 2, each consumed by CHARGE_EPA before the
            // next.
            long reste = c.echantillons;
            while (reste > 0) {
                const int lot = reste > 10000 ? 10000 : static_cast<int>(reste);
                EcrTabEPA_Rapide.store((LecTabEPA_Rapide.load() + lot) % MaxTabEPA_Rapide);
                CHARGE_EPA();
                reste -= lot;
            }
        }
        EXPECT_FLOAT_EQ(Freq_Epa[0], c.defaut);
        EXPECT_EQ(Prob_Freq[0], 1);
    }
}

TEST_F(EpaMesure, SteadyAndDriftingFrequencies) {
    Configurer(2, 0, 0);
    const double u[3] = {230, 230, 230}, i[3] = {10, 10, 10}, phi[3] = {0, 0, 0};
    const auto s = Etoile(u, i, phi);
    // Reinitialiser clears the chain but not the phase of the generator, so each frequency starts
    // at whatever point of the sine the last one reached.
    for (double f : {49.5, 50.0, 60.0}) {
        Reinitialiser();
        Pas(s, f, 2000);
        EXPECT_NEAR(Freq_Epa[0], f, 0.01) << f;
        EXPECT_EQ(Prob_Freq[0], 0);
    }
    // 49.8 to 50.2 Hz over 20 s: each measurement is the mean frequency over its two periods.
    Reinitialiser();
    const double ts = 200e-6;
    const long n = static_cast<long>(20.0 / ts);
    double debutFenetre = 0.0;
    int mesures = 0;
    for (long k = 0; k < n; ++k) {
        const double t = k * ts;
        const double f = 49.8 + 0.4 * t / 20.0;
        const uint32_t avant = NombreITFreqEPA[0];
        Echantillon(s, f);
        // The sample counter falling is the sign that a measurement has just closed. The first
        // 1000 samples (0.2 s) are skipped while the chain settles. The mean of a linear ramp is
        // its value at mid-window: centred on t = 10 s, it is 49.8 + 0.4 x 10 / 20 = 50.0 Hz.
        if (NombreITFreqEPA[0] < avant && k > 1000) {
            const double moyenne = 49.8 + 0.4 * ((debutFenetre + t) / 2.0) / 20.0;
            EXPECT_NEAR(Freq_Epa[0], moyenne, 0.02) << "t = " << t;
            ++mesures;
        }
        // Must come after the check above, which still needs the start of the window that just
        // ended.
        if (NombreITFreqEPA[0] < avant) debutFenetre = t;
    }
    EXPECT_GT(mesures, 400);
}

TEST_F(EpaMesure, MeasurementEveryTwoPeriodsCarriesTheFraction) {
    Configurer(2, 0, 0);
    const double u[3] = {230, 230, 230}, i[3] = {10, 10, 10}, phi[3] = {0, 0, 0};
    const auto s = Etoile(u, i, phi);
    std::vector<long> instants;
    for (long k = 0; k < 5000; ++k) {
        const uint32_t avant = NombreITFreqEPA[0];
        Echantillon(s, 45.0);
        if (NombreITFreqEPA[0] < avant) instants.push_back(k);
    }
    ASSERT_GE(instants.size(), 10u);
    // 2 / 45 Hz = 222.2 samples: the gaps are 222 or 223 and average 222.2.
    for (size_t j = 2; j < instants.size(); ++j) {
        const long d = instants[j] - instants[j - 1];
        EXPECT_TRUE(d == 222 || d == 223) << d;
    }
    // The first interval is left out because it depends on the start-up; from instants[1] to the
    // last there are size - 2 gaps.
    const double moyenne = static_cast<double>(instants.back() - instants[1]) / (instants.size() - 2);
    EXPECT_NEAR(moyenne, 222.22, 0.2);
    EXPECT_NEAR(Freq_Epa[0], 45.0, 0.01);
    EXPECT_GT(DifferenceFreqEPA[0], 0.0f);
    // 5 Hz is below the range: clamped to 10 Hz and flagged.
    Reinitialiser();
    // One period at 5 Hz is 1000 samples, so 4100 samples hold a full two-period measurement even
    // if the first crossing comes a whole period late.
    Pas(s, 5.0, 4100);
    EXPECT_FLOAT_EQ(Freq_Epa[0], 10.0f);
    EXPECT_EQ(Prob_Freq[0], 1);
}

TEST_F(EpaMesure, WindowOfTwoPeriodsAtFiftyHertz) {
    Configurer(2, 0, 0);
    const double u[3] = {230, 230, 230}, i[3] = {10, 10, 10}, phi[3] = {0, 0, 0};
    const auto s = Etoile(u, i, phi);
    Pas(s, 50.0, 6000);
    JusquaFinFenetre(s, 50.0);
    // 0.04 s = 200 samples; the window sums 201, the 200th weighted by the fraction 0.
    EXPECT_EQ(Cpt_EPA_IT_Max[0], 200);
    EXPECT_NEAR(PeriodeCalcul[0], 200.0f, 0.05f);
    EXPECT_EQ(NbITPeriodeReactive[0], 25);   // a quarter of 100 samples
}

// RMS volts, RMS amperes and degrees per phase; a positive phi means that the current lags its
// voltage.
struct CasReseau {
    const char* nom;
    double u[3], i[3], phi[3];
};

TEST_F(EpaMesure, StarNetworksAgainstTheAnalyticValues) {
    const CasReseau cas[] = {
        {"balanced, 30 degrees lagging", {230, 230, 230}, {10, 10, 10}, {30, 30, 30}},
        {"unbalanced", {230, 220, 240}, {10, 8, 12}, {30, 0, 45}},
        {"resistive", {230, 230, 230}, {10, 10, 10}, {0, 0, 0}},
        {"capacitive", {230, 230, 230}, {10, 10, 10}, {-40, -40, -40}},
    };
    for (const CasReseau& c : cas) {
        SCOPED_TRACE(c.nom);
        Configurer(2, 0, 0);
        const auto s = Etoile(c.u, c.i, c.phi);
        Pas(s, 50.0, 6000);
        JusquaFinFenetre(s, 50.0);
        double pt = 0, qt = 0;
        for (int p = 0; p < 3; ++p) {
            const double phi = c.phi[p] * M_PI / 180.0;
            const double P = c.u[p] * c.i[p] * std::cos(phi), Q = c.u[p] * c.i[p] * std::sin(phi);
            const double S = c.u[p] * c.i[p];
            pt += P;
            qt += Q;
            EXPECT_NEAR(U(2 * p), c.u[p], 0.005 * c.u[p]);
            EXPECT_NEAR(U(2 * p + 1), c.i[p], 0.005 * c.i[p]);
            // Tolerances are fractions of S, not of P or Q: the resistive case has Q = 0, which
            // would leave no margin at all.
            EXPECT_NEAR(PuissancePhase(PActive_P, p), P, 0.005 * S);
            EXPECT_NEAR(PuissancePhase(PReactive_Q, p), Q, 0.01 * S);
            EXPECT_NEAR(PuissancePhase(PApparente_S, p), S, 0.005 * S);
            EXPECT_NEAR(FactPuissance_FP[p], std::cos(phi), 0.002);
            EXPECT_NEAR(VraiAnglePH[p], c.phi[p], 0.5);
        }
        // Total apparent power is the vector sum, not the sum of the phases. In the unbalanced
        // case P = 5788 and Q = 3186 give 6607 VA and a power factor of 0.876, whereas adding the
        // phases would give 6940 VA and 0.834.
        const double st = std::hypot(pt, qt);
        EXPECT_NEAR(PuissanceTotale(), pt, 0.005 * st);
        EXPECT_NEAR(ReactiveTotale(), qt, 0.01 * st);
        EXPECT_NEAR(ApparenteTotale(), st, 0.005 * st);
        EXPECT_NEAR(FactPuissance_FP[3], pt / st, 0.002);
        if (c.phi[0] == 0) {
            EXPECT_LT(std::fabs(ReactiveTotale()), 0.005 * st);
        } else if (c.phi[0] > 0) {
            EXPECT_GT(ReactiveTotale(), 0.0);   // inductive
        } else {
            EXPECT_LT(ReactiveTotale(), 0.0);   // capacitive
        }
    }
}

TEST_F(EpaMesure, BalancedNetworkMeasuredInDelta) {
    // Line voltages u12, u23, u31 (400 V, leading the phase voltages by 30 degrees) and line
    // currents of a balanced load of 10 A lagging 30 degrees: P = 3 x 230.9 x 10 x cos 30.
    const double uLigne = 400.0, uPhase = 400.0 / std::sqrt(3.0);
    for (int aron = 0; aron <= 1; ++aron) {
        SCOPED_TRACE(aron ? "two wattmeters" : "three currents");
        Configurer(2, 1, aron, 1, 400.0f, 10.0f);
        std::vector<SignalEPA> s(6);
        for (int p = 0; p < 3; ++p) {
            s[2 * p].rms = uLigne;
            s[2 * p].phase = -120.0 * p + 30.0;
            s[2 * p + 1].rms = 10.0;
            s[2 * p + 1].phase = -120.0 * p - 30.0;
        }
        // Both inputs of the third pair sit at the zero count, so the same totals must come out of
        // the first two pairs alone.
        if (aron) s[4] = s[5] = SignalEPA{};   // not wired
        Pas(s, 50.0, 6000);
        JusquaFinFenetre(s, 50.0);
        // In numbers: S = 3 x 230.94 x 10 = 6928 VA, P = 6000 W and Q = 3464 var. Each line
        // voltage is 60 degrees ahead of its current in the samples, yet the expected factor is
        // cos 30, that of the load.
        const double P = 3 * uPhase * 10 * std::cos(M_PI / 6), Q = 3 * uPhase * 10 * std::sin(M_PI / 6);
        const double S = 3 * uPhase * 10;
        EXPECT_NEAR(PuissanceTotale(), P, 0.005 * S);
        EXPECT_NEAR(ReactiveTotale(), Q, 0.01 * S);
        EXPECT_NEAR(ApparenteTotale(), S, 0.005 * S);
        EXPECT_NEAR(FactPuissance_FP[3], std::cos(M_PI / 6), 0.002);
    }
}

TEST_F(EpaMesure, PhaseCorrectionTurnsTheAngle) {
    const double u[3] = {230, 230, 230}, i[3] = {10, 10, 10}, phi[3] = {30, 30, 30};
    const auto s = Etoile(u, i, phi);
    Configurer(2, 0, 0);
    Pas(s, 50.0, 6000);
    JusquaFinFenetre(s, 50.0);
    const float avant = VraiAnglePH[0];
    // Set right at a window end, so the next window is corrected from its first sample. A setting
    // of 100 turns the angle by -1 degree, from 30 to 29.
    Config.DephasageI[0] = 100;
    JusquaFinFenetre(s, 50.0);
    EXPECT_NEAR(VraiAnglePH[0] - avant, -1.0f, 0.05f);
    EXPECT_NEAR(FactPuissance_FP[0], std::cos(29.0 * M_PI / 180.0), 0.002);
}

TEST_F(EpaMesure, Energies) {
    const double u[3] = {230, 230, 230}, i[3] = {10, 10, 10}, phi[3] = {30, 30, 30};
    const auto s = Etoile(u, i, phi);
    Configurer(2, 0, 0);
    Pas(s, 50.0, 60 * 5000);
    // 5000 samples make one second, so the run lasts 60 s: 5976 W over a sixtieth of an hour is
    // 99.6 Wh, a third of it per phase.
    const double attendu = 3 * 2300 * std::cos(M_PI / 6) * 60.0 / 3600.0;
    EXPECT_NEAR(SommeEnergie[0][3], attendu, 0.005 * attendu);
    EXPECT_NEAR(SommeEnergie[0][0], attendu / 3, 0.005 * attendu / 3);
    INIT_ENERGIE_NEW();
    EXPECT_EQ(SommeEnergie[0][3], 0.0);
    EXPECT_EQ(Cpt_EPA_IT_En[0], 0);

    // Ten hours of 10 kW windows of 200 samples at 200 us still add up.
    RAZ_FENETRE_EPA();
    const double ts = 200e-6;
    // Hours per sample, 200 us / 3600 = 5.56e-8. A window then adds 10000 x 200 x 5.56e-8 = 0.111
    // Wh, and 900000 windows make 100000 Wh. A single-precision sum would move in steps of 0.0078
    // near that total, and the rounding of each addition would exceed the tolerance.
    CoefPuissance[0][0] = static_cast<float>(1.0 / (1.0 / ts) / 3600.0);
    CoefPuissance[0][1] = CoefPuissance[0][2] = 0.0f;
    const long fenetres = static_cast<long>(10 * 3600 / (200 * ts));
    for (long w = 0; w < fenetres; ++w) {
        ValRMSEPA_New[0] = 10000;
        ValRMSEPA_New[1] = 1;
        PActive_P[0] = 10000.0f;
        FactPuissance_FP[0] = 1.0f;
        Cpt_EPA_IT[0] = 200;
        // Called directly, without the sample chain, with its inputs rewritten before each call so
        // that every window stands for the same 10 kW.
        CALCUL_Q_ET_GLOBAL(0);
    }
    EXPECT_NEAR(SommeEnergie[0][0], 100000.0, 10.0);
}

TEST_F(EpaMesure, SaturatedAndSilentInputsStayFinite) {
    Configurer(2, 0, 0);
    std::vector<SignalEPA> s(6);
    // The peak is about 7071 V, which Code limits to 0 or 65535. The other five inputs stay at
    // zero, so the same run also covers ratios whose RMS is null.
    s[0].rms = 5000.0;   // far beyond the range: the codes clip
    Pas(s, 50.0, 12000);
    // exchange lowers the overflow flag as it reads it, so it does not stay raised for later
    // tests.
    EXPECT_EQ(DepassementCAN.exchange(0), 1);
    for (int p = 0; p < 16; ++p) {
        EXPECT_TRUE(std::isfinite(PActive_P[p]) && std::isfinite(PReactive_Q[p]) && std::isfinite(PApparente_S[p]) &&
                    std::isfinite(FactPuissance_FP[p]) && std::isfinite(VraiAnglePH[p]))
            << p;
    }
    for (int c = 0; c < 12; ++c) EXPECT_TRUE(std::isfinite(AngleButter[c]) && std::isfinite(ButterY[c][2])) << c;
    for (int k = 0; k < 61; ++k) {
        CALCUL_INST_EPA(static_cast<char>(k));
        EXPECT_LE(std::abs(ValInst_EPA[k]), 32000) << k;
    }
}

TEST_F(EpaMesure, VoltageCrossingsGiveThePhasorAngles) {
    Configurer(2, 0, 0);
    const double u[3] = {230, 230, 230}, i[3] = {10, 10, 10}, phi[3] = {0, 0, 0};
    const auto s = Etoile(u, i, phi);
    Pas(s, 50.0, 1000);
    // The value 3 shows that the crossings are ready for CALC_TETA_U_EPA, which sets it back to 0
    // once it has used them.
    ASSERT_EQ(Calc_Test_Epa[0], 3);
    CALC_TETA_U_EPA(0);
    EXPECT_EQ(Calc_Test_Epa[0], 0);
    // U2 crosses 120 degrees after U1 (-120), U3 240 degrees after (+120).
    EXPECT_NEAR(TetaU[0][1] * 180.0 / M_PI, 360.0 - 120.0, 1.0);
    // TetaU is in radians. One sample is 3.6 degrees at 50 Hz and the 240 degree delay is 66.67
    // samples, so whole samples would give 237.6 or 241.2; the 1 degree tolerance requires
    // crossings placed between samples.
    EXPECT_NEAR(TetaU[0][2] * 180.0 / M_PI, 360.0 - 240.0, 1.0);
}

}  // namespace
