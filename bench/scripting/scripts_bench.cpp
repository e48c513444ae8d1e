// Cost of the function-channel scripts on one sample row (24 one-line scripts, and one slot),
// and of six automatic measurements over the 1,000 chart points. Goals: a row of 24 scripts
// within 40 us (2.5x real time at the 100 us base period, 5x at 200 us), one slot within 3 us,
// six measurements within 1.2 ms of the 20 ms display period. The counters give the real-time
// ratios at both base periods.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>

#include "acquisition/board_slots.h"
#include "core/echelle_voie.h"
#include "app/threads.h"
#include "core/varconf.h"
#include "display/tabcyc.h"
#include "platform/root.h"
#include "scripting/etat_scripts.h"
#include "scripting/mesures.h"
#include "scripting/moteur.h"
#include "scripting/services.h"
#include "ui/zones.h"

namespace {

// Shared by both script benchmarks: Scripts() puts the input codes in words 0 and 1, and the loops
// read back word 72 for a single script or word 95 for the last of 24 (72 + 23).
uint16_t Ligne[98];

// Runs its set-up once per process; later calls return as soon as the path is non-empty. The exit
// handler is registered after the static string is constructed, so it runs before that string is
// destroyed and can still read the path.
void Racine() {
    static std::string racine;
    if (!racine.empty()) return;
    char modele[] = "/tmp/vkr-bench-XXXXXX";
    racine = mkdtemp(modele);
    std::atexit([] { std::filesystem::remove_all(racine); });
    SetRootDir(racine);
    PrepareRoot();
}

void Scripts(int n) {
    Racine();
    std::memset(&Config, 0, sizeof Config);
    std::memset(Script, 0, sizeof Script);
    std::memset(NbVoieParCarte, 0, sizeof NbVoieParCarte);
    NbVoieParCarte[0] = 8;
    NbVoieParCarte[7] = static_cast<char>(n);
    Config.OnOffPap.ValiditeFonction = 1;
    Config.NombreFonctionsActives = static_cast<char>(n);
    for (int ch = 0; ch < 96; ++ch) {
        // Names are space-padded over 26 bytes, with no terminator written here; the 3-byte copies
        // below keep that padding.
        std::memset(Config.NomVoie[ch], ' ', 26);
        MinVoie[ch] = -10;
        MaxVoie[ch] = 10;
    }
    std::memcpy(Config.NomVoie[0], "In1", 3);
    std::memcpy(Config.NomVoie[1], "In2", 3);
    // Stops all 24 engines, not just the first n, because the one-script case runs in the same
    // process after the 24-script case. The lock is taken afresh for each slot.
    for (int i = 0; i < 24; ++i) {
        std::lock_guard<std::mutex> l(verrou);
        quit_moteur_script(static_cast<char>(i));
    }
    for (int i = 0; i < n; ++i) std::snprintf(Script[i][0], 200, "function='In1'*2+'In2';");
    LANCEMENT_TOUS_SCRIPTS();
    Ligne[0] = 30000;
    Ligne[1] = 40000;
}

// An invariant rate is value times iterations over elapsed time, so a row costing 40 us gives
// 100/40 = 2.5 and 200/40 = 5.
void Ratios(benchmark::State& state) {
    state.counters["x_temps_reel_100us"] = benchmark::Counter(100e-6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["x_temps_reel_200us"] = benchmark::Counter(200e-6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Ligne24Scripts(benchmark::State& state) {
    Scripts(24);
    for (auto _ : state) {
        CAL_VALFONC_ALL(Ligne);
        benchmark::DoNotOptimize(Ligne[95]);
    }
    Ratios(state);
}
BENCHMARK(BM_Ligne24Scripts);

void BM_LigneUnScript(benchmark::State& state) {
    Scripts(1);
    for (auto _ : state) {
        CAL_VALFONC_ALL(Ligne);
        benchmark::DoNotOptimize(Ligne[72]);
    }
    Ratios(state);
}
BENCHMARK(BM_LigneUnScript);

void BM_SixMesures(benchmark::State& state) {
    Racine();
    std::memset(&Config, 0, sizeof Config);
    VraiLongueurCyc = 1000;
    PointeurCyclique.store(999);
    BDT_Curseur = 1000;
    // Each channel gets its own sine period, from 50 points on channel 0 (20 periods in the table)
    // to 100 on channel 5 (10 periods).
    for (int r = 0; r < 1000; ++r)
        for (int ch = 0; ch < 6; ++ch)
            ECRIRE_MOT_CYC(TabCyclique, r, ch,
                           static_cast<uint16_t>(32768 + 20000 * std::sin(2 * M_PI * r / (50.0 + 10 * ch))));
    const int fonctions[6] = {8, 17, 16, 10, 12, 6};
    Config.Nombre_Calcul = 6;
    for (int p = 0; p < 6; ++p) Config.Param_Math[p] = {static_cast<char>(p), static_cast<char>(fonctions[p])};
    char label[16], fname[24], valeur[20];
    for (auto _ : state) {
        // One iteration covers all six measurements, so the reported time compares directly with
        // the 1.2 ms goal.
        for (int p = 0; p < 6; ++p) {
            CALCUL_MATH(static_cast<char>(p));
            CALCUL_PARA(label, fname, valeur, static_cast<char>(p));
        }
        benchmark::DoNotOptimize(valeur);
    }
}
BENCHMARK(BM_SixMesures);

}  // namespace
