// Spectrum of the FFT window: the order of the samples taken from the ring, the window
// functions, a constant input, settings poked out of range, and the dump the numpy check
// (tests/acquisition/spectre_numpy.py) recomputes: synthetic signals pushed through the
// per-sample filling, for each size and window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "acquisition/etat_partage.h"
#include "acquisition/flux_rapide.h"
#include "acquisition/spectre_fft.h"
#include "core/varconf.h"
#include "display/scroll.h"
#include "ui/contexte_graphique.h"

namespace {

// Feeds made-up input codes into the acquisition ring and checks the FFT window taken from it and
// the resulting spectrum. SetUp saves the global settings and opens the conditions under which
// ACQUISITION_FFT stores samples; TearDown puts the settings back. Pousser stores codes at
// CptAcquFFT, then RECUPERER_POINT_FFT or RECALCULER_FFT works on the NbSampleFFT samples just
// before that position. The ring itself is not cleared between tests, so a test must fill its
// whole window before judging a spectrum.
class Spectre : public ::testing::Test {
 protected:
  void SetUp() override {
    sauve_ = Config;
    sauveCtx_ = ContexteGraphique;
    Config.Valid_Epa_1000 = 0;
    // Must stay the channel whose TabLecEntree slot Pousser writes, or the ring receives another
    // input's code.
    Config.VoieFFT = 3;
    Config.NombreEchantillonFFT = 0;
    Config.TypeFenetreFFT = 0;
    ContexteGraphique.ValiditeFFT = 1;
    ContexteGraphique.FreezeEcran = 0;
    ContexteGraphique.PageGraphique = cPG_TR;
    HorlogeFFT_Rapide.store(0);
    CptAcquFFT.store(0);
  }
  void TearDown() override {
    Config = sauve_;
    ContexteGraphique = sauveCtx_;
    CptAcquFFT.store(0);
    TabLecEntree[3] = 0;
  }
  // Pushes codes through the per-sample filling of the ring.
  void Pousser(const std::vector<uint16_t>& codes) {
    // One filling call per code; while the filling is stopped, a code is dropped without any sign
    // here.
    for (uint16_t c : codes) {
      TabLecEntree[3] = c;
      ACQUISITION_FFT();
    }
  }
  tConfig_7381_1 sauve_;
  tContexteGraphique sauveCtx_;
};

TEST_F(Spectre, TheNSamplesBeforeTheWritePositionWrapOverTheRingEnd) {
  for (int i = 0; i < cTailleRingFFT; ++i) TabEPA_Rapide[i] = static_cast<uint16_t>(i % 50000);
  CptAcquFFT.store(100);
  RECUPERER_POINT_FFT();
  ASSERT_EQ(NbSampleFFT, 512);
  for (int k = 0; k < 512; ++k) {
    // With the write position at 100, the newest 100 samples lie in slots 0-99 and the 412 older
    // ones in 179588-179999. The window runs oldest first, so k = 411 reads slot 179999 and k =
    // 412 reads slot 0.
    const int i = k < 412 ? 179588 + k : k - 412;
    // Real and imaginary parts alternate, and mid-scale 32768 is taken off: slot 179588 holds
    // 29588, which gives -3180.
    ASSERT_EQ(DonneeFFT[2 * k], static_cast<float>(i % 50000 - 32768)) << k;
    ASSERT_EQ(DonneeFFT[2 * k + 1], 0.0f);
  }
}

TEST_F(Spectre, PerSampleFillingStopsWhileFrozenOrWhenTheStreamRuns) {
  Pousser({1, 2, 3});
  EXPECT_EQ(CptAcquFFT.load(), 3);
  ContexteGraphique.FreezeEcran = 1;   // kept as the recorder does: a frozen display stops it
  Pousser({4});
  ContexteGraphique.FreezeEcran = 0;
  HorlogeFFT_Rapide.store(1);
  Pousser({5});
  HorlogeFFT_Rapide.store(0);
  ContexteGraphique.ValiditeFFT = 0;
  Pousser({6});
  EXPECT_EQ(CptAcquFFT.load(), 3);
  EXPECT_EQ(TabEPA_Rapide[2], 3);
  ContexteGraphique.ValiditeFFT = 1;
  // From the last slot, 7 fills the end of the ring and 8 wraps to slot 0, leaving the position at
  // 1.
  CptAcquFFT.store(cTailleRingFFT - 1);
  Pousser({7, 8});
  EXPECT_EQ(TabEPA_Rapide[cTailleRingFFT - 1], 7);
  EXPECT_EQ(TabEPA_Rapide[0], 8);
  EXPECT_EQ(CptAcquFFT.load(), 1);
}

TEST_F(Spectre, WindowsAreCentredAndBlackmanFallsToZeroAtItsEdges) {
  const int N = 4096;
  struct Cas {
    int type;
    double bord, centre;
  } cas[] = {{0, 1.0, 1.0}, {1, 0.0, 1.0}, {2, 0.08, 1.0}, {3, 0.004, 1.0}, {7, 1.0, 1.0}};
  // Type 7 is outside the settings used elsewhere here and must weigh 1, like type 0. The peak is
  // at N / 2 = 2048, not between two samples, so 1948 and 2148 must match.
  for (const Cas& c : cas) {
    EXPECT_NEAR(FENETRE_FFT(c.type, 0, N), c.bord, 1e-9) << c.type;
    EXPECT_NEAR(FENETRE_FFT(c.type, N / 2, N), c.centre, 1e-9) << c.type;
    // Symmetric about the centre.
    EXPECT_NEAR(FENETRE_FFT(c.type, N / 2 - 100, N), FENETRE_FFT(c.type, N / 2 + 100, N), 1e-9);
  }
}

TEST_F(Spectre, MidScaleInputGivesAnAllZeroSpectrum) {
  Config.NombreEchantillonFFT = 3;
  for (int type = 0; type <= 3; ++type) {
    Config.TypeFenetreFFT = static_cast<char>(type);
    // Fills the whole 4096-point window, so no older code from the ring can add energy.
    Pousser(std::vector<uint16_t>(4096, 32768));
    RECALCULER_FFT();
    for (int k = 0; k < 4096; ++k) ASSERT_LT(std::fabs(DonneeFFT[k]), 1e-3f) << type << " " << k;
  }
}

TEST_F(Spectre, SettingsPokedOutOfRangeIndexNothingBeyondTheTables) {
  Config.VoieFFT = static_cast<char>(200);
  Config.NombreEchantillonFFT = 9;
  // An unusable channel falls back to 0, while the size index is held to its ends: 9 gives 32768
  // points and -4 gives 512.
  EXPECT_EQ(VOIE_FFT(), 0);
  EXPECT_EQ(NOMBRE_POINTS_FFT(), 32768);
  Config.NombreEchantillonFFT = -4;
  EXPECT_EQ(NOMBRE_POINTS_FFT(), 512);
  TabLecEntree[0] = 40000;
  // Pousser puts 1 on channel 3, but the ring must take channel 0's 40000.
  Pousser({1});
  EXPECT_EQ(TabEPA_Rapide[0], 40000);
  Config.NombreEchantillonFFT = 9;
  Config.TypeFenetreFFT = 3;
  RECALCULER_FFT();
  EXPECT_EQ(NbSampleFFT, 32768);
  // A negative write position has no expected values; the call only has to return.
  CptAcquFFT.store(-7);
  RECUPERER_POINT_FFT();
  CptAcquFFT.store(0);
}

// Dump for the numpy check: with VKR_FFT_DUMP set, one raw file per case (N codes as float32,
// then the N magnitudes) and an index of the cases.
TEST_F(Spectre, DumpForTheNumpyCheck) {
  const char* dossier = std::getenv("VKR_FFT_DUMP");
  struct Signal {
    const char* nom;
    std::function<double(int n, int N)> f;
  };
  const double pi = M_PI;
  // All signals stay within 16-bit codes; the largest swing is 21000 around 32768. Whole cycle
  // counts such as 37 fall exactly on a bin, whereas 50.3 spreads over its neighbours.
  const std::vector<Signal> signaux = {
      {"sine", [pi](int n, int N) { return 32768 + 20000 * std::sin(2 * pi * 37 * n / N); }},
      {"two_sines",
       [pi](int n, int N) {
         return 32768 + 15000 * std::sin(2 * pi * 21 * n / N) + 6000 * std::sin(2 * pi * 90 * n / N + 1);
       }},
      {"between_bins", [pi](int n, int N) { return 32768 + 20000 * std::sin(2 * pi * 50.3 * n / N); }},
      {"dc_mid", [](int, int) { return 32768.0; }},
      {"dc_offset", [](int, int) { return 41000.0; }},
      {"square", [](int n, int N) { return (n * 16 / N) % 2 ? 32768 - 15000.0 : 32768 + 15000.0; }},
  };
  std::string index = "[";
  int numero = 0;
  for (int taille : {0, 3, 6}) {
    for (int type = 0; type <= 3; ++type) {
      for (const Signal& s : signaux) {
        Config.NombreEchantillonFFT = static_cast<char>(taille);
        Config.TypeFenetreFFT = static_cast<char>(type);
        const int N = TabNombreEchantillon[taille];
        std::vector<uint16_t> codes(N);
        for (int n = 0; n < N; ++n) codes[n] = static_cast<uint16_t>(std::lround(s.f(n, N)));
        // Start somewhere inside the ring so that most cases wrap over its end.
        CptAcquFFT.store(cTailleRingFFT - 1000 * (numero % 7));
        // Case 30, for example, starts at 178000 and its 4096 codes end at slot 2095.
        Pousser(codes);
        RECALCULER_FFT();
        ASSERT_EQ(NbSampleFFT, N);
        if (dossier != nullptr) {
          const std::string chemin = std::string(dossier) + "/cas" + std::to_string(numero) + ".bin";
          FILE* f = std::fopen(chemin.c_str(), "wb");
          ASSERT_NE(f, nullptr);
          // Codes go out before mid-scale is removed; float32 holds every 16-bit value exactly.
          std::vector<float> x(codes.begin(), codes.end());
          std::fwrite(x.data(), sizeof(float), x.size(), f);
          std::fwrite(DonneeFFT, sizeof(float), static_cast<size_t>(N), f);
          std::fclose(f);
        }
        char ligne[128];
        // The comma comes before every entry but the first, and an entry's place in the array is
        // the number in its file name.
        std::snprintf(ligne, sizeof ligne, "%s{\"n\":%d,\"fenetre\":%d,\"signal\":\"%s\"}", numero ? "," : "", N,
                      type, s.nom);
        index += ligne;
        ++numero;
      }
    }
  }
  index += "]";
  // Written last, so a failed assertion in the loop leaves no new index.
  if (dossier != nullptr) {
    FILE* f = std::fopen((std::string(dossier) + "/index.json").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(index.c_str(), f);
    std::fclose(f);
  }
}

}  // namespace
