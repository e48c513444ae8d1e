// Axis label of an XY plot on paper (see texte_xy.h).
#include "display/texte_xy.h"

#include <algorithm>
#include <cstring>

#include "core/format_valeur.h"
#include "display/bornes.h"

// Builds a blank-filled label line by placing the low value at the left, the high value against
// the right edge and the channel name between them, shortened when the three do not fit.
void CALCUL_TEXTE_XY(char* text, uint8_t channel, uint8_t width) {
    if (text == nullptr) return;
    std::memset(text, ' ', width);
    text[width] = 0;
    if (width == 0) return;
    char bas[64] = {}, haut[64] = {}, nom[128] = {};
    MESSAGE_ENTREE_COMPRESSER(bas, static_cast<char>(channel), 0);
    MESSAGE_ENTREE_COMPRESSER(haut, static_cast<char>(channel), 65536);
    CALCUL_NOMVOIE_TOT(nom, channel);
    const int w = width;
    const int lb = std::min<int>(static_cast<int>(std::strlen(bas)), w);
    std::memcpy(text, bas, static_cast<size_t>(lb));
    const int lh = std::min<int>(static_cast<int>(std::strlen(haut)), w);
    std::memcpy(text + w - lh, haut, static_cast<size_t>(lh));
    int ln = static_cast<int>(std::strlen(nom));
    // Two columns stay free for a blank on each side of the name: with width 20 and two
    // 6-character values, a 12-character name keeps 6, written from column 7.
    if (lb + lh + ln >= w - 2) ln = std::max(0, w - lb - lh - 2);
    int debut = w / 2 - ln / 2;
    debut = std::clamp(debut, std::min(lb + 1, w), std::max(0, w - lh - 1 - ln));
    if (ln > 0 && debut >= 0 && debut + ln <= w) std::memcpy(text + debut, nom, static_cast<size_t>(ln));
}
