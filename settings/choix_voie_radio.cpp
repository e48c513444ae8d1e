// Channel radio list: "Annulation" then the channels of the set OnOffModif points to (inputs
// and external channels, then the defined function channels while the set's function channels
// are on), the current one preselected; the caller's ProcFINIHM reads the choice back. Item
// n + 1 is always member n of the set, so the choice maps back through the set. Main thread.
#include <algorithm>
#include <cstdio>

#include "acquisition/board_tables.h"
#include "acquisition/inputs.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "display/bornes.h"
#include "settings/services.h"
#include "ui/liste_radio.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/string_helpers.h"

void INIT_ONOFFMODIF(uint8_t limit) {
    OnOffModif = &OnOffFictif;
    VIDE_ONOFF(&OnOffFictif);
    const int entrees =
        std::min(NB_VOIE_ANALOGIQUE, static_cast<int>(Entree_Maximum) + NombreVoieFictive);
    for (int c = 0; c < entrees; ++c) AJOUT_ONOFF(&OnOffFictif, c);
    for (int c = PREMIERE_VOIE_FONCTION; c < std::min<int>(limit, NB_VOIE); ++c)
        AJOUT_ONOFF(&OnOffFictif, c);
    // The list shows a set's function channels only under its flag: the one a previous list left.
    OnOffFictif.ValiditeFonction = limit > PREMIERE_VOIE_FONCTION ? 1 : 0;
}

void CHOIX_RADIOBUTTON_VOIE(uint8_t current) {
    INIT_CONTROLE_RADIO();
    if (Mess_Radio == nullptr) return;
    const tOn_Off_7381_1 set = OnOffModif != nullptr ? *OnOffModif : tOn_Off_7381_1{};
    const char* annule = POS_MESS(&M_Annulation);
    std::snprintf(Mess_Radio, cLongItemRadio, "%s", annule != nullptr ? annule : "");
    int n = 1;
    PositionRadio = 0;
    auto ajoute = [&](int ch) {
        if (n >= cNbMaxRadio || !TST_B_ONOFF(set, ch)) return;
        char nom[64] = {};
        CALCUL_NOMVOIE_TOT(nom, ch);
        ELIM_BLANC_TOTAL(nom);
        std::snprintf(Mess_Radio + n * cLongItemRadio, cLongItemRadio, "%.31s", nom);
        if (ch == current) PositionRadio = n;
        ++n;
    };
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) ajoute(ch);
    const int fonctions = std::clamp<int>(Config.NombreFonctionsActives, 0, 24);
    if (set.ValiditeFonction == 1)
        for (int ch = PREMIERE_VOIE_FONCTION; ch < PREMIERE_VOIE_FONCTION + fonctions; ++ch)
            ajoute(ch);
    NombreRadio = n;
    AJOUTER_CONTROLE_RADIO();
}

int RECUP_RADIOBUTTON_VOIE() {
    // A press on an empty cell of a multi-column list reports an item past the listed ones.
    if (PositionRadio < 1 || PositionRadio >= NombreRadio) return -1;
    const tOn_Off_7381_1 set = OnOffModif != nullptr ? *OnOffModif : tOn_Off_7381_1{};
    return RECHERCHE_NUMERO_ONOFF(set, PositionRadio - 1);
}
