// CAN/LIN frame path: decoding and merging a full batch (2047 classic, 1023 FD records) into
// the display lists (goal 1 ms, a fifth of the 5 ms tick); the CSV drain of 20,000 frames
// (goal 40 ms); appending 1000 frames with an identifier filter on (goal 100 us).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "buses/canlin.h"
#include "platform/root.h"
#include "platform/sysio.h"

namespace {

std::vector<int32_t> Enregistrements() {
    std::vector<int32_t> w(6 * 2047 + 20 * 1023 + 1);
    for (int i = 0; i < 2047; ++i) {
        int32_t* r = &w[static_cast<size_t>(6 * i)];
        r[0] = (i % 3 == 0) ? (1 << 28) : (i % 2 ? 1 << 16 : 0);
        r[1] = i * 7, r[2] = i * 13, r[3] = 2 * i, r[4] = 8, r[5] = 0x100 + i % 64;
    }
    for (int i = 0; i < 1023; ++i) {
        int32_t* r = &w[static_cast<size_t>(6 * 2047 + 20 * i)];
        for (int k = 1; k <= 16; ++k) r[k] = i * k;
        r[17] = 4 * i + 1, r[18] = 15, r[19] = 0x200 + i % 64;
    }
    return w;
}

void BM_LotComplet(benchmark::State& st) {
    static std::vector<int32_t> w = Enregistrements();
    static std::vector<TRAMECAN> c(2047), f(1023), lot(3070);
    T_FENETRE_CANTABTRAMEINIT();
    for (auto _ : st) {
        DECODE_TRAMES_CANLIN(w.data(), 2047, 1023, c.data(), f.data());
        trieordretrame(lot.data(), c.data(), f.data(), 2047, 1023);
        T_FENETRE_CANTABTRAMEAJOUTTRAMESDEB(lot.data(), 3070);
        benchmark::DoNotOptimize(lot.data());
    }
}
BENCHMARK(BM_LotComplet)->Unit(benchmark::kMicrosecond);

void BM_AjoutFiltre(benchmark::State& st) {
    std::vector<TRAMECAN> v(1000);
    for (size_t i = 0; i < v.size(); ++i) {
        std::memset(&v[i], 0, sizeof v[i]);
        v[i].ID_Can = static_cast<uint32_t>(i % 50);
    }
    T_FENETRE_CANTABTRAMEINIT();
    T_FENETRE_CANTABTRAMEFILTRE(filtreidcan, 7, aucune);
    for (auto _ : st) T_FENETRE_CANTABTRAMEAJOUTTRAMESDEB(v.data(), 1000);
    T_FENETRE_CANTABTRAMEFILTRE(filtreoff, 0, aucune);
}
BENCHMARK(BM_AjoutFiltre)->Unit(benchmark::kMicrosecond);

void BM_VidangeCsv(benchmark::State& st) {
    // A root of its own in the working folder (the build folder).
    char modele[] = "bench-root-XXXXXX";
    const char* d = mkdtemp(modele);
    if (!d) {
        st.SkipWithError("no root");
        return;
    }
    SetRootDir(std::filesystem::absolute(d).string());
    sys_mkdir("/var");
    sys_mkdir("/var/ftp");
    sys_mkdir("/var/ftp/HD");
    std::memset(&ConfigCANLIN, 0, sizeof ConfigCANLIN);
    std::vector<TRAMECAN> v(20000);
    for (size_t i = 0; i < v.size(); ++i) {
        std::memset(&v[i], 0, sizeof v[i]);
        v[i].ID_Can = static_cast<uint32_t>(0x18FF0000 + i);
        v[i].longdata = i % 4 ? 8 : 64;
        v[i].horodatage = static_cast<uint32_t>(i * 250);
    }
    SAVE_TRAMECANLIN_INIT();
    for (auto _ : st) {
        st.PauseTiming();
        sys_unlink(chemincansave);
        CAN_BUF_SAVETRAME_REMP(v.data(), 20000);
        st.ResumeTiming();
        CAN_BUF_SAVETRAME_VIDE_SAVE(1);
    }
    ConfigCANLIN.CANLINSAVECSVPLAY = 0;
    std::error_code e;
    std::filesystem::remove_all(d, e);
}
BENCHMARK(BM_VidangeCsv)->Unit(benchmark::kMillisecond);

}  // namespace
