// Min/max fold of sample columns (see pli_min_max.h): the row fold, apart so that it is compiled
// once with the vectorisable form.
#include "core/pli_min_max.h"

void PLIER_LIGNE_MIN_MAX(const uint16_t* codes, uint16_t* mn, uint16_t* mx, char* pente, int n) {
    // The caller's four rows never overlap: said so that the loop vectorises without a check.
    const uint16_t* __restrict c_ = codes;
    uint16_t* __restrict mn_ = mn;
    uint16_t* __restrict mx_ = mx;
    char* __restrict pente_ = pente;
    for (int ch = 0; ch < n; ++ch) {
        const uint16_t c = c_[ch];
        const uint16_t haut = mx_[ch], bas = mn_[ch];
        const uint16_t plus = static_cast<uint16_t>(0u - static_cast<unsigned>(c > haut));
        const uint16_t moins = static_cast<uint16_t>(~plus & (0u - static_cast<unsigned>(c < bas)));
        mx_[ch] = static_cast<uint16_t>((haut & ~plus) | (c & plus));
        mn_[ch] = static_cast<uint16_t>((bas & ~moins) | (c & moins));
        pente_[ch] = static_cast<char>((pente_[ch] & ~(plus | moins)) | (plus & 1));
    }
}
