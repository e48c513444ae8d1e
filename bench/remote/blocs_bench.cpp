// Binary blocks of the remote interface: building one 1,000,000-byte acquisition-memory block
// from a full bank (the main loop is held that long per READPAcq query), and checking and
// applying a set-up upload from the receive ring (header, block, sum, file, import). Under
// VKR_BENCH_SMOKE=1 the bank holds 1,000,000 samples.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/etat_partage.h"
#include "acquisition/mapping.h"
#include "core/config_store.h"
#include "core/onoff.h"
#include "display/memoire_fenetre.h"
#include "platform/root.h"
#include "platform/settle.h"
#include "platform/sysio.h"
#include "remote/blocs.h"
#include "remote/var_itf.h"
#include "storage/services.h"

namespace {

struct RacineTemporaire {
    std::string chemin;
    RacineTemporaire() {
        char modele[] = "/tmp/vkr-bench-XXXXXX";
        chemin = mkdtemp(modele);
        SetRootDir(chemin);
        PrepareRoot();
        SetSyncEnabled(false);
        // The hardware's settling waits keep their length and order in virtual time, as in the
        // benchmarks of the program: what is measured is the work around them.
        SetVirtualSettle(true);
        RECUP_CONF_TOTAL();
        SAUVE_GLOBAL();
    }
    ~RacineTemporaire() {
        LIBERER_CONF_MAP();
        SetVirtualSettle(false);
        SetSyncEnabled(true);
        std::filesystem::remove_all(chemin);
    }
};

RacineTemporaire& Racine() {
    static RacineTemporaire r;
    return r;
}

// A wrapped bank of two recorded channels.
std::vector<uint16_t>& Banque() {
    static std::vector<uint16_t> memoire;
    if (memoire.empty()) {
        const char* smoke = std::getenv("VKR_BENCH_SMOKE");
        const size_t mots = (smoke != nullptr && std::strcmp(smoke, "1") == 0) ? 1000000 : 64000000;
        memoire.resize(mots);
        for (size_t i = 0; i < mots; ++i) memoire[i] = static_cast<uint16_t>(i * 7);
        TabMemoireRAM = memoire.data();
        Total_Acquisition_IHM = static_cast<int64_t>(mots);
        Adr_Debut_Acquisition = 0;
        Adr_Fin_Acquisition = static_cast<int64_t>(mots);
        Longueur_Acquisition = static_cast<int64_t>(mots / 2);
        Nb_Voie_Enreg = 2;
        ModeRecuperationFichierREC = 0;
        std::memset(&BlocCourant, 0, sizeof BlocCourant);
        AJOUT_ONOFF(&BlocCourant.OnOffREC, 7);
        AJOUT_ONOFF(&BlocCourant.OnOffREC, 13);
        BlocCourant.Tour_Complet = 1;
        BlocCourant.SauveEchant = 1000.0f;
        Origine_Fenetre = 0.0;
        Duree_Fenetre = cMaxFenetre;
    }
    return memoire;
}

void BM_BlocMemoire1Mo(benchmark::State& state) {
    Racine();
    Banque();
    LongueurBlocAEnvoyer = 1000000;
    NumeroDeBloc = 0;
    ENVOIE_BLOC_TCPIP();
    for (auto _ : state) {
        // Past the end of the transfer it starts again with block 0.
        if (PointeurRECTCPIP >= LongueurTotaleTCPIP) NumeroDeBloc = 0;
        ENVOIE_BLOC_TCPIP();
        benchmark::DoNotOptimize(TabRecupTCP[PointTabRecup - 1]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1000000);
}
BENCHMARK(BM_BlocMemoire1Mo)->Unit(benchmark::kMillisecond);

void BM_EnvoiSetup(benchmark::State& state) {
    Racine();
    std::string payload(74600, '\0');
    std::memcpy(&payload[0], &Config, sizeof Config);
    std::memcpy(&payload[sizeof Config], Script, sizeof Script);
    uint32_t somme = 0;
    for (unsigned char c : payload) somme += c;
    std::string envoi = "SENDSETUP\n";
    const uint32_t l = 74606;
    for (int i = 0; i < 4; ++i) envoi += static_cast<char>(l >> (8 * i));
    envoi += static_cast<char>(somme & 0xFF);
    envoi += static_cast<char>((somme >> 8) & 0xFF);
    envoi += payload;
    ModeRemote = 1;
    const int64_t attentes0 = SettleTotalMicros();
    double pire = 0, total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        COPIE_RECEPTION_TCPIP(envoi.data(), static_cast<int>(envoi.size()));
        TRAIT_MESSAGE_INTERF();
        while (TypeRecevoir != 0) TRAIT_MESSAGE_INTERF();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        pire = std::max(pire, ms);
        total += ms;
    }
    const double n = static_cast<double>(state.iterations());
    // The boards' settling waits of the re-apply, per upload (virtual: not in the time).
    state.counters["settle_ms"] = n > 0 ? (SettleTotalMicros() - attentes0) / 1000.0 / n : 0;
    state.counters["max_ms"] = pire;
    const double moyenne = n > 0 ? total / n : 0;
    state.counters["mean_ms"] = moyenne;
    state.SetLabel(std::string("goal <= 20 ms per upload: ") + (moyenne <= 20 ? "met" : "NOT met"));
}
BENCHMARK(BM_EnvoiSetup)->Unit(benchmark::kMillisecond);

}  // namespace
