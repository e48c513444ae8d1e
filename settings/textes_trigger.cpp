// Texts of trigger settings (see textes_trigger.h).
#include "settings/textes_trigger.h"

#include <cstdio>
#include <cstring>

#include "acquisition/board_tables.h"
#include "core/date_heure.h"

void CALCUL_TRIG_TEXTE(char* text1, char* text2, const tTrigger_7381_1* trigger) {
    text1[0] = text2[0] = 0;
    if (trigger == nullptr) return;
    const int n = cVoieLogMax < 0 ? 0 : cVoieLogMax > 32 ? 32 : cVoieLogMax;
    int p1 = 0, p2 = 0;
    for (int ligne = 1; ligne <= n; ++ligne) {
        const uint32_t bit = 1u << (ligne - 1);
        const char c = (trigger->TriggerLogique.Masque & bit) != 0 ? 'X'
                       : (trigger->TriggerLogique.TrigL & bit) != 0 ? '1'
                                                                    : '0';
        char* t = ligne <= 16 ? text1 : text2;
        int& p = ligne <= 16 ? p1 : p2;
        t[p++] = c;
        if (ligne % 4 == 0) t[p++] = ' ';
        t[p] = 0;
    }
}

void CAL_DATE_OU_HEURE(char* text, char attente, const tDate* date) {
    text[0] = 0;
    if (date == nullptr) return;
    tHorloge h;
    std::memset(&h, 0, sizeof h);
    COPY_DATE_VERS_HORLOGE(date, &h);
    h.Millisec = 65535;   // no milliseconds in a wait text
    // The time at text[0..7], the date from text[9]; the formatter's date takes at most 48 bytes.
    CALCUL_DATE(&h, text, text + 9, 2);
    text[8] = ' ';
    if (attente == 0) {
        // A delay: hours, minutes and seconds only.
        text[2] = ':';
        text[5] = ':';
        text[8] = 0;
    }
}
