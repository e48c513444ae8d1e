// Emulated stream cost: one sample generated (INC_ENTREE_200_SIMUL, SIMUL_VOIE) and stepped
// through LANCER_5MSEC with the per-sample, 5 ms and print-head hooks as they stand. The ratio
// counter compares the samples per second with the 10,000 per second of the 100 us base period.
#include <benchmark/benchmark.h>

#include "acquisition/echant_min.h"
#include "acquisition/etat_partage.h"
#include "acquisition/temps_reel.h"
#include "app/demarrage.h"
#include "app/ticks.h"
#include "core/type.h"

namespace {

void BM_SimulVoie_Lancer5msec(benchmark::State& state) {
    cPeriodeIT200 = 100;
    RAZ_TICKS();
    RAZ_SIMUL_VOIE();
    DEMARRAGE_IT();
    Mal_IT200->DemarrageIT.store(1);
    for (auto _ : state) {
        INC_ENTREE_200_SIMUL();
        LANCER_5MSEC();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["samples_per_s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["x_100us_base"] = benchmark::Counter(n / 10000.0, benchmark::Counter::kIsRate);
    FREE_(Mal_IT200);
    RAZ_TICKS();
}
BENCHMARK(BM_SimulVoie_Lancer5msec);

}  // namespace
