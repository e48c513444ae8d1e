// Main loop: one pass of BOUCLE (X11 events, housekeeping, key dispatch, periodic display,
// step-wise saving, oscilloscope data, remote commands), the X11 event pump and its key table,
// and the housekeeping jobs (the input globals it sets are in ui/souris.h). Main thread only.
#pragma once

#include <atomic>
#include <cstdint>

#include "ui/souris.h"

// Step of the pass being run, and housekeeping job being run (progress markers).
extern std::atomic<char> Ouonest;
extern std::atomic<char> ComptAuxil;

// X key code -> program key code; read until the row whose X code is 255.
struct tTouchePossible {
    uint8_t CodeX;
    uint16_t CodeProgramme;
};
extern const tTouchePossible AutreTouchePossible[];
// Program code of an X key code (the last matching row wins; 0 when none).
uint16_t CODE_TOUCHE_X(unsigned xcode);

// ---- Pass and pump ----

void BOUCLE();
// Reads the queued X11 events into the input globals (at most once per 40 ms).
void APPEL_X11();
// Lifts the rate limit, pumps once, and tells whether a press is pending at x > 990, y < 70.
// Takes a button release already queued, ahead of the poll's rate limit (true when one was).
bool RELACHE_EN_FILE();
bool SOURIS_ENFONCER_RESET();
// Double-click timing of a press.
void TEMPS_SOURIS();
// Housekeeping: every pass two steps, then the slow jobs whenever AppelAuxil has run out.
void AUXIL();
// Runs ProcFINIHM once when TacheIHMSupFin is set.
void APPEL_FIN_TACHE_SUP_IHM();
// Stops the paper trace when another thread asked for it.
extern std::atomic<char> Arret_Tracer_Chg_Tache;
void ARRET_TRACER_CHG_TACHE();
// No effect.
void APPEL_RESET_APPAREIL();

// ---- Idle detection ----

// A step-wise job or a remote command reports that it did something this pass: the pass then
// does not sleep at its end.
void TRAVAIL_FAIT();
// Passes of BOUCLE, and passes that ended with the 1 ms idle sleep.
extern std::atomic<long> NbPassesBoucle;
extern std::atomic<long> NbSommeilsBoucle;
// X events taken from the display's queue (tests wait on it for their input to be read).
extern std::atomic<long> NbEvenementsX11;
