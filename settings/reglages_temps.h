// The time settings and their one owner each: the memory sample period (internal code, external
// clock, power-analysis code), the secondary file's period and the live chart's time per
// division. Each setter checks the value, stores it in the set-up, derives the value in force,
// and, for the operator's and the remote's changes, saves the set-up and redraws what shows it.
// The screen lists, the remote commands and the set-up repairs all go through them. Main thread.
#pragma once

#include <cstdint>

#include "core/temps_base.h"
#include "core/type_7381_1.h"

// How a setter ends.
enum tSuiteReglage : char {
    cReglageSeul = 0,    // repairs and automatic changes: checked, stored and derived only
    cReglageSauve = 1,   // the operator or the remote: also saved and redrawn
};

// ---- Memory sample period ----

// Period code of the memory samples on the internal clock; false (nothing changed) for a code
// off the table (c1usec..c1Heure). The period in force is VraiEchantRec (CALCUL_ECHANTILLON).
bool REGLER_ECHANT_REC(tTemps code, tSuiteReglage suite);
// Memory samples on the external clock input (1) or on the internal period (0).
void REGLER_HORLOGE_REC_EXT(char externe, tSuiteReglage suite);
// Period code of the power-analysis samples; false for a code off the table.
bool REGLER_ECHANT_REC_EPA(tTemps code, tSuiteReglage suite);

// ---- Secondary file period ----

// Period code of the secondary (slow) file; false for a code off its list (c200usec..c10min).
bool REGLER_ECHAN_FIC_PLUS(tTemps code, tSuiteReglage suite);

// ---- Live chart time per division ----

// The time base in force, Vrai_Base_De_Temps_Scope, lies beside the codes (core/temps_base.h):
// the acquisition reads it there.

// Time per division of the live chart; false for a code off the table (c1usec..c1Heure). The
// redraw restarts the chart with it (the acquisition page's own restart on that page).
bool REGLER_BASE_DE_TEMPS_SCOPE(tTemps code, tSuiteReglage suite);
// Time base in force from the set-up: power analysis on the live page follows the network's
// frequency; a running trace or acquisition takes no base faster than 100 ms.
void DERIVER_BASE_DE_TEMPS_SCOPE();
// The time base in force within the table and the chart's fastest base now (100 us; 100 ms
// during an acquisition, a direct recording or on the acquisition page; 2 ms in power analysis;
// 20 ms in emulation).
void BORNER_BASE_DE_TEMPS_SCOPE();
// The time base in force becomes the set-up's, saved.
void GARDER_BASE_DE_TEMPS_SCOPE();
