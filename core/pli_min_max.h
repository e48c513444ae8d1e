// Min/max fold of sample columns, shared by the live chart's cyclic table and the paper's memory
// traces. A column of samples gives one value: the extreme reached first (the one opposite the
// last movement); the other extreme is carried over as the start of the next column, so that a
// ramp or a step spread over columns is drawn without a gap. The logic word of a column is its
// start word with every bit that changed inside the column inverted.
// Pure functions over the caller's state: the caller says which thread owns that state.
#pragma once

#include <cstdint>

// Folds one code into a channel's extremes; pente is 1 when the maximum moved last, 0 when the
// minimum did (unchanged when the code is inside both).
inline void PLIER_MIN_MAX(uint16_t code, uint16_t& mn, uint16_t& mx, char& pente) {
    if (code > mx) {
        mx = code;
        pente = 1;
    } else if (code < mn) {
        mn = code;
        pente = 0;
    }
}

// The same with the codes read as signed 16-bit values (the analysis parameters).
inline void PLIER_MIN_MAX_SIGNE(uint16_t code, uint16_t& mn, uint16_t& mx, char& pente) {
    const int16_t c = static_cast<int16_t>(code);
    if (c > static_cast<int16_t>(mx)) {
        mx = code;
        pente = 1;
    } else if (c < static_cast<int16_t>(mn)) {
        mn = code;
        pente = 0;
    }
}

// PLIER_MIN_MAX over the n channels of one row, written with masks so that the loop vectorises.
void PLIER_LIGNE_MIN_MAX(const uint16_t* codes, uint16_t* mn, uint16_t* mx, char* pente, int n);

// Closes a column: its value, the extreme reached first; both extremes restart from the other one.
inline uint16_t FERMER_COLONNE_MIN_MAX(uint16_t& mn, uint16_t& mx, char pente) {
    if (pente == 1) {
        const uint16_t v = mn;
        mn = mx;
        return v;
    }
    const uint16_t v = mx;
    mx = mn;
    return v;
}

// Folds one logic word: ou gathers the bits that differ from the column's start word.
inline void PLIER_LOGIQUE(uint16_t mot, uint16_t debut, uint16_t& ou) {
    ou = static_cast<uint16_t>(ou | (mot ^ debut));
}

// Closes a logic column: the start word with the changed bits inverted, which also starts the next.
inline uint16_t FERMER_COLONNE_LOGIQUE(uint16_t& debut, uint16_t& ou) {
    const uint16_t w = static_cast<uint16_t>(ou ^ debut);
    debut = w;
    ou = 0;
    return w;
}
