// Vodor mode: the two threshold marks of each channel, computed once from the channel's scale
// and paper track, then ORed into every printed dot line.
#include "customer/vodor.h"

#include <cmath>
#include <cstring>

#include "acquisition/inputs.h"
#include "core/echelle_voie.h"
#include "core/option_vars.h"
#include "display/reticule.h"
#include "display/reticule_papier.h"
#include "paper/services.h"

char ValidVodor[NB_VOIE];
char PosVodor[NB_VOIE][2];
uint16_t ValeurPosVodor[NB_VOIE][4];

namespace {

constexpr int kMots16 = static_cast<int>(sizeof(tPapier)) / 2;   // 16-bit words of a dot line

bool DansEchelle(float f) { return f >= 0.0f && f <= 1.0f; }

// One mark: `width` bits from the dot, straddling into the next word when needed.
void PoseMarque(int voie, int rang, float f, int premier, int etendue, int largeur) {
    int point = static_cast<int>(f * static_cast<float>(etendue) + static_cast<float>(premier));
    point -= largeur / 2;
    if (point < 0) point = 0;
    int mot = point / 16;
    if (mot > kMots16 - 1) mot = kMots16 - 1;
    PosVodor[voie][rang] = static_cast<char>(mot);
    uint16_t* w = &ValeurPosVodor[voie][2 * rang];
    w[0] = w[1] = 0;
    for (int i = 0; i < largeur; ++i) {
        const int b = point % 16 + i;
        if (b <= 15)
            w[0] = static_cast<uint16_t>(w[0] | (1u << b));
        else
            w[1] = static_cast<uint16_t>(w[1] | (1u << (b - 16)));
    }
}

}  // namespace

void CHANGE_VODOR(char channel, float low, float high, char width, char valid) {
    const int voie = static_cast<unsigned char>(channel);
    if (voie >= NB_VOIE) return;
    const float etendueVoie = MaxVoie[voie] - MinVoie[voie];
    float fl = (low - MinVoie[voie]) / etendueVoie;
    float fh = (high - MinVoie[voie]) / etendueVoie;
    // An empty scale (minimum equal to maximum) gives no finite position: both limits are outside.
    const bool basDedans = std::isfinite(fl) && DansEchelle(fl);
    const bool hautDedans = std::isfinite(fh) && DansEchelle(fh);
    if (!basDedans && !hautDedans) {
        ValidVodor[voie] = 0;
        return;
    }
    if (!basDedans)
        fl = fh;
    else if (!hautDedans)
        fh = fl;

    ValidVodor[voie] = valid;
    if (valid == 0) return;
    const int piste = ConfRetic != nullptr ? static_cast<unsigned char>(ConfRetic->VoieSpecEcran[voie]) : 0;
    if (piste < 1 || piste > NB_VOIE) {   // no paper track: nothing to mark
        ValidVodor[voie] = 0;
        return;
    }
    const int premier = 8 * PosEcrMin[piste - 1] + 1;
    const int etendue = 8 * (PosEcrMax[piste - 1] - PosEcrMin[piste - 1]) - 2;
    int largeur = width;
    if (largeur < 1) largeur = 1;
    if (largeur > 8) largeur = 8;
    PoseMarque(voie, 0, fl, premier, etendue, largeur);
    PoseMarque(voie, 1, fh, premier, etendue, largeur);
}

void MARQ_VODOR() {
    if (Vodor == 0 || Entree_Maximum == 0) return;
    uint16_t mots[kMots16];
    std::memcpy(mots, Mot_Texte, sizeof mots);
    const int n = Entree_Maximum < NB_VOIE ? Entree_Maximum : NB_VOIE;
    for (int voie = 0; voie < n; ++voie) {
        if (ValidVodor[voie] != 1) continue;
        for (int rang = 0; rang < 2; ++rang) {
            const int mot = static_cast<unsigned char>(PosVodor[voie][rang]);
            if (mot >= kMots16) continue;
            mots[mot] = static_cast<uint16_t>(mots[mot] | ValeurPosVodor[voie][2 * rang]);
            // The second word of a mark in the line's last word would fall past the line: dropped.
            if (mot + 1 < kMots16) mots[mot + 1] = static_cast<uint16_t>(mots[mot + 1] | ValeurPosVodor[voie][2 * rang + 1]);
        }
    }
    std::memcpy(Mot_Texte, mots, sizeof mots);
}
