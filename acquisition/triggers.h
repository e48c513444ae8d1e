// Software triggers: the start, stop, second and mixed-mode triggers of memory acquisitions and
// paper traces, tested every 5 ms (DECLENCH_5msec) and, for fast acquisitions, every sample
// (TEST_DECL_200_micro); the channel, several-channel, logic and slope conditions; waits on a
// delay or a date; the trigger filter; the manual and forced trigger. Everything here runs on the
// fast thread; the main thread only sets LancementTriggerManuel, MixteEnCours, DemandeTestDeclMem and the settings.
#pragma once

#include <atomic>
#include <cstdint>

#include "acquisition/lancement.h"   // the trigger event of a memory acquisition, ON_A_EU_UN_DECLENCH_MEMOIRE
#include "core/type.h"
#include "core/type_7381_1.h"

// Arming record of one condition: edge conditions must be seen false once after arming.
struct tArmDecl {
    char Valid;                 // edge: the condition has been seen false since arming
    uint32_t AncienVal[2][4];   // per threshold: channels seen on the rest side since arming
    uint32_t Front[2][4];       // per threshold: channels whose edge has been seen
};

extern tArmDecl ArmementDepart;
extern tArmDecl ArmementArret;
extern tArmDecl ArmementMixte;
extern tArmDecl ArmementAlarme;

// ---- Waits (absolute 5 ms tick numbers of TempsTotal_DepuisDepart, fixed at arming) ----

extern int64_t DecompteurDepart;
extern int64_t DecompteurArret;

// ---- Flags ----

// 1 while the start test decided to fire (cleared before each test).
extern char FaireDeclench;
// 1 while a mixed recording (paper trace with a memory acquisition) runs.
extern char MixteEnCours;
// Consecutive true tests of a filtered start trigger.
extern uint32_t SavFiltreTrigger;
// Set by a paper start trigger: the main loop starts the trace (LANCE_TRIGGER_AUXIL).
extern std::atomic<char> LanceTriggerAuxil;
// Set by the main thread when a paper trace stop ended its mixed acquisition: the next 5 ms tick
// runs the memory trigger test once more, on its own thread, so the aborted acquisition is wound
// up though the mixed mode is off.
extern std::atomic<char> DemandeTestDeclMem;

// ---- Slope history: high byte of every channel's scaled code, one slot per time step ----

constexpr int cNbPtrPenteMax = 50;
extern uint8_t TabPtrPente[NB_VOIE][cNbPtrPenteMax];
extern int PtrPente;        // current slot
extern int NombrePtrPente;  // slots in the window
extern int NbPtrPente;      // ticks spent in the current slot
extern int MaxNbPtrPente;   // ticks per slot

// ---- Entries ----

// Trigger step of the 5 ms tick.
void DECLENCH_5msec();
// A pending manual request fires; else the start (or mixed) test unless the FPGA tests it.
void TRIGGER_DIRECT();
// Per-sample start test of fast acquisitions.
void TEST_DECL_200_micro();
void TEST_DECLENCHEMENT_DEPART();
void TEST_DECLENCHEMENT_ARRET();
void TEST_DECLENCHEMENT_ARRET_MEM();
void TEST_DECLENCHEMENT_MIXTE();
// 1 when the condition holds (edge conditions through their arming record; nullptr: level only).
char TEST_TRIG_TOTAL(const tTrigger_7381_1* trigger, tArmDecl* arming);
char TEST_TRIGGER_COMPLEXE(const tTrigger_7381_1* trigger, tArmDecl* arming);
char TEST_PENTE(const tTrigger_7381_1* trigger);
// The trigger came: disarm, tell the FPGA (memory and file modes), then the event.
void FAIRE_DECLENCHEMENT();
void ON_A_EU_UN_DECLENCHEMENT(char stop);
// Main loop: starts the paper trace a start trigger asked for.
void LANCE_TRIGGER_AUXIL();
// Arming: clears the filter count, the arming records and the slope history.
void INIT_ATTENTE_TRIGGER();
// Arming plus the start and stop delays and the paper counters.
void INIT_VAR_DECLENCHEMENT();
void INIT_VAR_DECL_MIXTE();
void INIT_DECL_DEPART_TEMPS();
// 1 when the current date equals the start (0) or stop (1) date to the second.
char TEST_DATE(char stop);
// Slope history: reset at arming, updated every 5 ms.
void RESET_PENTE();
void CAL_PENTE();
// Second-trigger step of the 5 ms tick.
void IT_ACQUIS_5ms();
void DEUXIEME_TRIGGER();

// Set by a mixed-mode trigger: the paper page is rebuilt.
extern char Relance_Page_Tracer;

// High byte of a channel's current code on the display scale (slope history).
uint8_t OCTET_PENTE(int ch);
