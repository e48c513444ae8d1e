// Costs of the spectrum and XY views against the 20 ms display period, on headless zones: one
// spectrum pass (RECALCULER_FFT + CALCUL_GRAPHIQUE_FFT into a 600 x 400 window, Blackman) for
// N = 512, 4096, 32768 (512 only under VKR_BENCH_SMOKE), reported with its ratio to 20 ms; the
// 5 ms tick part of a live XY point with 72 channels; the main-thread plot of 4 queued rows; one
// periodic refresh of the text page with 73 cells and of the bargraph showing 72 channels.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "acquisition/board_tables.h"
#include "acquisition/echant_min.h"
#include "acquisition/etat_partage.h"
#include "acquisition/flux_rapide.h"
#include "acquisition/spectre_fft.h"
#include "app/coherence.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/bargraphe.h"
#include "display/fft_fenetre.h"
#include "display/page_texte.h"
#include "display/reticule.h"
#include "display/scroll.h"
#include "display/valeurs_voie.h"
#include "display/xy.h"
#include "platform/root.h"
#include "platform/sysio.h"
#include "support/assets.h"
#include "support/boards.h"
#include "banc_ecran.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/zones.h"
#include "platform/settle.h"

namespace {

// The hardware's settling waits (channel set-up, relay pulses) keep their length and order in
// virtual time, as in the program's other benchmarks: what is measured is the work around them.
[[maybe_unused]] const bool AttentesVirtuelles = (SetVirtualSettle(true), true);

struct Banc : BancEcran {
    Banc() {
        if (!OuvrirEcran("vues")) return;
        cPeriodeIT200 = 200;
        FenetreVisu = {0, 0, 1060, 800, 0, 0, 0};
        FenetreScroll = {60, 100, 900, 600, 0, 0, 0};
        ContexteIHM.TypeIHM = cIHMGraphique;
        ContexteGraphique = {};
        ContexteGraphique.PageGraphique = cPG_TR;
        ContexteGraphique.ValiditeFFT = 1;
        Config.ValiditeFFT = 1;
        Config.VoieFFT = 3;
        Config.TypeFenetreFFT = 3;
        Config.NombreDivisionFFT = 5;
        Config.OpaciteFFT = 200;
        ConfBase.PositionRectangleFFT = {100, 100, 600, 400};
        for (int i = 0; i < cTailleRingFFT; ++i)
            TabEPA_Rapide[i] = static_cast<uint16_t>(32768 + 20000 * std::sin(i * 0.01));
        CptAcquFFT.store(1000);
        Config.ModeVisuLCD = cVisuXY;
        Config.EntreeX = 0;
        Config.XYDotVecteur = 1;
        Config.NumOnOff = 0;
        for (int ch = 0; ch < 72; ++ch) {
            AJOUT_ONOFF(&Config.OnOffPap, ch);
            AJOUT_ONOFF(&OnOffGraOk, ch);
        }
        pret = true;
    }
    ~Banc() {
        ContexteGraphique = {};
    }
};

Banc& LeBanc() {
    static Banc b;
    return b;
}

void Spectre(benchmark::State& state) {
    if (!LeBanc().pret) {
        state.SkipWithError("set-up failed");
        return;
    }
    Config.NombreEchantillonFFT = static_cast<char>(state.range(0));
    for (auto _ : state) {
        RECALCULER_FFT();
        CALCUL_GRAPHIQUE_FFT();
    }
    state.counters["ratio_20ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * 0.020,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel("N " + std::to_string(TabNombreEchantillon[state.range(0)]) + ", goal at 32768: <= 2 ms");
}

void PointXYTick(benchmark::State& state) {
    if (!LeBanc().pret) {
        state.SkipWithError("set-up failed");
        return;
    }
    int k = 0;
    for (auto _ : state) {
        TabLecEntree[0] = static_cast<uint16_t>(k * 37);
        CALCUL_XY_DIRECT();
        // Keep the queue from filling: the main thread's part is measured apart.
        if (++k % 256 == 0) {
            state.PauseTiming();
            VIDER_FILE_XY();
            state.ResumeTiming();
        }
    }
    state.SetLabel("goal <= 20 us (0.4 % of the 5 ms tick)");
}

void PlotQuatreLignes(benchmark::State& state) {
    if (!LeBanc().pret) {
        state.SkipWithError("set-up failed");
        return;
    }
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 4; ++i) {
            for (int ch = 0; ch < 72; ++ch) TabLecEntree[ch] = static_cast<uint16_t>((k * 97 + ch * 911) & 0xFFFF);
            ++k;
            CALCUL_XY_DIRECT();
        }
        state.ResumeTiming();
        VIDER_FILE_XY();
    }
    state.SetLabel("goal <= 0.5 ms");
}

// New codes on every channel and a min/max pass, as the main loop does between two refreshes.
void NouveauxCodes(int k) {
    for (int ch = 0; ch < 72; ++ch) TabLecEntree[ch] = static_cast<uint16_t>((k * 131 + ch * 907) & 0xFFFF);
    TabLecEntree[96] = static_cast<uint16_t>(k);
    CAL_MINMAX_VOIE();
}

void RafraichirPageTexte(benchmark::State& state) {
    if (!LeBanc().pret) {
        state.SkipWithError("set-up failed");
        return;
    }
    Config.NumOnOffTEXTE = 0;
    Config.OnOffPap.VarVoieSup = 1;   // 72 channels and the logic cell
    AFF_GRA_TEXTE();
    if (NombreTotal != 73) {
        state.SkipWithError("the page does not hold 73 cells");
        return;
    }
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        NouveauxCodes(++k);
        state.ResumeTiming();
        AFF_VALEUR_VOIE_TOT();
    }
    ContexteIHM.TypeIHM = cIHMGraphique;
    Config.ModeVisuLCD = cVisuXY;
    state.counters["ratio_20ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * 0.020,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel("73 cells, goal <= 10 ms");
}

void RafraichirBargraphe(benchmark::State& state) {
    if (!LeBanc().pret) {
        state.SkipWithError("set-up failed");
        return;
    }
    ContexteIHM.TypeIHM = cIHMMode;
    ModeBarGraphe = 8;
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        NouveauxCodes(++k);
        state.ResumeTiming();
        AFF_BARGRAPH();
    }
    const bool deuxColonnes = OnA2Colonne == 1;
    ModeBarGraphe = 0;
    ContexteIHM.TypeIHM = cIHMGraphique;
    state.counters["ratio_20ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * 0.020,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(std::string("all on, 72 channels") + (deuxColonnes ? " in two columns" : "") +
                   ", goal <= 10 ms");
}

void Tailles(benchmark::internal::Benchmark* b) {
    b->Arg(0);
    if (std::getenv("VKR_BENCH_SMOKE") == nullptr) b->Arg(3)->Arg(6);
}

}  // namespace

BENCHMARK(Spectre)->Apply(Tailles)->Unit(benchmark::kMillisecond);
BENCHMARK(PointXYTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlotQuatreLignes)->Unit(benchmark::kMicrosecond);
BENCHMARK(RafraichirPageTexte)->Unit(benchmark::kMillisecond);
BENCHMARK(RafraichirBargraphe)->Unit(benchmark::kMillisecond);
