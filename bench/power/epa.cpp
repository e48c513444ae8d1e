// Power-analysis costs: the per-sample chain (filters, frequency, crossings, window sums and the
// harmonic ring) at the fastest rate (fast class, 10 us, two networks, 12 inputs: 100,000 rows
// a second; goal 20 x real time) and in the 50 Hz class with four networks at 200 us; one
// harmonic pass over 12 inputs of 4096 points (goal 10 ms); the codes of 61 parameters (goal
// 20 us). The counter "temps_reel" is how many times faster than the samples arrive.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include "acquisition/flux_rapide.h"
#include "acquisition/etat_partage.h"
#include "acquisition/temps_reel.h"
#include "app/ticks.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "power/epa_calcul.h"
#include "power/epa_ecrans.h"
#include "power/services.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/zones.h"

namespace {

// Derived globals of a three-phase star analysis, as the coherence pass leaves them.
void Preparer(int reseaux, bool rapide) {
    std::memset(&Config, 0, sizeof Config);
    Config.Valid_Epa_1000 = 1;
    Config.C.NbPhase = 2;
    Config.C.NbPeriodeCalcul = 2;
    Config.C.FreqParDef = rapide ? 2 : 0;
    Config.C.SavNbParametres = 61;
    NombreDeReseau = static_cast<char>(reseaux - 1);
    SimulPince = 0;
    VitesseEPA_Rapide = rapide ? 1 : 0;
    PeriodeBase_EPA = rapide ? 10 : 200;
    NbVoieEPARap = rapide ? 12 : 6 * reseaux;
    VoieFFTMax = NbVoieEPARap - 1;
    MaxTabEPA_Rapide = rapide ? 15000 : 180000 / NbVoieEPARap;
    for (int n = 0; n < 4; ++n) {
        Cal_EPA_Volt[n] = 19;
        Cal_EPA_Amp[n] = 15;
        for (int k = 0; k < 6; ++k) {
            CoefEPA[n][k] = (k % 2 == 0 ? 1000.0f : 50.0f) / 52428.0f;
            CoefDecalageRMS[6 * n + k] = 32768;
        }
    }
    for (int k = 0; k < 61; ++k) {
        t_ParamEPA d{0};
        d.SetGrandeurEPA(static_cast<uint32_t>(k % 7));
        d.SetVoieEPA(static_cast<uint32_t>(k % 4));
        d.SetNumHarm(2 + static_cast<uint32_t>(k % 40));
        d.SetChgUnite(1);
        BitValeur[k] = d;
    }
    INIT_GLOBAL();
    RAZ_CHAINE_EPA();
    RAZ_FENETRE_EPA();
    RAZ_FFT_EPA();
    AttenteDelaiFFT.store(1 << 30);
}

double Signal(int c, long r, double f, double ts) {
    return 32768.0 + 12000.0 * std::sin(2 * M_PI * f * r * ts - (c / 2) * 2.0944 - (c % 2) * 0.5);
}

void BM_ChaineRapide_DeuxReseaux(benchmark::State& state) {
    Preparer(2, true);
    for (int r = 0; r < 15000; ++r)
        for (int c = 0; c < 12; ++c) TabEPA_Rapide[r * 12 + c] = static_cast<uint16_t>(Signal(c, r, 1000.0, 10e-6));
    int lec = 0;
    for (auto _ : state) {
        LecTabEPA_Rapide.store(lec);
        EcrTabEPA_Rapide.store(lec);
        CALCUL_EPA_CHAQUE_IT();
        if (++lec >= 15000) lec = 0;
    }
    state.counters["lignes_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["temps_reel"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 100000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChaineRapide_DeuxReseaux);

void BM_ChaineNormale_QuatreReseaux(benchmark::State& state) {
    Preparer(4, false);
    static tMalloc_IT bloc;
    Mal_IT200 = &bloc;
    for (int r = 0; r < cTailleTabIT; ++r)
        for (int c = 0; c < 24; ++c) bloc.TabLecCAN[r][c] = static_cast<uint16_t>(Signal(c, r, 50.0, 200e-6));
    int lec = 0;
    for (auto _ : state) {
        bloc.LecTabIT.store(static_cast<uint16_t>(lec));
        CALCUL_EPA_CHAQUE_IT();
        if (++lec >= cTailleTabIT) lec = 0;
    }
    Mal_IT200 = nullptr;
    state.counters["temps_reel"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 5000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChaineNormale_QuatreReseaux);

void BM_Harmoniques_12Entrees_4096(benchmark::State& state) {
    Preparer(2, true);
    Freq_Epa[0] = Freq_Epa[1] = 12.0f;   // N = 4096
    cNbPointsFFT = 4096;
    for (int r = 0; r < 15000; ++r)
        for (int c = 0; c < 12; ++c) TabEPA_Rapide[r * 12 + c] = static_cast<uint16_t>(Signal(c, r, 12.0, 10e-6));
    for (auto _ : state) {
        state.PauseTiming();
        AttenteDelaiFFT.store(0);
        EcrTabEPA_Rapide.store(14000);
        ACQUISITION_FFT_EPA();
        state.ResumeTiming();
        FFT_EPA();
    }
}
BENCHMARK(BM_Harmoniques_12Entrees_4096)->Unit(benchmark::kMillisecond);

void BM_Codes_61Parametres(benchmark::State& state) {
    Preparer(2, false);
    for (auto _ : state) {
        for (int k = 0; k < 61; ++k) CALCUL_INST_EPA(static_cast<char>(k));
        benchmark::DoNotOptimize(Valeur_Epa);
    }
}
BENCHMARK(BM_Codes_61Parametres)->Unit(benchmark::kMicrosecond);

// One refresh of the real-time page with all four views, two networks and 61 parameters at
// 1280x800 on image surfaces; goal 4 ms (a fifth of the 20 ms periodic display). The counter
// "marge" is 4 ms over the time of one refresh.
void BM_Page_QuatreVues(benchmark::State& state) {
    Preparer(2, false);
    INIT_ECRAN_SANS_X();
    DEFINI_COULEUR();
    INIT_GLOBAL_UTF_8();
    Config.CoulReticule = 0xC0C0C0;
    tConfigEPA_7381_1& c = Config.C;
    c.ValiditeVisuScope = c.ValiditeVisuFFT = c.ValiditeVisuParam = c.ValiditeVisuVecteur = 1;
    for (int k = 0; k < 61; ++k) {
        AJOUT_ONOFF(&Config.OnOffEPA, k);
        Config.CouleurParam[k] = 0xFFFF00;
    }
    for (int e = 0; e < 12; ++e) {
        AJOUT_ONOFF(&Config.OnOffEPA_FFT, e);
        Config.CoulVoieEtoile[e] = 0x00FF00 + e;
        for (int h = 1; h <= 50; ++h) TabHarmoniqueFFT[e * 50 + h - 1] = static_cast<uint16_t>(h == 1 ? 1000 : 500 / h);
    }
    DEMARRE_FOND_EPA();
    for (auto _ : state) {
        AFF_GRA_EPA();
        PutsEnregistres().clear();
    }
    const double s = state.iterations() > 0 ? 1.0 : 0.0;
    state.counters["marge"] = benchmark::Counter(0.004 * s * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
    LIBERER_ECRAN();
}
BENCHMARK(BM_Page_QuatreVues)->Unit(benchmark::kMillisecond);

}  // namespace
