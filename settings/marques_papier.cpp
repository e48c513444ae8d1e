// Print-head dot of each threshold of a channel, for the threshold marks traced on paper. A
// threshold that falls off the head, or a channel whose scale is empty, gets no mark (byte -1,
// bit 0), which the line composer skips. Main thread; the head tick reads the two tables.
#include <cmath>

#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "display/reticule.h"
#include "paper/textes.h"
#include "settings/services.h"

namespace {

constexpr int cPointsParMm = 8;
constexpr int cPointsTete = 2048;

void SansMarque(int c, int s) {
    PosTriggerImprimante[c][s] = -1;
    BitTriggerImprimante[c][s] = 0;
}

}  // namespace

void CALCUL_AFF_TRIGGER_IMP(char ch) {
    const int c = static_cast<uint8_t>(ch);
    if (c >= NB_VOIE) return;
    const tReticEcran_7381_1& r = ConfRetic != nullptr ? *ConfRetic : Config.ReticEcran;
    const int bande = static_cast<uint8_t>(r.VoieSpecEcran[c]);
    const double mini = MinVoie[c], maxi = MaxVoie[c];
    const bool echelle = std::isfinite(mini) && std::isfinite(maxi) && maxi != mini;
    for (int s = 0; s < 2; ++s) {
        if (bande < 1 || bande > NB_VOIE || !echelle) {
            SansMarque(c, s);
            continue;
        }
        const double bas = r.PosEcranMin[bande - 1], haut = r.PosEcranMax[bande - 1];
        const double t = Config.TrigEnt[c][s];
        const double p = (t - mini) / (maxi - mini) * ((haut - bas) * cPointsParMm - 2) +
                         bas * cPointsParMm + 1;
        if (!std::isfinite(p) || p < 0 || p >= cPointsTete) {
            SansMarque(c, s);
            continue;
        }
        const int point = static_cast<int>(p);
        PosTriggerImprimante[c][s] = static_cast<int16_t>(point / 8);
        BitTriggerImprimante[c][s] = static_cast<uint8_t>(1u << (point % 8));
    }
}
