// SAUVE_GLOBAL cost on mapped images in a temporary root, with no change and with one changed
// byte; the file-system flush is switched off so the figure is the store's own work.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/config_store.h"
#include "platform/root.h"
#include "platform/sysio.h"

namespace {

struct RacineTemporaire {
    std::string chemin;
    RacineTemporaire() {
        char modele[] = "/tmp/vkr-bench-XXXXXX";
        chemin = mkdtemp(modele);
        SetRootDir(chemin);
        PrepareRoot();
        SetSyncEnabled(false);
        RECUP_CONF_TOTAL();
        SAUVE_GLOBAL();
    }
    ~RacineTemporaire() {
        LIBERER_CONF_MAP();
        SetSyncEnabled(true);
        std::filesystem::remove_all(chemin);
    }
};

RacineTemporaire& Racine() {
    static RacineTemporaire r;
    return r;
}

void BM_SauveGlobal_SansChangement(benchmark::State& state) {
    Racine();
    for (auto _ : state) SAUVE_GLOBAL();
}
BENCHMARK(BM_SauveGlobal_SansChangement);

void BM_SauveGlobal_UnOctet(benchmark::State& state) {
    Racine();
    uint8_t* image = reinterpret_cast<uint8_t*>(&Config);
    for (auto _ : state) {
        image[15000] ^= 1;
        SAUVE_GLOBAL();
    }
}
BENCHMARK(BM_SauveGlobal_UnOctet);

}  // namespace
