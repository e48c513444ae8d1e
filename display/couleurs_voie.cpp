// Channel colours of the chart drawings. Main thread.
#include "display/couleurs_voie.h"

#include "core/varconf.h"
#include "display/scroll.h"
#include "power/services.h"
#include "ui/contexte_graphique.h"
#include "ui/couleurs.h"

bool GRAPHE_DE_PARAMETRES() {
    return Config.Valid_Epa_1000 != 0 &&
           (ContexteGraphique.TypeGraphe == cGrapheMem || ContexteGraphique.PageGraphique == cPG_Acqu);
}

uint32_t VRAI_COULEUR(int ch) {
    if (ch < 0 || ch >= NB_VOIE) return static_cast<uint32_t>(Config.CoulReticule);
    // A chart of analysis parameters shows them in their own colours.
    if (GRAPHE_DE_PARAMETRES()) return COUL_PARAM(ch);
    // On the live analysis page (its scope view) an analysis input takes its analysis colour,
    // the one of the phasors and the wiring.
    if (Config.Valid_Epa_1000 != 0 && ContexteGraphique.PageGraphique == cPG_TR && ch < 36 &&
        VALID_VOIE_EPA(static_cast<char>(ch)) == 0)
        return static_cast<uint32_t>(Config.CoulVoieEtoile[ch]);
    return static_cast<uint32_t>(Config.CouleurVoie[ch]);
}

uint32_t CCOUL(int ch) {
    const uint32_t c = VRAI_COULEUR(ch) & 0xFFFFFFu;
    const uint32_t fond = static_cast<uint32_t>(Config.CoulFondLCD) & 0xFFFFFFu;
    const uint32_t retic = static_cast<uint32_t>(Config.CoulReticule) & 0xFFFFFFu;
    if (c == fond || c == retic) return retic ^ 1u;
    return c;
}

uint32_t CCOULONG(int ch) { return CCOUL(ch); }

uint32_t VRAI_CCOUL_LOG(uint8_t input, uint8_t bit) {
    uint32_t c;
    if (bit == 1 && Config.ValiditeCouleurLogErreur == 1)
        c = static_cast<uint32_t>(Config.CoulLogErreur);
    else
        c = static_cast<uint32_t>(Config.CouleurVoieLogique[input < 32 ? input : 31]);
    if ((c & 0xFFFFFFu) == (static_cast<uint32_t>(Config.CoulFondLCD) & 0xFFFFFFu))
        c = static_cast<uint32_t>(Config.CoulReticule);
    return c;
}
