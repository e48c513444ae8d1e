// SENT/PWM event ring: LIRE_DDRAM_SENT over a full ring of 120,000 mixed PWM and SENT words on
// the simulated receiver (goal: at most 2 ms, half a fast-thread period).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "acquisition/mapping.h"
#include "buses/sent.h"
#include "buses/services.h"
#include "platform/bus.h"
#include "platform/fpga_sim.h"

namespace {

// Builds the input in a repeating pattern: every third i adds four words and the others one, so
// three steps give six words and 120,000 words take 60,000 steps.
std::vector<uint32_t> Mots() {
    std::vector<uint32_t> w;
    w.reserve(cTailleDDRSENT);
    for (int i = 0; w.size() < cTailleDDRSENT; ++i) {
        const uint32_t c = static_cast<uint32_t>(i % 20);
        // Both low fields stay below 1800 and so fit in 11 bits; a value of 2048 or more would
        // spill into the next field or the flags at bits 22 and 23.
        w.push_back(c << 26 | 1u << 22 | 1u << 23 | static_cast<uint32_t>(i % 1800) | static_cast<uint32_t>((i * 7) % 1800) << 11);
        if (i % 3 == 0) {
            const uint32_t s = static_cast<uint32_t>(20 + i % 20) << 26;
            w.push_back(s | 0u << 24 | 80u << 16 | 72u << 8 | 78u);
            w.push_back(s | 1u << 24 | 84u << 16 | 90u << 8 | 96u);
            w.push_back(s | 2u << 24 | 102u << 16 | 108u << 8 | 84u);
        }
    }
    // Cuts the excess when the last group of four runs past the ring size.
    w.resize(cTailleDDRSENT);
    return w;
}

void BM_LectureAnneauComplet(benchmark::State& st) {
    static const std::vector<uint32_t> mots = Mots();
    ALLOC_RINGS_SENT();
    for (auto _ : st) {
        st.PauseTiming();
        // The refill is kept out of the timing. Words numbered 32 or more in the top field set bit
        // 31 and are stored as negative ints; the cast back restores their bits.
        for (size_t i = 0; i < mots.size(); ++i) TabLecSENT[i] = static_cast<int>(mots[i]);
        st.ResumeTiming();
        for (int i = 0; i < cTailleDDRSENT; ++i) CALCUL_IT_SENT_PWM(static_cast<uint32_t>(TabLecSENT[i]));
    }
    st.SetItemsProcessed(static_cast<int64_t>(st.iterations()) * cTailleDDRSENT);
}
BENCHMARK(BM_LectureAnneauComplet)->Unit(benchmark::kMicrosecond);

}  // namespace
