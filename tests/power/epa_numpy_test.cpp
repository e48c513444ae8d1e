// Dump for the independent numpy check (tests/power/epa_numpy.py): an unbalanced star network
// with a distorted U1 runs through the chain; the window results, the scale coefficients, the
// samples the harmonic copy took and the harmonic entries are written as JSON to the path in
// VKR_EPA_DUMP. Without it the test only checks that the dump is complete.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "epa_fixture.h"

namespace {

using EpaNumpy = EpaBench;

template <typename T>
std::string Liste(const T* v, int n, double facteur = 1.0) {
    std::ostringstream o;
    o.precision(10);
    o << '[';
    for (int i = 0; i < n; ++i) o << (i ? "," : "") << static_cast<double>(v[i]) * facteur;
    o << ']';
    return o.str();
}

TEST_F(EpaNumpy, UnbalancedStarWithHarmonics) {
    Configurer(2, 0, 0);
    const double u[3] = {230, 220, 240}, i[3] = {10, 8, 12}, phi[3] = {30, 0, 45};
    auto s = Etoile(u, i, phi);
    const double h[][2] = {{3, 5}, {5, 3}, {7, 2}, {11, 4}, {13, 2}, {23, 1}};
    for (const auto& x : h) s[0].harmoniques.push_back({x[0], x[1], 17.0 * x[0]});
    Pas(s, 50.0, 6000);
    JusquaFinFenetre(s, 50.0);
    AttenteDelaiFFT.store(0);
    Echantillon(s, 50.0);
    ASSERT_EQ(AppelCalculFFT.load(), 1);
    std::vector<float> copie(DataFFT[0], DataFFT[0] + 2 * cNbPointsFFT);
    const int n = cNbPointsFFT;
    FFT_EPA();

    float coef[6], decal[6];
    for (int k = 0; k < 6; ++k) {
        coef[k] = CoefEPA[0][k];
        decal[k] = static_cast<float>(CoefDecalageRMS[k]);
    }
    std::vector<float> reels(n);
    for (int j = 0; j < n; ++j) reels[j] = copie[2 * j];
    std::ostringstream o;
    o.precision(10);
    o << "{\"freq\":" << Freq_Epa[0] << ",\"ts\":" << PeriodeBase_EPA * 1e-6 << ",\"n\":" << n
      << ",\"scene\":{\"u\":" << Liste(u, 3) << ",\"i\":" << Liste(i, 3) << ",\"phi\":" << Liste(phi, 3)
      << ",\"harm\":[[3,5],[5,3],[7,2],[11,4],[13,2],[23,1]]}"
      << ",\"coef\":" << Liste(coef, 6) << ",\"decal\":" << Liste(decal, 6)
      << ",\"rms\":" << Liste(ValRMSEPA_New, 6) << ",\"p\":" << Liste(PActive_P, 4) << ",\"q\":" << Liste(PReactive_Q, 4)
      << ",\"s\":" << Liste(PApparente_S, 4) << ",\"pf\":" << Liste(FactPuissance_FP, 4)
      << ",\"copie\":" << Liste(reels.data(), n) << ",\"harmoniques\":" << Liste(TabHarmoniqueFFT, 50)
      << ",\"thd\":" << ThdFFT[0] << "}";
    const std::string json = o.str();
    EXPECT_GT(json.size(), 5000u);
    if (const char* chemin = std::getenv("VKR_EPA_DUMP")) {
        FILE* f = std::fopen(chemin, "w");
        ASSERT_NE(f, nullptr);
        std::fputs(json.c_str(), f);
        std::fclose(f);
    }
}

}  // namespace
