// Channel masks of the per-sample chain (fast thread): which of the 72 analogue channels a stage
// walks, taken from the set-up's byte tables by whole-vector compares each sample. A stage then
// visits only its channels, in ascending order, and always sees the set-up as it stands (there
// is no list to rebuild or to get stale when the main thread changes a channel).
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>

#include "core/type.h"
#endif

// The per-sample passes built twice on x86-64 with GCC: for AVX2 where the processor has it, and
// for the baseline; the loader picks one at start-up. Both give the same results: the passes are
// integer work and single IEEE operations (no FMA is enabled, nothing is reassociated).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define PASSE_VECTORIELLE __attribute__((target_clones("avx2", "default")))
#else
#define PASSE_VECTORIELLE
#endif

// Bit (ch % 64) of word ch / 64 stands for channel ch.
struct tMasqueVoies {
    uint64_t mot[2];
};

inline tMasqueVoies operator&(tMasqueVoies a, tMasqueVoies b) { return {{a.mot[0] & b.mot[0], a.mot[1] & b.mot[1]}}; }
inline tMasqueVoies operator|(tMasqueVoies a, tMasqueVoies b) { return {{a.mot[0] | b.mot[0], a.mot[1] | b.mot[1]}}; }
inline tMasqueVoies operator~(tMasqueVoies a) { return {{~a.mot[0], ~a.mot[1]}}; }
inline bool MASQUE_VIDE(tMasqueVoies a) { return (a.mot[0] | a.mot[1]) == 0; }
inline bool MASQUE_VOIE(const tMasqueVoies& a, int ch) { return (a.mot[ch >> 6] >> (ch & 63)) & 1u; }
inline void MASQUE_POSER(tMasqueVoies& a, int ch) { a.mot[ch >> 6] |= uint64_t{1} << (ch & 63); }
inline void MASQUE_OTER(tMasqueVoies& a, int ch) { a.mot[ch >> 6] &= ~(uint64_t{1} << (ch & 63)); }

// Channels debut <= ch < fin (0 <= debut, fin <= 128).
inline tMasqueVoies MASQUE_PLAGE(int debut, int fin) {
    auto Jusqua = [](int n) -> tMasqueVoies {   // channels below n
        if (n <= 0) return {{0, 0}};
        if (n < 64) return {{(uint64_t{1} << n) - 1, 0}};
        if (n < 128) return {{~uint64_t{0}, (uint64_t{1} << (n - 64)) - 1}};
        return {{~uint64_t{0}, ~uint64_t{0}}};
    };
    return Jusqua(fin) & ~Jusqua(debut);
}

// Channels of the 72 whose byte equals v.
inline tMasqueVoies MASQUE_EGAL(const char (&tab)[NB_VOIE_ANALOGIQUE], char v) {
#if defined(__SSE2__)
    const __m128i c = _mm_set1_epi8(v);
    uint64_t bas = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tab + 16 * k));
        bas |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, c)))) << (16 * k);
    }
    const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(tab + 64));
    const uint64_t haut = static_cast<uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, c)) & 0xFF);
    return {{bas, haut}};
#else
    tMasqueVoies m = {{0, 0}};
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch)
        if (tab[ch] == v) MASQUE_POSER(m, ch);
    return m;
#endif
}

// Channels of the 72 whose byte has its top bit set.
inline tMasqueVoies MASQUE_BIT_HAUT(const uint8_t (&tab)[NB_VOIE_ANALOGIQUE]) {
#if defined(__SSE2__)
    uint64_t bas = 0;
    for (int k = 0; k < 4; ++k)
        bas |= static_cast<uint64_t>(static_cast<uint16_t>(
                   _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(tab + 16 * k))))) << (16 * k);
    const uint64_t haut =
        static_cast<uint64_t>(_mm_movemask_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(tab + 64))) & 0xFF);
    return {{bas, haut}};
#else
    tMasqueVoies m = {{0, 0}};
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch)
        if (tab[ch] & 0x80) MASQUE_POSER(m, ch);
    return m;
#endif
}

inline tMasqueVoies MASQUE_NON_NUL(const char (&tab)[NB_VOIE_ANALOGIQUE]) {
    return ~MASQUE_EGAL(tab, 0) & MASQUE_PLAGE(0, NB_VOIE_ANALOGIQUE);
}

// Calls f(ch) for each channel of the mask, in ascending order.
template <class F>
inline void POUR_CHAQUE_VOIE(tMasqueVoies m, F&& f) {
    for (int w = 0; w < 2; ++w) {
        uint64_t bits = m.mot[w];
        while (bits != 0) {
            const int b = __builtin_ctzll(bits);
            bits &= bits - 1;
            f(64 * w + b);
        }
    }
}
