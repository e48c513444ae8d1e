// Channel radio list: "Annulation" then the channels of the set OnOffModif points to (analogue
// channels, then the active function channels), the current one preselected; the caller's
// ProcFINIHM reads the choice back. Main thread.
#include <cstdio>

#include "core/onoff.h"
#include "core/varconf.h"
#include "paper/nom_voie.h"
#include "settings/services.h"
#include "ui/liste_radio.h"
#include "ui/message_text.h"
#include "ui/messages.h"

namespace {

// Channel of each list item after "Annulation".
int VoieRadio[cNbMaxRadio];

}  // namespace

void CHOIX_RADIOBUTTON_VOIE(uint8_t current) {
    INIT_CONTROLE_RADIO();
    if (Mess_Radio == nullptr) return;
    const tOn_Off_7381_1 set = OnOffModif != nullptr ? *OnOffModif : tOn_Off_7381_1{};
    const char* annule = POS_MESS(&M_Annulation);
    std::snprintf(Mess_Radio, cLongItemRadio, "%s", annule != nullptr ? annule : "");
    int n = 1;
    PositionRadio = 0;
    for (int ch = 0; ch < 96 && n < cNbMaxRadio; ++ch) {
        if (!VRAI_TST_B_ONOFF(set, ch)) continue;
        char nom[40];
        TR_NOM_VOIE(nom, static_cast<uint8_t>(ch));
        std::snprintf(Mess_Radio + n * cLongItemRadio, cLongItemRadio, "%.31s", nom);
        VoieRadio[n] = ch;
        if (ch == current) PositionRadio = n;
        ++n;
    }
    NombreRadio = n;
    AJOUTER_CONTROLE_RADIO();
}

int RECUP_RADIOBUTTON_VOIE() {
    if (PositionRadio <= 0 || PositionRadio >= NombreRadio || PositionRadio >= cNbMaxRadio) return -1;
    return VoieRadio[PositionRadio];
}
