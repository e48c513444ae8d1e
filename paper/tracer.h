// Start and stop of tracing: the trace key, arming a live trace, the paper running, the stop
// with its end feed or scale printout, the housekeeping follow-up and re-arming, the mixed mode.
// Main thread, except where a function says otherwise.
#pragma once

#include <cstdint>

// 1 while a trace is armed; 0 when the user or a stop without re-arming ends it.
extern char RearmMemoire;
// The mixed-mode page is shown instead of the graph page.
extern char PageMixte;
// A stop asks the housekeeping loop for its follow-up.
extern char AuxilFaireApresTracer;
// Texts of a live trace: the graduation is to be computed, it is to be printed, the text
// counter; the paper speed a memory trace uses.
extern char CalculGraduation;
extern char AffGrad;
extern uint32_t CompteurTexte;
extern uint8_t VitesseMem;
// The trace key refused a start (sample period too fast, no room on the medium); cleared at
// every press. The remote recording command reports it.
extern char ErreurRemoteTracer;

void TRACER_DIRECT();
void INIT_TRACER();
// Re-arm mode after a stop: 0 none, else DeclRearme.
char REARM_POSSIBLE();
void OUVERTURE_MODE_MIXTE();
void TRIGGER_MIXTE_IHM_DIRECT();
void TRIGGER_MIXTE_IHM_ARRET();
void PAGE_TRACER();
// Live paper trace set-up: texts restarted, paper speed of the trace state, head reset.
void INIT_VAR_ACQUIS_DIRECT();

void TRIGGER_MIXTE_IHM();
