// Texts of trigger settings shared by the summaries and the set-up printout: the logic pattern
// of a logic trigger and the wait date or delay of a start or stop condition. Main thread.
#pragma once

#include "core/type_7381_1.h"

// Pattern of logic lines 1-16 into text1 and 17-32 into text2 ("0", "1" or "X" a line, a blank
// after every fourth); each holds at least 21 bytes. Both empty without logic lines.
void CALCUL_TRIG_TEXTE(char* text1, char* text2, const tTrigger_7381_1* trigger);
// The wait text: "hh:mm:ss dd..." for a date (attente 1), "hh:mm:ss" for a delay (attente 0);
// text holds at least cLongAttente bytes.
constexpr int cLongAttente = 9 + 48;
void CAL_DATE_OU_HEURE(char* text, char attente, const tDate* date);
