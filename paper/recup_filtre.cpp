// Name of a channel's filter for the configuration printout and the channel window: the filter
// code as its catalogue text, the digital filter as its cut-off. Reads Config only: a code the
// board cannot hold reads as what the coherence repair makes of it. Main thread.
#include <cmath>
#include <cstdio>

#include "acquisition/board_tables.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "paper/textes.h"
#include "settings/entree.h"
#include "ui/message_text.h"
#include "ui/messages.h"

namespace {

bool Thermometre(char k) { return k == cPT100 || k == cPT1000 || k == cPT200 || k == cPT500; }
bool Comptage(char k) { return k == cFrequence || k == cCompteur || k == cPWM; }

}  // namespace

void RECUP_FILTRE(char* text, char ch) {
    text[0] = 0;
    const int c = static_cast<uint8_t>(ch);
    if (!VOIE_ANALOGIQUE(c)) return;
    const char b = CARTE_VOIE(c);
    const char k = Config.TypeEntree[c];
    int code = static_cast<uint8_t>(Config.TabFiltre[c]);
    if (Comptage(k)) {
        if (b == cCarteLente) return;
        if (code == 4) code = 3;
    }
    if (b == cCarteLente && code != 0 && code != 4) code = 4;
    if ((Thermometre(k) || k == cThermocouple) && code <= 2) code = 0;
    if (code > 4) code = 0;
    if (code == 4) {
        const double f = Config.FiltrePasseBAS[c];
        std::snprintf(text, 24, f < 1 ? "%2.2fHz" : "%3.1fHz", std::isfinite(f) ? f : 0.0);
        return;
    }
    std::snprintf(text, 24, "%s", POS_MESS_C(&M_FiltreFenetre, code));
}
