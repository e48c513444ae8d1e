// CAN/LIN main window: rebuilding and drawing it whole with 1000 frames in the lists, as each
// new-frame report does while frames arrive (every 20 ms), on headless 1280 x 800 zones. Goal:
// at most 5 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "buses/canlin.h"
#include "buses/fenetres_can.h"
#include "platform/root.h"
#include "ui/couleurs.h"
#include "ui/texte.h"
#include "ui/zones.h"

// fontconfig, reached through cairo's font selection, loses a few small blocks of its own.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

struct Ecran {
  std::string racine;
  Ecran() {
    char modele[] = "/tmp/vkr-bench-buses-XXXXXX";
    racine = mkdtemp(modele);
    SetRootDir(racine);
    PrepareRoot();
    INIT_ECRAN_SANS_X();
    DEFINI_COULEUR();
    CHANGE_POLICE(cPoliceNormale);
  }
  ~Ecran() {
    LIBERER_ECRAN();
    std::filesystem::remove_all(racine);
  }
};

Ecran& E() {
  static Ecran e;
  return e;
}

void BM_FenetreTrames1000(benchmark::State& st) {
    E();
    T_FENETRE_CANTABTRAMEINIT();
    std::vector<TRAMECAN> t(1000);
    for (int k = 0; k < 1000; ++k) {
        t[static_cast<size_t>(k)].ID_Can = 0x100u + static_cast<uint32_t>(k % 300);
        t[static_cast<size_t>(k)].voieentree = static_cast<Voieentree>(k % 4);
        t[static_cast<size_t>(k)].longdata = static_cast<uint32_t>(k % 3 == 0 ? 64 : 8);
        t[static_cast<size_t>(k)].horodatage = static_cast<uint32_t>(k * 2000);
        t[static_cast<size_t>(k)].error = k % 50 == 0;
    }
    T_FENETRE_CANTABTRAMEAJOUTTRAMESDEB(t.data(), 1000);
    POS_DEROUL_CAN = 0.5f;
    for (auto _ : st) {
        T_FENETRE_CANLIN();
        benchmark::ClobberMemory();
    }
    st.counters["goal_ms"] = 5;
}
BENCHMARK(BM_FenetreTrames1000)->Unit(benchmark::kMillisecond);

}  // namespace
