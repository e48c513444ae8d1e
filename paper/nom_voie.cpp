// Channel name as shown: the set-up's name, or the power-analysis parameter's where the analysis
// owns the channel. Main thread.
#include "paper/nom_voie.h"

#include <cstring>

#include "core/varconf.h"
#include "display/graph_links.h"
#include "power/services.h"
#include "ui/contexte_ihm.h"
#include "ui/display_links.h"

void TR_NOM_VOIE(char* text, uint8_t ch) {
    if (text == nullptr) return;
    text[0] = '\0';
    if (ch >= 96) return;
    if (Config.Valid_Epa_1000 == 1) {
        const bool pageDirecte = ContexteIHM.TypeIHM == cIHMGraphique &&
                                 ContexteGraphique.TypeGraphe == cGrapheNormal;
        if (!pageDirecte && ContexteIHM.TypeIHM != cIHMEntree_New && ch <= 60) {
            CALCUL_NOM_PARAM(text, static_cast<char>(ch), 0, 0);
            return;
        }
    }
    std::memcpy(text, Config.NomVoie[ch], 26);
    text[26] = '\0';
}
