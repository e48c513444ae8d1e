// Costs of the reference curve and the go/no-go template, each against its budget:
// - RefRecording: the reference table (1000 columns x 72 channels) from a recording of 72
//   channels through the page cache (budget 20 ms: it runs when the time window changes);
// - RefText: the same from a text of 9,999 rows (budget 50 ms);
// - TemplateTest: the end-of-block comparison of 1000 columns x 72 channels (budget 10 ms);
// - SlowFileRow: one base sample of the slow file with 72 channels and the logic word (budget
//   0.5 us, 0.5 % of the 100 us sample period, on the fast thread).
// Counter "ratio" = measured time / budget (goal: below 1). Files live in a root beside the build.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "acquisition/inputs.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/bornes.h"
#include "display/tabcyc.h"
#include "platform/root.h"
#include "platform/sysio.h"
#include "storage/enreg_direct.h"
#include "storage/entete.h"
#include "storage/fichier_lent.h"
#include "storage/gabarit.h"
#include "storage/reference.h"
#include "storage/services.h"
#include "ui/zones.h"

namespace {

void Racine() {
    static bool fait = false;
    if (fait) return;
    fait = true;
    char exe[4096];
    const ssize_t l = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string dossier = l > 0 ? std::string(exe, static_cast<size_t>(l)) : std::string("./x");
    dossier = dossier.substr(0, dossier.find_last_of('/'));
    dossier = dossier.substr(0, dossier.find_last_of('/'));
    SetRootDir(dossier + "/bench-root");
    PrepareRoot();
    sys_mkdir("/var");
    sys_mkdir("/var/ftp");
    sys_mkdir("/var/ftp/HD");
    Entree_Maximum = 72;
    VraiLongueurCyc = 1000;
    for (int c = 0; c < 96; ++c) {
        MinVoie[c] = 0;
        MaxVoie[c] = 100;
        DecalCANMem[c] = 0;
        CoefGainMem[c] = 1;
    }
}

void Rapport(benchmark::State& state, double budget_s) {
    state.counters["ratio"] = benchmark::Counter(budget_s, benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
}

void RefRecording(benchmark::State& state) {
    Racine();
    std::memset(&BlocCourant, 0, sizeof BlocCourant);
    for (int c = 0; c < 72; ++c) AJOUT_ONOFF(&BlocCourant.OnOffREC, c);
    BlocCourant.SauveEchant = 100;
    Config.OnOffPap = BlocCourant.OnOffREC;
    std::vector<char> entete(cTailleMaxEntete);
    const int32_t l = CALCUL_ENTETE_TOTAL(entete.data(), 0, 0);
    const int fd = sys_open("/var/ftp/HD/bench_ref.rec", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    sys_write(fd, entete.data(), static_cast<size_t>(l));
    std::vector<uint16_t> bloc(72 * 10000);
    for (size_t i = 0; i < bloc.size(); ++i) bloc[i] = static_cast<uint16_t>(i);
    for (int k = 0; k < 20; ++k) sys_write(fd, bloc.data(), bloc.size() * 2);   // 200,000 rows
    sys_close(fd);
    ECRIRE_NOM_FIC_REFERENCE("/var/ftp/HD/bench_ref.rec");
    ModeRecuperationFichierREC = 1;
    ModeFichierRef = 1;
    ConfBase.DemandeReference = 1;
    OUVRIR_REFERENCE();
    if (TEST_FICHIER_REFERENCE() != 0) state.SkipWithError("reference not opened");
    Config.ExtrapolationReference = 1;
    PositionTempsDepart = 0;
    double decalage = 0;
    for (auto _ : state) {
        BDT_Curseur = 20000 + decalage;   // the whole recording over the window
        decalage = decalage == 0 ? 1 : 0;
        VraiPageFichierRef = -1;           // a new window: nothing cached yet
        CALCUL_REF_FICHIER();
        benchmark::DoNotOptimize(TabCycRef[500][40]);
    }
    Rapport(state, 0.020);
    FICHIER_REFERENC_FAUX();
    ModeRecuperationFichierREC = 0;
}

void RefText(benchmark::State& state) {
    Racine();
    std::string t = "t;v\n";
    for (int i = 0; i < 9999; ++i) {
        char l[400];
        int n = std::snprintf(l, sizeof l, "%d,5", i);
        for (int v = 0; v < 19; ++v) n += std::snprintf(l + n, sizeof l - n, ";%d", (i + v) % 100);
        t += l;
        t += "\n";
    }
    FILE* f = fmemopen(const_cast<char*>(t.data()), t.size(), "rb");
    if (LIRE_REFERENCE_TEXTE(f) != 0) state.SkipWithError("text not read");
    std::fclose(f);
    ReferenceTexte = 1;
    Config.ExtrapolationReference = 1;
    for (auto _ : state) {
        BDT_Curseur = 10000000;   // 10 s per column
        CALCUL_REF_FICHIER_TEXTE();
        benchmark::DoNotOptimize(TabCycRef[500][10]);
    }
    Rapport(state, 0.050);
}

void TemplateTest(benchmark::State& state) {
    Racine();
    for (auto& r : TabGabarit) {
        r[0] = 1;
        r[1] = 65534;
    }
    for (int i = 0; i < cLongueurCyc; ++i)
        for (int c = 0; c < 72; ++c) TabCyclique[i][c] = static_cast<uint16_t>(i * 7 + c);
    char teste[72], echoue[72];
    for (char& c : teste) c = 1;
    for (auto _ : state) benchmark::DoNotOptimize(COMPARER_GABARIT(teste, 1, echoue));
    Rapport(state, 0.010);
}

void SlowFileRow(benchmark::State& state) {
    Racine();
    Config.ModeAcqui = 1;
    Config.ValidEchanFicPlus = 1;
    Config.EchanFicPlus = c200usec;
    std::snprintf(Config.NomFicZuDazi, sizeof Config.NomFicZuDazi, "BENCH");
    for (int c = 0; c < 72; ++c) AJOUT_ONOFF(&Config.OnOffFicPlus, c);
    Config.OnOffFicPlus.VarVoieSup = 1;
    OUVRIR_FICHIER_LENT();
    if (FichierLentOuvert == 0) state.SkipWithError("slow file not opened");
    int n = 0;
    for (auto _ : state) {
        SAUVER_FICHIER_LENT();
        if (++n == 1000) {   // the housekeeping writer keeps the ring free
            state.PauseTiming();
            WRITE_FICHIER_LENT();
            n = 0;
            state.ResumeTiming();
        }
    }
    Rapport(state, 0.5e-6);
    const std::string nom = NomFichierLentAvecDrive;
    FERMER_FICHIER_LENT();
    sys_unlink(nom.c_str());
}

}  // namespace

BENCHMARK(RefRecording)->Unit(benchmark::kMillisecond);
BENCHMARK(RefText)->Unit(benchmark::kMillisecond);
BENCHMARK(TemplateTest)->Unit(benchmark::kMillisecond);
BENCHMARK(SlowFileRow)->Unit(benchmark::kNanosecond);
