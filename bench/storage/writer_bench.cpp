// Does the direct-recording writer keep up with the disk? On the build disk (a root beside the
// build folder, not tmpfs), at code 10 (1 us) where a step is 200,000 x N x 2 words:
// - DiskRaw: 160 MB written in chunks of a step, each followed by a flush: D bytes/s;
// - DirectRecording: the whole path, a producer thread moving rows into a ring of four steps as
//   the FPGA step does, as fast as the ring lets it, while this thread runs the housekeeping
//   step (a flush per step and one every 10 MB): W bytes/s.
// Counters: W / D (goal: 0.9 or more), W against the recorder's 12 MB/s (N = 6) and 48 MB/s
// (N = 24 with "CH_24"), the share of the disk each of these takes, and the overruns (goal 0).
// Each file is at most 160 MB (16 MB under VKR_BENCH_SMOKE=1) and removed afterwards. The raw
// writes come from a buffer of four steps, cycled, as large as the writer's ring: a disk that
// runs at memory speed is otherwise measured with a source the processor's cache still holds.
// On a shared machine a single pass is noisy: D and W are the best of three passes (one in the
// smoke run), and W / D is the median of the ratios of a raw pass and a writer pass made back to
// back, so that both figures of a ratio see the same load.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/echant_min.h"
#include "acquisition/etat_partage.h"
#include "acquisition/inputs.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "platform/root.h"
#include "platform/sysio.h"
#include "storage/anneau_fichier.h"
#include "storage/ecriture_directe.h"
#include "storage/enreg_direct.h"
#include "storage/fichiers.h"
#include "storage/media.h"
#include "storage/noms.h"
#include "storage/services.h"

namespace {

constexpr double cMo = 1e6;

bool Smoke() {
    const char* s = std::getenv("VKR_BENCH_SMOKE");
    return s != nullptr && s[0] == '1';
}

int64_t OctetsParFichier() { return Smoke() ? 16000000 : 160000000; }

int Passes() { return Smoke() ? 1 : 3; }

// Words of a step at 1 us: 200 ms of rows.
int64_t MotsEtape(int n) { return 200000LL * n * 2; }

// A root beside the build folder ("<build>/bench-root"), on the disk the build is on.
void Racine() {
    static bool fait = false;
    if (fait) return;
    fait = true;
    char exe[4096];
    const ssize_t l = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string dossier = l > 0 ? std::string(exe, static_cast<size_t>(l)) : std::string("./x");
    dossier = dossier.substr(0, dossier.find_last_of('/'));          // <build>/bench
    dossier = dossier.substr(0, dossier.find_last_of('/'));          // <build>
    SetRootDir(dossier + "/bench-root");
    PrepareRoot();
    SetSyncEnabled(true);
}

// One pass of raw writes: bytes/s, or 0 when the file could not be written.
double PasseDisque(int n) {
    const int64_t etape = 2 * MotsEtape(n);
    std::vector<char> bloc(static_cast<size_t>(4 * etape), 'x');
    const int64_t total = OctetsParFichier();
    const char* chemin = "/var/ftp/HD/bench_raw.bin";
    sys_unlink(chemin);
    const int fd = sys_open(chemin, O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0) return 0;
    const auto t0 = std::chrono::steady_clock::now();
    bool bon = true;
    for (int64_t fait = 0; fait < total && bon; fait += etape) {
        const int64_t k = total - fait < etape ? total - fait : etape;
        bon = sys_write(fd, bloc.data() + (fait / etape % 4) * etape, static_cast<size_t>(k)) == k;
        Sync();
    }
    sys_close(fd);
    Sync();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    sys_unlink(chemin);
    return bon ? static_cast<double>(total) / s : 0;
}

void DiskRaw(benchmark::State& state) {
    Racine();
    const int n = static_cast<int>(state.range(0));
    double debit = 0;
    for (auto _ : state)
        for (int p = 0; p < Passes(); ++p) debit = std::max(debit, PasseDisque(n));
    if (debit <= 0) {
        state.SkipWithError("cannot write the raw file");
        return;
    }
    state.counters["D_MB_s"] = debit / cMo;
    state.counters["12MB_s_of_D"] = 12 * cMo / debit;
    state.counters["48MB_s_of_D"] = 48 * cMo / debit;
}

void Reglage(int n) {
    std::memset(&Config, 0, sizeof Config);
    std::memset(&ConfBase, 0, sizeof ConfBase);
    ConfBase.ValidRep = cValidRep;
    ConfBase.Langue = 1;
    PresenceDD = 1;
    for (int c = 0; c < n; ++c) AJOUT_ONOFF(&Config.OnOffPap, c);
    Ch_24 = n == 24 ? 24 : 0;
    Config.ModeAcqui = 1;
    Config.ChoixSauveSurDisque = 1;
    Config.LimitTotalFile = 1;
    Config.EchantREC = c1usec;
    VraiEchantRec = c1usec;
    Config.AppelDriveRECTempsReel = 0;
    std::snprintf(Config.DirectoryRECTempsReel, sizeof Config.DirectoryRECTempsReel, "/");
    std::snprintf(Config.NomFicAuto, sizeof Config.NomFicAuto, "BENCH");
    std::snprintf(NomFichierCourant, sizeof NomFichierCourant, "BENCH0000");
    BitRechercheNomDiffere = 0;
    ConfBase.TypeDisque = 1;
    RECHERCHE_NOM_AUTOMAT();   // past any file an interrupted run left
    Entree_Maximum = 72;
    cNombreLogInt = 1;
    MaxTabMemFichierImpose = static_cast<int32_t>(2 * MotsEtape(n));   // a ring of four steps
}

// One pass of the whole recording path: bytes/s (0 when it did not start) and the overruns.
double PasseEcriture(int n, int64_t* pertes) {
    const int64_t total = OctetsParFichier();
    Reglage(n);
    OUVERTURE_FICHIER_DIRECT();
    if (SauvegardeFloppyEnCours.load() != 2) return 0;
    const std::string chemin = NomFichierCourantAvecDrive;
    const int64_t mots = total / 2 - (total / 2) % n;
    std::atomic<bool> fini{false};
    // A chunk of a FPGA copy: a tenth of a step of rows.
    const int32_t morceau = static_cast<int32_t>(MotsEtape(n) / 10 / n * n);
    std::vector<uint16_t> source(static_cast<size_t>(morceau));
    for (int32_t i = 0; i < morceau; ++i) source[static_cast<size_t>(i)] = static_cast<uint16_t>(i);
    const auto t0 = std::chrono::steady_clock::now();
    std::thread producteur([&] {
        int64_t fait = 0;
        while (fait < mots) {
            const int32_t k = static_cast<int32_t>(mots - fait < morceau ? mots - fait : morceau);
            while (PLACE_ANNEAU_FICHIER() < k) std::this_thread::yield();
            STOCKE_BLOC_FICHIER(source.data(), k);
            fait += k;
        }
        fini = true;
    });
    while (!fini || DemandeSauvegardeDataFichier.load() != 0) {
        if (DemandeSauvegardeDataFichier.load() != 0)
            SAUVER_FICHIER_DIRECT();
        else
            std::this_thread::yield();
    }
    producteur.join();
    FERMETURE_FICHIER_DIRECT();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    *pertes += NombreLignesPerdues.load();
    sys_unlink(chemin.c_str());
    MaxTabMemFichierImpose = 0;
    return static_cast<double>(CeQuonAenvoyerSurLeFichier) / s;
}

void DirectRecording(benchmark::State& state) {
    Racine();
    const int n = static_cast<int>(state.range(0));
    double debit = 0;
    int64_t pertes = 0;
    std::vector<double> rapports;
    for (auto _ : state) {
        for (int p = 0; p < Passes(); ++p) {
            const double d = PasseDisque(n);
            const double w = PasseEcriture(n, &pertes);
            debit = std::max(debit, w);
            if (d > 0 && w > 0) rapports.push_back(w / d);
        }
    }
    if (debit <= 0) {
        state.SkipWithError("the recording did not start");
        return;
    }
    std::sort(rapports.begin(), rapports.end());
    state.counters["W_MB_s"] = debit / cMo;
    state.counters["W_over_D"] = rapports.empty() ? 0.0 : rapports[rapports.size() / 2];
    state.counters["W_over_12MB_s"] = debit / (12 * cMo);
    state.counters["W_over_48MB_s"] = debit / (48 * cMo);
    state.counters["overruns"] = static_cast<double>(pertes);
}
// The disk, then the writer, for each width.
BENCHMARK(DiskRaw)->Arg(6)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DirectRecording)->Arg(6)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DiskRaw)->Arg(24)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DirectRecording)->Arg(24)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
