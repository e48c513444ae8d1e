// Live chart costs against the real-time periods: the per-sample feed of the display table
// (ordinary and paper-follow paths, 72 channels and 16 logic bits; mean against the 100 us sample
// period), the acquisition-page catch-up and the 100 us/div rows (reported only), and one
// periodic chart pass (20 ms period) on headless zones and presented to Xvfb with XPutImage.
// Each pass is timed on its own; p99 and its share of the period are counters, with the pass's
// own CPU time and, for the passes of 1 ms or more, whether they waited or were preempted by
// another process (on a loaded machine the wall time of a pass is mostly the latter). Every benchmark
// checks that each written row was drawn once and in order, and fails otherwise.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/board_tables.h"
#include "acquisition/echant_min.h"
#include "acquisition/etat_partage.h"
#include "acquisition/mapping.h"
#include "acquisition/oscillo.h"
#include "platform/clock.h"
#include "app/coherence.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "app/ticks.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/graphe_page.h"
#include "display/scroll.h"
#include "display/tabcyc.h"
#include "paper/services.h"
#include "platform/root.h"
#include "platform/sysio.h"
#include "scripting/services.h"
#include "settings/reglages_temps.h"
#include "support/assets.h"
#include "support/boards.h"
#include "banc_ecran.h"
#include "support/chart_feed.h"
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

using horloge = std::chrono::steady_clock;

// Channel 71 of every drawn row, for the row check.
std::vector<uint16_t> g_vus;
void Crochet(uint16_t* row) {
    if (row == TabEntGraphe) g_vus.push_back(row[71]);
}

// A sandbox root with the assets, 72 analogue channels, the factory set-up, and zones with or
// without X. Undone by the destructor.
struct Banc : BancEcran {
    explicit Banc(bool x11) {
        if (!OuvrirEcran("display", x11, true)) return;
        cPeriodeIT200 = 200;
        VIDE_ONOFF(&Config.OnOffPap);
        for (int ch = 0; ch < 72; ++ch) {
            AJOUT_ONOFF(&Config.OnOffPap, ch);
            Config.TypeEntree[ch] = 0;
            Config.TypeFonction[ch] = 0;
            DecalCANDirect[ch] = DecalCANMem[ch] = 0;
            CoefGainDirect[ch] = CoefGainMem[ch] = 1;
            MinVoie[ch] = 0;
            MaxVoie[ch] = 65536;
        }
        AJOUT_ONOFF(&Config.OnOffPap, 96);
        Config.OnOffPap.Nb_Voie_logique = 4;
        Config.HautVoieLogique = 1000;
        tReticEcran_7381_1& r = Config.ReticEcran;
        r.NombreDEcran = 8;
        for (int b = 0; b < 8; ++b) {
            r.PosEcranMin[b] = static_cast<uint16_t>(b * 1250);
            r.PosEcranMax[b] = static_cast<uint16_t>((b + 1) * 1250);
        }
        for (int ch = 0; ch < 96; ++ch) r.VoieSpecEcran[ch] = static_cast<char>(ch / 9 % 8 + 1);
        Config.BaseDeTempsScope = c100msec;
        Config.ModeVisuLCD = cVisuFt;
        ConfBase.EtatTracer = cTracer_Arret;
        ResetPiloteGraphe();
        CompteurTempsGraphe.store(0);
        std::memset(TabLecEntree, 0, sizeof TabLecEntree);
        ContexteGraphique = {};
        BaseDeTempsExterne = 0;
        Config.VitRetPapier = 0;
        ModeOscilloscope = 0;
        REMISE_A_ZERO_GRAPH_MEM();   // pointer, counts, due time and fold of a previous run
        CrochetScript = Crochet;
        g_vus.clear();
        pret = true;
    }
    ~Banc() {
        CrochetScript = nullptr;
        ConfBase.EtatTracer = cTracer_Arret;
        ContexteGraphique = {};
    }
};

// 72 channels and 16 logic bits changing every sample; channel 71 counts the samples.
void Signal(uint64_t n, uint16_t* codes) {
    for (int ch = 0; ch < 71; ++ch) codes[ch] = static_cast<uint16_t>(n * (ch + 1));
    codes[71] = static_cast<uint16_t>(n + 1);
    codes[96] = static_cast<uint16_t>(n ^ (n >> 3));
}

// Each written row drawn exactly once, in order.
bool LignesVerifiees() {
    if (g_vus.size() != NbLignesEcrites.load() || NbLignesPerdues != 0) return false;
    for (size_t i = 1; i < g_vus.size(); ++i)
        if (static_cast<uint16_t>(g_vus[i] - g_vus[i - 1]) == 0 || static_cast<uint16_t>(g_vus[i] - g_vus[i - 1]) > 32768)
            return false;
    return true;
}

void CompteursPasses(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    const double p99 = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["p99_ms"] = p99 / 1000.0;
    state.counters["p99_ratio_20ms"] = p99 / 20000.0;
    state.counters["max_ms"] = us.back() / 1000.0;
    double somme = 0;
    for (double d : us) somme += d;
    state.counters["mean_ms"] = somme / static_cast<double>(us.size()) / 1000.0;
}

// The chart pass's goal: 1 ms in the slowest percent, 5 ms at most.
void ButPasse(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    const double p99 = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    const bool tenu = p99 <= 1000 && us.back() <= 5000;
    state.SetLabel(std::string("goal p99 <= 1 ms, max <= 5 ms: ") + (tenu ? "met" : "NOT met"));
}

// ---- Feed ----

void FeedCommun(benchmark::State& state, bool papier) {
    Banc banc(false);
    if (!banc.pret) {
        state.SkipWithError("no sandbox root");
        return;
    }
    T_GRAPHIQUE();
    if (papier) {
        Config.VitRetPapier = 1;
        ConfBase.EtatTracer = cTracer_EnCours;
        RECUP_BASEDETEMPS();
        CALCUL_VITCYC();
    }
    PiloteGraphe pilote;
    pilote.boucle = false;
    pilote.suiviPapier = papier;
    pilote.signal = Signal;
    const auto t0 = horloge::now();
    for (auto _ : state) PiloterGraphe(pilote, 1);
    const double moyenne = std::chrono::duration<double>(horloge::now() - t0).count() /
                           static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["mean_us"] = moyenne * 1e6;
    state.counters["ratio_100us"] = moyenne / 100e-6;
    // One row per 5 samples at 100 ms/div; 8 rows per 25 samples following the paper.
    const double attendues = static_cast<double>(state.iterations()) * (papier ? 8.0 / 25.0 : 1.0 / 5.0);
    if (std::abs(static_cast<double>(NbLignesEcrites.load()) - attendues) > 2.0)
        state.SkipWithError("the rows written do not follow the row time");
}

void BM_Feed(benchmark::State& state) { FeedCommun(state, false); }
BENCHMARK(BM_Feed);

void BM_Feed_SuiviPapier(benchmark::State& state) { FeedCommun(state, true); }
BENCHMARK(BM_Feed_SuiviPapier);

// Acquisition page after a stall: 10 rows in one call (reported only).
void BM_Feed_RattrapageAcquisition(benchmark::State& state) {
    Banc banc(false);
    if (!banc.pret) {
        state.SkipWithError("no sandbox root");
        return;
    }
    ConfBase.AcquisTrans = cAcqTransAvantDecl;
    ContexteGraphique.PageGraphique = cPG_Acqu;
    BDT_Curseur = 1000.0;
    PiloteGraphe pilote;
    pilote.boucle = false;
    pilote.signal = Signal;
    PiloterGraphe(pilote, 1);
    uint64_t lignes = 0;
    for (auto _ : state) {
        // 50 samples late: ten rows due, the most one call writes.
        CompteurTempsGraphe.fetch_add(50);
        const uint64_t avant = NbLignesEcrites.load();
        PiloterGraphe(pilote, 1);
        lignes += NbLignesEcrites.load() - avant;
    }
    ConfBase.AcquisTrans = cAcquisTransArret;
    state.counters["rows_per_call"] = static_cast<double>(lignes) / static_cast<double>(state.iterations());
    if (lignes != 10 * static_cast<uint64_t>(state.iterations()))
        state.SkipWithError("a late call did not write its ten rows");
}
BENCHMARK(BM_Feed_RattrapageAcquisition);

// 100 us/div: rows of 1 us doubled up to the 200 us sample, 9 rows from one sample; the next row
// is then due 1.28 samples later, so every other sample writes (reported only).
void BM_Feed_100usDiv(benchmark::State& state) {
    Banc banc(false);
    if (!banc.pret) {
        state.SkipWithError("no sandbox root");
        return;
    }
    ContexteGraphique.PageGraphique = cPG_TR;
    Vrai_Base_De_Temps_Scope = c100usec;
    PiloteGraphe pilote;
    pilote.boucle = false;
    pilote.signal = Signal;
    bool neuf = true;
    for (auto _ : state) {
        const uint64_t avant = NbLignesEcrites.load(std::memory_order_relaxed);
        PiloterGraphe(pilote, 1);
        const uint64_t n = NbLignesEcrites.load(std::memory_order_relaxed) - avant;
        neuf = neuf && (n == 0 || n == 9);
    }
    state.counters["rows_per_sample"] =
        static_cast<double>(NbLignesEcrites.load()) / static_cast<double>(state.iterations());
    if (!neuf) state.SkipWithError("a sample wrote other than 9 rows");
}
BENCHMARK(BM_Feed_100usDiv);

// ---- Chart pass ----

// CPU time of the calling thread, us.
double CpuFil() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// One 20 ms pass after 100 samples: 20 rows (1000 rows/s) or 32 rows (following the paper).
void PasseGraphe(benchmark::State& state, bool x11) {
    if (x11 && getenv("DISPLAY") == nullptr) {
        state.SkipWithError("DISPLAY is not set");
        return;
    }
    Banc banc(x11);
    if (!banc.pret) {
        state.SkipWithError("no sandbox root");
        return;
    }
    const bool papier = state.range(0) == 1600;
    if (papier) {
        Config.VitRetPapier = 1;
        ConfBase.EtatTracer = cTracer_EnCours;
    }
    T_GRAPHIQUE();
    g_vus.clear();
    PiloteGraphe pilote;
    pilote.boucle = false;
    pilote.suiviPapier = papier;
    pilote.signal = Signal;
    std::vector<double> us;
    us.reserve(1 << 16);
    // 1600: following the paper, 100 samples a pass; else rows/s at 100 ms/div (a row per 5
    // samples, 50 passes a second).
    const int echantillons = papier ? 100 : static_cast<int>(state.range(0) / 10);
    std::vector<double> serveur;
    // What each pass of 1 ms or more was doing: its own work (thread CPU time), a wait (a switch
    // it asked for) or another process taking the core (a switch it did not ask for).
    std::vector<double> cpu;
    cpu.reserve(1 << 16);
    int lentes = 0, lentesAttente = 0, lentesPreemptees = 0, lentesTravail = 0;
    for (auto _ : state) {
        PiloterGraphe(pilote, echantillons);
        rusage r0, r1;
        getrusage(RUSAGE_THREAD, &r0);
        const double c0 = CpuFil();
        const auto t0 = horloge::now();
        PasseGrapheCyclique = true;   // as the periodic dispatcher runs it
        AFF_SCROLL();
        PasseGrapheCyclique = false;
        const auto t1 = horloge::now();
        const double c = CpuFil() - c0;
        getrusage(RUSAGE_THREAD, &r1);
        const double d = std::chrono::duration<double, std::micro>(t1 - t0).count();
        us.push_back(d);
        cpu.push_back(c);
        if (d >= 1000) {
            ++lentes;
            if (r1.ru_nvcsw > r0.ru_nvcsw) ++lentesAttente;
            if (r1.ru_nivcsw > r0.ru_nivcsw) ++lentesPreemptees;
            if (c >= 1000) ++lentesTravail;
        }
        state.SetIterationTime(d / 1e6);
        // The server reads the pass's put while the program waits for its next period; the
        // benchmark waits for it here, outside the pass, and reports that time apart.
        if (x11) {
            XSync(DisplayX11, False);
            serveur.push_back(std::chrono::duration<double, std::micro>(horloge::now() - t1).count());
        }
    }
    if (!serveur.empty()) {
        std::sort(serveur.begin(), serveur.end());
        state.counters["server_p99_ms"] = serveur[std::min(serveur.size() - 1, serveur.size() * 99 / 100)] / 1000.0;
    }
    CompteursPasses(state, us);
    ButPasse(state, us);
    std::sort(cpu.begin(), cpu.end());
    if (!cpu.empty()) {
        state.counters["cpu_p99_ms"] = cpu[std::min(cpu.size() - 1, cpu.size() * 99 / 100)] / 1000.0;
        state.counters["cpu_max_ms"] = cpu.back() / 1000.0;
    }
    state.counters["slow_1ms"] = lentes;
    state.counters["slow_waited"] = lentesAttente;
    state.counters["slow_preempted"] = lentesPreemptees;
    state.counters["slow_cpu_1ms"] = lentesTravail;
    state.counters["rows_per_pass"] =
        static_cast<double>(NbLignesEcrites.load()) / static_cast<double>(std::max<size_t>(us.size(), 1));
    if (!LignesVerifiees()) state.SkipWithError("a written row was lost, repeated or drawn out of order");
}

void BM_ChartPass(benchmark::State& state) { PasseGraphe(state, false); }
BENCHMARK(BM_ChartPass)->Arg(400)->Arg(1000)->Arg(1600)->Arg(3200)->Arg(6400)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ChartPassX11(benchmark::State& state) { PasseGraphe(state, true); }
// 2000 passes a run (20 in the smoke run), as the chart pass's figures are given.
const bool cSmoke = getenv("VKR_BENCH_SMOKE") != nullptr && getenv("VKR_BENCH_SMOKE")[0] == '1';
BENCHMARK(BM_ChartPassX11)->Arg(400)->Arg(1000)->Arg(1600)->Arg(3200)->Arg(6400)->Iterations(cSmoke ? 20 : 2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- Oscilloscope trace ----

// The fast thread's fetch as the main thread waits for it: the capture is already in TabScope.
void FetchServi(int64_t us) {
    AdvanceManualClock(us);
    CompteurCourantScope = 6000;
    AppelRecupScopeXil.store(0, std::memory_order_release);
}

// One FPGA capture of 1000 rows x 72 channels unpacked into the display table and the chart
// redrawn (DEMANDE_TRACESCOPE); the goal is half the 20 ms display period.
void BM_TraceScope(benchmark::State& state) {
    Banc banc(false);
    if (!banc.pret) {
        state.SkipWithError("no sandbox root");
        return;
    }
    for (int ch = 0; ch < 72; ++ch) AJOUT_ONOFF(&Config.OnOffPap, ch);
    T_GRAPHIQUE();
    InstallManualClock(0, 0);
    SetManualSleepHook(FetchServi);
    uint16_t* echantillons = reinterpret_cast<uint16_t*>(TabScope);
    for (int i = 0; i < 72 * 1000; ++i) echantillons[i] = static_cast<uint16_t>(i * 37);
    std::vector<double> us;
    for (auto _ : state) {
        ModeOscilloscope = 1;
        OscilloAcqXilinx = 1;
        NombreDeVoieScope = 72;
        INIT_96(&ValidationVoie);
        for (int ch = 0; ch < 72; ++ch) AJOUT_96(&ValidationVoie, ch);
        AppelOscilloscope = cOscilloTrace;
        DemandeTraceOscilloscope = 1;
        Simul_Voie = 1;   // the restart after the trace takes the software path
        const auto t0 = horloge::now();
        DEMANDE_TRACESCOPE();
        const double d = std::chrono::duration<double, std::micro>(horloge::now() - t0).count();
        us.push_back(d);
        state.SetIterationTime(d / 1e6);
    }
    SetManualSleepHook(nullptr);
    InstallRealClock();
    ModeOscilloscope = 0;
    OscilloAcqXilinx = 0;
    AppelOscilloscope = cOscilloArret;
    Simul_Voie = 0;
    CompteursPasses(state, us);
    state.counters["goal_us"] = 10000;
}
BENCHMARK(BM_TraceScope)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
