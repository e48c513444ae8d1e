// Channel name as shown: the set-up's name, or the power-analysis parameter's where the analysis
// owns the channel. Main thread.
#include "display/scroll.h"
#include "paper/nom_voie.h"

#include <cstring>

#include "core/varconf.h"
#include "power/services.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"

void TR_NOM_VOIE(char* text, uint8_t ch) {
    if (text == nullptr) return;
    text[0] = '\0';
    if (ch >= NB_VOIE) return;
    if (Config.Valid_Epa_1000 == 1) {
        // The scrolling chart of a running analysis recording shows parameters, not inputs.
        const bool pageDirecte = ContexteIHM.TypeIHM == cIHMGraphique &&
                                 ContexteGraphique.TypeGraphe == cGrapheNormal &&
                                 ContexteGraphique.PageGraphique != cPG_Acqu;
        if (pageDirecte) {
            // An input the analysis wiring takes is named by its phase on the live chart.
            if (VALID_VOIE_EPA(static_cast<char>(ch)) == 0) {
                CAL_NOM_VOIE_EPA(text, ch);
                return;
            }
        } else if (ContexteIHM.TypeIHM != cIHMEntree_New && ch <= 60) {
            CALCUL_NOM_PARAM(text, static_cast<char>(ch), 0, 0);
            return;
        }
    }
    std::memcpy(text, Config.NomVoie[ch], 26);
    text[26] = '\0';
}

void CAL_NOM_VOIE_EPA(char* text, uint8_t n) {
    if (text == nullptr) return;
    const char lettre = (n % 2) != 0 ? 'I' : 'U';
    if (NombreDeReseau == 0) {
        text[0] = lettre;
        text[1] = static_cast<char>('1' + n / 2);
        text[2] = '\0';
        return;
    }
    text[0] = lettre;
    text[1] = static_cast<char>('1' + (n % 6) / 2);
    text[2] = '_';
    text[3] = static_cast<char>('A' + n / 6);
    text[4] = '\0';
}

void CAL_NOM_VOIE_EPA_SIMPLE(char* text, uint8_t n) {
    if (text == nullptr) return;
    text[0] = (n % 2) != 0 ? 'I' : 'U';
    text[1] = static_cast<char>('1' + n / 2);
    text[2] = '\0';
}
