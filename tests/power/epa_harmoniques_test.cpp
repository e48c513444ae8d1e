// Harmonic analysis of the power analysis: the copy hand-over, the transform's bins, harmonic
// levels and THD of a distorted voltage, the harmonics a network class leaves out, and the
// suspension outside the frequency range.
#include <gtest/gtest.h>

#include <cmath>

#include "epa_fixture.h"

namespace {

class EpaHarmoniques : public EpaBench {
protected:
    // Runs the chain long enough to measure the frequency and fill the ring, then takes one
    // copy and transforms it.
    void Analyser(const std::vector<SignalEPA>& s, double f) {
        Pas(s, f, 6000);
        AttenteDelaiFFT.store(0);
        Echantillon(s, f);
        ASSERT_EQ(AppelCalculFFT.load(), 1);
        FFT_EPA();
    }
    static uint16_t Entree(int input, int h) { return TabHarmoniqueFFT[input * 50 + h - 1]; }
};

TEST_F(EpaHarmoniques, DistortedVoltageLevelsAndThd) {
    Configurer(2, 0, 0);
    const double u[3] = {230, 230, 230}, i[3] = {10, 10, 10}, phi[3] = {0, 0, 0};
    auto s = Etoile(u, i, phi);
    const double h[][2] = {{3, 5}, {5, 3}, {7, 2}, {11, 4}, {13, 2}, {23, 1}};
    double somme = 0;
    for (const auto& x : h) {
        s[0].harmoniques.push_back({x[0], x[1], 17.0 * x[0]});
        somme += x[1] * x[1];
    }
    Analyser(s, 50.0);
    EXPECT_EQ(AppelCalculFFT.load(), 0);
    EXPECT_EQ(OnAunNouveauFFT.load(), 1);
    EXPECT_EQ(Entree(0, 1), 6000);   // any real fundamental saturates the entry
    for (const auto& x : h) EXPECT_NEAR(Entree(0, static_cast<int>(x[0])), x[1] * 10, 2) << "h" << x[0];
    for (int k : {2, 4, 6, 9, 17, 31, 49}) EXPECT_LE(Entree(0, k), 2) << "h" << k;
    EXPECT_NEAR(ThdFFT[0], std::sqrt(somme) * 10, 3);
    // A pure sine: a THD near 0.
    EXPECT_LE(ThdFFT[2], 2);
    // The fundamental RMS of the next window takes the THD out of the RMS.
    JusquaFinFenetre(s, 50.0);
    const double t = ThdFFT[0] / 1000.0;
    EXPECT_EQ(ValFondEPA[0], static_cast<int16_t>(ValRMSEPA_New[0] / std::sqrt(1 + t * t)));
}

TEST_F(EpaHarmoniques, BinsDelayAndPointsFollowTheFrequency) {
    Configurer(2, 0, 0);
    const double u[3] = {230, 230, 230}, i[3] = {10, 10, 10}, phi[3] = {0, 0, 0};
    const auto s = Etoile(u, i, phi);
    Pas(s, 50.0, 6000);
    AttenteDelaiFFT.store(0);
    Echantillon(s, 50.0);
    EXPECT_EQ(AttenteDelaiFFT.load(), 20);
    // 1024 points of 6 inputs end at the ring position of the newest sample.
    EXPECT_EQ((PointDep + 6 * 1024) % 180000, Cpt_TabFFT);
    // 50 Hz, 200 us, N = 1024: the fundamental is bin 10 (20.48 floats rounded to 20), its
    // power read from floats 14..27.
    EXPECT_EQ(ARRONDIT_REELLE(2 * 50.0f * 200e-6f * 1024), 20);
    FFT_EPA();
    EXPECT_EQ(cNbPointsFFT, 1024);

    // 25 Hz: the next copy takes 2048 points and waits 40 ticks.
    Reinitialiser();
    Pas(s, 25.0, 6000);
    AttenteDelaiFFT.store(0);
    Echantillon(s, 25.0);
    FFT_EPA();
    EXPECT_EQ(cNbPointsFFT, 2048);
    ReseauCalculerFFT = 0;
    AttenteDelaiFFT.store(0);
    Echantillon(s, 25.0);
    EXPECT_EQ(AttenteDelaiFFT.load(), 40);
    EXPECT_EQ((PointDep + 6 * 2048) % 180000, Cpt_TabFFT);
}

TEST_F(EpaHarmoniques, OrdersBeyondTheClassOrNyquistAreZero) {
    Configurer(2, 0, 0);
    const double u[3] = {230, 230, 230}, i[3] = {10, 10, 10}, phi[3] = {0, 0, 0};
    auto s = Etoile(u, i, phi);
    // 100 Hz in the 50 Hz class: harmonics 48..50 are not computed.
    s[0].harmoniques.push_back({24, 5, 0});
    Analyser(s, 100.0);
    EXPECT_NEAR(Entree(0, 24), 50, 3);
    for (int k = 48; k <= 50; ++k) EXPECT_EQ(Entree(0, k), 0) << k;
    // 60 Hz: harmonic h sits at bin 12.3 h; the bins of 41 and above pass bin 511.
    Reinitialiser();
    s[0].harmoniques.clear();
    s[0].harmoniques.push_back({40, 3, 0});
    Analyser(s, 60.0);
    EXPECT_NEAR(Entree(0, 40), 30, 3);
    for (int k = 42; k <= 50; ++k) EXPECT_EQ(Entree(0, k), 0) << k;
}

TEST_F(EpaHarmoniques, OutsideTheRangeTheCopyStaysPending) {
    Configurer(2, 0, 0);
    const double u[3] = {230, 230, 230}, i[3] = {10, 10, 10}, phi[3] = {0, 0, 0};
    const auto s = Etoile(u, i, phi);
    Pas(s, 50.0, 2000);
    AttenteDelaiFFT.store(0);
    Echantillon(s, 50.0);
    ASSERT_EQ(AppelCalculFFT.load(), 1);
    Freq_Epa[0] = 5.0f;
    FFT_EPA();
    EXPECT_EQ(AppelCalculFFT.load(), 1);
    EXPECT_EQ(OnAunNouveauFFT.load(), 0);
    EXPECT_EQ(TabHarmoniqueFFT[0], 0);
    Freq_Epa[0] = 1300.0f;
    FFT_EPA();
    EXPECT_EQ(AppelCalculFFT.load(), 1);
    Freq_Epa[0] = 50.0f;
    FFT_EPA();
    EXPECT_EQ(AppelCalculFFT.load(), 0);
    EXPECT_EQ(OnAunNouveauFFT.load(), 1);
}

TEST_F(EpaHarmoniques, FastRingIsReadByWholeRows) {
    // Fast class: rows of 12 words; the copy ends at the reader's row x 12.
    Config.C.FreqParDef = 1;
    Configurer(2, 0, 0);
    ASSERT_EQ(VitesseEPA_Rapide, 1);
    const double f = 400.0, ts = 20e-6;
    const int lignes = 6000;
    for (int r = 0; r < lignes; ++r) {
        const double a = 2 * M_PI * f * r * ts;
        for (int c = 0; c < 12; ++c) {
            double v = std::sin(a - c * 0.3);
            if (c == 2) v += 0.05 * std::sin(5 * a);   // 5 % of harmonic 5 on U2
            TabEPA_Rapide[r * 12 + c] = static_cast<uint16_t>(32768 + 10000 * v);
        }
    }
    AttenteDelaiFFT.store(1000000);
    EcrTabEPA_Rapide.store(lignes - 1);
    CHARGE_EPA();
    EXPECT_NEAR(Freq_Epa[0], 400.0f, 1.0f);
    AttenteDelaiFFT.store(0);
    EcrTabEPA_Rapide.store(lignes);
    CHARGE_EPA();
    ASSERT_EQ(AppelCalculFFT.load(), 1);
    EXPECT_EQ(Cpt_TabFFT, static_cast<uint32_t>(lignes * 12));
    FFT_EPA();
    EXPECT_NEAR(Entree(2, 5), 50, 3);
    EXPECT_LE(Entree(0, 5), 2);
}

}  // namespace
