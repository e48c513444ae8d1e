// CAN/LIN windows on headless 1280 x 800 zones. The main window rebuilt and drawn whole with
// 1000 frames in the lists, as each new-frame report does while frames arrive (every 20 ms): goal
// at most 5 ms. The DBC window with 20,000 signals, a message-name filter installed and the
// window rebuilt as the filter's validation does: goal at most 10 ms. The DBC list filter alone
// over 100,000 rows: goal at most 20 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "buses/candb.h"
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
    libereCandb();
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

// Loads a generated database of `signaux` signals, eight per message, into the signal table.
bool ChargeBase(int signaux) {
    std::string t = "VERSION \"bench\"\nNS_ :\nBS_:\nBU_: Ecu1 Ecu2\n";
    char l[160];
    for (int m = 0; m < signaux / 8; ++m) {
        std::snprintf(l, sizeof l, "BO_ %d Message_%d: 8 Ecu1\n", 0x100 + m, m);
        t += l;
        for (int s = 0; s < 8; ++s) {
            std::snprintf(l, sizeof l, " SG_ Signal_%d_%d : %d|8@1+ (0.5,0) [0|127] \"V\" Ecu2\n", m, s, s * 8);
            t += l;
        }
    }
    const std::string chemin = E().racine + "/bench.dbc";
    FILE* f = std::fopen(chemin.c_str(), "wb");
    if (f == nullptr) return false;
    std::fwrite(t.data(), 1, t.size(), f);
    std::fclose(f);
    const bool ok = lectcandb("/bench.dbc") && ncandb == signaux;
    std::remove(chemin.c_str());
    return ok;
}

filtrecandb FiltreNom(const char* nom) {
    filtrecandb f{};
    f.filtreActiver = f.filtreNodenameActiver = true;
    std::snprintf(f.filtreNodenameCandb, sizeof f.filtreNodenameCandb, "%s", nom);
    return f;
}

void BM_FenetreDbc20000Filtre(benchmark::State& st) {
    E();
    if (!ChargeBase(20000)) {
        st.SkipWithError("the database did not load");
        return;
    }
    // Messages 1000..1999 and 100..199 and 10..19: about 9,000 signals kept.
    const filtrecandb f = FiltreNom("Message_1");
    POS_DEROUL_CANDB = 0.5f;
    for (auto _ : st) {
        activeFiltrecandb(&f);
        T_FENETRE_CANDB();
        benchmark::ClobberMemory();
    }
    st.counters["rows"] = ncandbf;
    st.counters["goal_ms"] = 10;
}
BENCHMARK(BM_FenetreDbc20000Filtre)->Unit(benchmark::kMillisecond);

void BM_FiltreDbc100000(benchmark::State& st) {
    E();
    if (!ChargeBase(100000)) {
        st.SkipWithError("the database did not load");
        return;
    }
    const filtrecandb f = FiltreNom("Message_1");
    for (auto _ : st) {
        activeFiltrecandb(&f);
        benchmark::DoNotOptimize(ncandbf);
    }
    st.counters["rows"] = ncandbf;
    st.counters["goal_ms"] = 20;
}
BENCHMARK(BM_FiltreDbc100000)->Unit(benchmark::kMillisecond);

}  // namespace
