// Launch of an acquisition to memory (record key, remote command, paper start, resume after a
// power cut), its trigger event, the trigger date, the forced trigger and the abort. Main thread,
// except ON_A_EU_UN_DECLENCH_MEMOIRE and DECLENCH_MEMOIRE_EN_ATTENTE, which the trigger tests call
// from the 5 ms tick or the per-sample chain.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/date_heure.h"

// Slow display possible after the second trigger (double trigger, file mode).
extern char PossibiliteAcquiLente;
// Cycle length of the acquisition in display rows.
extern double LongueurCycle;

// The launch's screen half, left to the main thread's screen code (bits, main thread): the chart
// reset, the acquisition page, its menu, acted on in that order once the launch has returned (by
// the main loop, or at once by a screen caller that draws after the launch).
enum : char { cEcranGrapheAcq = 1, cEcranPageAcq = 2, cEcranMenuAcq = 4 };
extern std::atomic<char> DemandeEcranLancement;

// Launches an acquisition: alarm bit 32, state "waiting for the trigger".
void LANCEMENT_ACQUISITION();
// Second half of the launch (1 also asks for the graph page); 0 from the follow-on's relaunch.
void SUITE_LANCEMENT_ACQUISITION(char full);
// Aborts the running acquisition: the memory block is kept, alarm bit 64, state stopped.
void ABORT_ACQUIS();
// Asks the next trigger test for the trigger.
void FORCE_DECLENCHEMENT();
// The acquisition was stopped by the user or a limit.
void FORCE_DECLENCHE();
// The trigger event of a memory acquisition (every trigger source calls it).
void ON_A_EU_UN_DECLENCH_MEMOIRE();
// The mixed mode's trigger event, given only while the memory waits for its trigger (or, with
// avantDecl, still fills its pre-trigger): the paper's start and the 5 ms mixed test may both
// find it waiting, and one of them gives it. True when this call gave it.
bool DECLENCH_MEMOIRE_EN_ATTENTE(bool avantDecl);
// DateTrig and DateTrigDecl from the real-time date (and the FPGA's trigger milliseconds).
void COPY_DATE_TRIGGER();
// Second correction of a date by the milliseconds m the FPGA counted at the trigger.
void CORRIGE_DATE_MILLI(tHorloge* date, int m);
void MOD_AUTORISE_ACQUISITION();
// Timing-diagnostics stamp of the trigger moment (no measure is taken).
void TEST_TEMPSTRIG();
void RESET_ATTENTION();
void RECUP_VAL_XIL();
void RECUP_MEM_XIL();
void SAUVER_MEM_XIL();
void APPEL_PAGE_DBL_TRIGGER();

// ---- Per-sample engine and triggers used at launch ----

