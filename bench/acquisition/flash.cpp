// Cost of a whole configuration-flash update into the simulated SPI flash through the register
// bus: the image of 1,485,056 bytes converted from Intel HEX, erased, programmed page by page and
// read back. Reports microseconds per programmed byte (goal: at most 3, the image under 5 s).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/flash_spi.h"
#include "acquisition/mapping.h"
#include "platform/bus.h"
#include "platform/clock.h"
#include "platform/fpga_sim.h"
#include "platform/root.h"
#include "support/assets.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/zones.h"

namespace {

// Builds a temporary installation around a simulated FPGA, writes a generated Intel HEX file into
// it, then times the update end to end. Banc does the setting up before the timed loop, so
// generating the text and preparing the files stay out of the figure. TailleImage is asked both
// when writing the file and when dividing the time, which keeps the cost per byte right for either
// size.
constexpr size_t kImage = 1485056;

// The smoke run (every benchmark once, in the sanitized build) takes a small image.
size_t TailleImage() { return std::getenv("VKR_BENCH_SMOKE") ? 65536 : kImage; }

// n must be a multiple of 16, since each data record announces 16 bytes. The fixed seed gives the
// same image on every run.
std::string Ihex(size_t n) {
    std::string t;
    char l[64];
    uint32_t x = 0x12345678;
    for (size_t a = 0; a < n; a += 16) {
        // A record's address field holds 16 bits, so each 64 KiB opens with a type 04 record
        // carrying the upper half; the full image needs 23. Its checksum is the two's complement
        // of the byte sum: for h = 1, 6 + 1 = 7 gives F9.
        if ((a & 0xFFFF) == 0) {
            const unsigned h = static_cast<unsigned>(a >> 16);
            std::snprintf(l, sizeof l, ":02000004%04X%02X\r\n", h, (0x100 - ((6 + (h >> 8) + (h & 0xFF)) & 0xFF)) & 0xFF);
            t += l;
        }
        unsigned somme = 16 + ((a >> 8) & 0xFF) + (a & 0xFF);
        int k = std::snprintf(l, sizeof l, ":10%04X00", static_cast<unsigned>(a & 0xFFFF));
        for (int i = 0; i < 16; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            const unsigned b = x & 0xFF;
            somme += b;
            k += std::snprintf(l + k, sizeof l - static_cast<size_t>(k), "%02X", b);
        }
        std::snprintf(l + k, sizeof l - static_cast<size_t>(k), "%02X\r\n", (0x100 - (somme & 0xFF)) & 0xFF);
        t += l;
    }
    return t + ":00000001FF\r\n";
}

struct Banc {
    std::string racine;
    SimFpga dev;
    Banc() {
        char modele[] = "/tmp/vkr-bench-flash-XXXXXX";
        racine = mkdtemp(modele);
        SetRootDir(racine);
        PrepareRoot();
        CopyAssetsToRoot(racine);
        INIT_ECRAN_SANS_X();
        DEFINI_COULEUR();
        INIT_GLOBAL_UTF_8();
        InstallManualClock(0, 1718452800LL * 1000000);
        SetRegisterBus(&dev);
        PCI_RegEcriture = PCI_RegLecture = dev.Base() + 0x2000;
        std::filesystem::create_directories(racine + "/root/vkr7395/zudazi");
        FILE* f = std::fopen((racine + "/root/vkr7395/zudazi/xil_vkr7395.mcs").c_str(), "wb");
        const std::string texte = Ihex(TailleImage());
        std::fwrite(texte.data(), 1, texte.size(), f);
        std::fclose(f);
    }
    ~Banc() {
        // The bus is detached first because dev is destroyed right after this body.
        SetRegisterBus(nullptr);
        LIBERER_ECRAN();
        std::filesystem::remove_all(racine);
    }
};

void BM_MiseAJourFlash(benchmark::State& state) {
    Banc banc;
    double us = 0;
    for (auto _ : state) {
        // Banc gives the program a manual clock, so real time is taken from steady_clock.
        const auto t0 = std::chrono::steady_clock::now();
        CHANGE_SPI_XILINX_Tot(0);
        us += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        if (ResultatFlashXil != 1) state.SkipWithError("update failed");
    }
    // For example, 4,000,000 us over one iteration of 1,485,056 bytes gives about 2.69.
    state.counters["us_per_byte"] = us / static_cast<double>(state.iterations()) / static_cast<double>(TailleImage());
}
BENCHMARK(BM_MiseAJourFlash)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
