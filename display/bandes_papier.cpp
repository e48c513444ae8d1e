// Automatic layout of the graticule bands (main thread): the channels of the paper set dealt to
// the bands, then equal bands in 5 mm steps with equal gaps, clear of the logic strip when it is
// kept apart.
#include <algorithm>

#include "app/coherence.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "display/bandes_papier.h"
#include "display/reticule.h"
#include "display/reticule_papier.h"
#include "paper/chaines.h"
#include "paper/services.h"

// Automatic band layout. Works in whole millimetres (the settings hold 1/40 mm), so bands and
// gaps fall on the millimetre grid the head prints.
void VALID_INIT_RET() {
    tReticEcran_7381_1* g = ConfRetic != nullptr ? ConfRetic : &Config.ReticEcran;
    int bandes = std::clamp<int>(g->NombreDEcran, 1, NB_VOIE);
    g->NombreDEcran = static_cast<char>(bandes);

    // The channels: the paper set without function channels; too few for the bands are made up
    // with analogue channels outside the set, from 0 upward.
    bool dans[NB_VOIE] = {};
    int n = 0;
    for (int c = 0; c < NB_VOIE_ANALOGIQUE; ++c)
        if (TST_B_ONOFF(Config.OnOffPap, c)) {
            dans[c] = true;
            ++n;
        }
    for (int c = 0; c < NB_VOIE_ANALOGIQUE && n < bandes; ++c)
        if (!dans[c]) {
            dans[c] = true;
            ++n;
        }
    if (n < 1) n = 1;

    // Dealing: each band takes trunc(left / bands left), at least one; the last takes the rest.
    int bande = 0;        // 0-based band being filled
    int restants = n;     // channels still to place
    int quota = std::max(1, restants / bandes);
    int places = 0;       // channels placed in the current band
    int derniere = 0;     // 1-based band of the last set channel reached
    for (int c = 0; c < NB_VOIE; ++c) {
        if (dans[c]) {
            if (places >= quota && bande < bandes - 1) {
                ++bande;
                places = 0;
                quota = bande == bandes - 1 ? restants : std::max(1, restants / (bandes - bande));
            }
            ++places;
            --restants;
            derniere = bande + 1;
        }
        g->VoieSpecEcran[c] = static_cast<char>(derniere);
    }

    // Space in whole millimetres.
    const int rapport = RapportPapiermm != 0 ? RapportPapiermm : 40;
    const int total = HautReticPapierTotalmm / rapport;
    int utile = total;
    int depart = 0;
    if (VOIES_LOGIQUES_SUR_PAPIER() && InitRetAvecVoieLogique != 0) {
        const int logique = std::clamp(Config.HautVoieLogique / rapport, 0, total);
        utile -= logique;
        const bool apres = (Config.DeHautEnBas != 0 && Config.PositionLogique != 0) ||
                           (Config.DeHautEnBas == 0 && Config.PositionLogique != 1);
        if (apres) depart = logique;
    }
    int hauteur = utile / bandes / 5 * 5;
    // More bands than 5 mm steps: whole millimetres rather than bands of no height.
    if (hauteur == 0) hauteur = utile / bandes;
    const int ecart = bandes > 1 ? (utile - hauteur * bandes) / (bandes - 1) : 0;
    int position = depart;
    for (int b = 0; b < bandes; ++b) {
        g->PosEcranMin[b] = static_cast<uint16_t>(position * rapport);
        g->PosEcranMax[b] = static_cast<uint16_t>((position + hauteur) * rapport);
        position += hauteur + ecart;
    }
    COHER_RETIC_(g);   // also recomputes the annotation positions
}
