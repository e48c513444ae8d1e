// The min/max column fold: each column gives the extreme reached first and carries the other to
// the next column; the row fold and the per-sample fold agree; signed codes; the logic word.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core/pli_min_max.h"

namespace {

using Colonnes = std::vector<std::vector<uint16_t>>;

struct Cas {
    const char* nom;
    Colonnes colonnes;             // the samples, column by column; the first one starts the fold
    std::vector<uint16_t> attendu; // one value per column
};

const Cas kCas[] = {
    // 10 -> 50 -> 5: the maximum came first; 5 starts the next column, which then rises to 8.
    {"max first, min carried", {{10, 50, 5}, {8}}, {50, 5}},
    // 10 -> 2 -> 40: the minimum came first; 40 starts the next column, which then falls to 30.
    {"min first, max carried", {{10, 2, 40}, {30}}, {2, 40}},
    // A rise over three columns: each column shows where the last one ended.
    {"ramp", {{0, 10}, {20}, {30}}, {0, 10, 20}},
    {"flat column", {{7, 7, 7}, {7, 7}}, {7, 7}},
    {"single sample", {{9}}, {9}},
    // The full code range at both ends.
    {"range ends", {{0x8000, 0xFFFF, 0x0000}, {0x8000}}, {0xFFFF, 0x0000}},
};

// The fold of one channel sample by sample, as the paper's memory trace does it.
std::vector<uint16_t> ParEchantillon(const Colonnes& cols) {
    uint16_t mn = cols[0][0], mx = cols[0][0];
    char pente = 0;
    std::vector<uint16_t> out;
    for (const auto& col : cols) {
        for (uint16_t v : col) PLIER_MIN_MAX(v, mn, mx, pente);
        out.push_back(FERMER_COLONNE_MIN_MAX(mn, mx, pente));
    }
    return out;
}

// The same channel through the row fold, as the live chart feeds it.
std::vector<uint16_t> ParLigne(const Colonnes& cols) {
    uint16_t mn = cols[0][0], mx = cols[0][0];
    char pente = 0;
    std::vector<uint16_t> out;
    for (const auto& col : cols) {
        for (uint16_t v : col) PLIER_LIGNE_MIN_MAX(&v, &mn, &mx, &pente, 1);
        out.push_back(FERMER_COLONNE_MIN_MAX(mn, mx, pente));
    }
    return out;
}

TEST(PliMinMax, ColumnValuesTable) {
    for (const Cas& c : kCas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(ParEchantillon(c.colonnes), c.attendu);
        EXPECT_EQ(ParLigne(c.colonnes), c.attendu);
    }
}

// Many channels at once: every channel of the row fold ends where its own per-sample fold does.
TEST(PliMinMax, RowFoldMatchesPerChannelFold) {
    constexpr int kVoies = 37;   // not a multiple of a vector's width
    uint16_t mnL[kVoies], mxL[kVoies], mnE[kVoies], mxE[kVoies];
    char pL[kVoies], pE[kVoies];
    uint32_t x = 12345;
    auto suivant = [&x] { return x = x * 1103515245u + 12345u, static_cast<uint16_t>(x >> 12); };
    for (int ch = 0; ch < kVoies; ++ch) {
        mnL[ch] = mxL[ch] = mnE[ch] = mxE[ch] = suivant();
        pL[ch] = pE[ch] = static_cast<char>(ch & 1);
    }
    for (int colonne = 0; colonne < 50; ++colonne) {
        for (int r = 0; r < 1 + colonne % 4; ++r) {
            uint16_t ligne[kVoies];
            for (auto& v : ligne) v = suivant();
            PLIER_LIGNE_MIN_MAX(ligne, mnL, mxL, pL, kVoies);
            for (int ch = 0; ch < kVoies; ++ch) PLIER_MIN_MAX(ligne[ch], mnE[ch], mxE[ch], pE[ch]);
        }
        for (int ch = 0; ch < kVoies; ++ch) {
            ASSERT_EQ(pL[ch], pE[ch]) << "column " << colonne << " channel " << ch;
            ASSERT_EQ(FERMER_COLONNE_MIN_MAX(mnL[ch], mxL[ch], pL[ch]),
                      FERMER_COLONNE_MIN_MAX(mnE[ch], mxE[ch], pE[ch]))
                << "column " << colonne << " channel " << ch;
        }
    }
}

// Signed codes: -16 (0xFFF0) is below 32 (0x0020), not above it.
TEST(PliMinMax, SignedCodes) {
    uint16_t mn = 0x0000, mx = 0x0000;
    char pente = 0;
    PLIER_MIN_MAX_SIGNE(0x0020, mn, mx, pente);
    PLIER_MIN_MAX_SIGNE(0xFFF0, mn, mx, pente);
    EXPECT_EQ(mn, 0xFFF0);
    EXPECT_EQ(mx, 0x0020);
    EXPECT_EQ(FERMER_COLONNE_MIN_MAX(mn, mx, pente), 0x0020);   // the maximum came first
    EXPECT_EQ(mx, 0xFFF0);
}

// The logic word: a bit that changed anywhere in the column is inverted, even when it came back;
// the column's value starts the next column.
TEST(PliMinMax, LogicWord) {
    uint16_t debut = 0b0011, ou = 0;
    PLIER_LOGIQUE(0b0111, debut, ou);
    PLIER_LOGIQUE(0b0011, debut, ou);
    EXPECT_EQ(FERMER_COLONNE_LOGIQUE(debut, ou), 0b0111);
    EXPECT_EQ(debut, 0b0111);
    EXPECT_EQ(ou, 0);
    PLIER_LOGIQUE(0b0111, debut, ou);
    EXPECT_EQ(FERMER_COLONNE_LOGIQUE(debut, ou), 0b0111);   // nothing changed
}

}  // namespace
