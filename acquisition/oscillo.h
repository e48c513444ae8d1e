// Oscilloscope mode of the live chart: waits for the trigger channel to cross the level, shows
// one screen around it and starts again. At 10 ms per division or faster (with an FPGA) the
// FPGA captures the screen into its DDR RAM with a hardware trigger and the program fetches it;
// otherwise the trigger is tested on the display rows. A freeze keeps the last trace.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/type.h"
#include "core/type_7381_1.h"

// Scope states.
enum : char {
    cOscilloArret = 0,
    cOscilloResetTrigger = 1,    // armed, waiting for the condition to be false
    cOscilloAttenteTrigger = 2,  // waiting for the trigger
    cOscilloApresTrigger = 3,    // after the trigger
    cOscilloTrace = 4,           // trace ready
};

// Scope state (written by the fast thread's row test and the main thread's restarts).
extern std::atomic<char> AppelOscilloscope;
// A trace is to be drawn by the main thread.
extern std::atomic<char> DemandeTraceOscilloscope;
// 1 while the FPGA captures the scope screen (the live feed then writes no rows).
extern std::atomic<char> OscilloAcqXilinx;

// Settings in force (CAL_VARIABLE_SCOPE): trigger channel, level in per cent of the span
// (-100..100), direction (0 rising above, 1 falling below), pre-trigger in tenths of a screen.
extern int Vrai_VoieTriggerScope;
extern int Vrai_ValeurTriggerScope;
extern int Vrai_FrontTriggerScope;
extern int Vrai_PreDeclenchScope;

extern uint16_t ValeurTriggerScope;         // level as a code of the trigger channel
extern int PosTriggerScope;                 // rows after the trigger (counted down by the test)
extern int AttenteAvantTriggerScope;        // rows to fill before the trigger is looked for
extern int AttenteTriggerScope;             // rows to the automatic trigger
extern char TriggerScopeLent;               // 1: the trigger is tested by the program
extern int64_t AttenteLongTriggerScope;     // 5 ms tick at which the FPGA capture is forced
extern int AttenteScope;                    // draw passes to wait for a capture still running
extern int NombreDeVoieScope;               // samples a row of the FPGA capture
extern int_96 ValidationVoie;               // channels of the FPGA capture
extern uint32_t CompteurCourantScope;       // FPGA position of the fetched capture
// Fetch request to the fast thread: the main thread stores 1 (release); the fast thread fills
// TabScope and CompteurCourantScope, then stores 0 (release).
extern std::atomic<char> AppelRecupScopeXil;
constexpr int cTailleTabScope = 74752;      // 32-bit words
extern int32_t TabScope[cTailleTabScope];
// Traces drawn since start-up.
extern std::atomic<uint32_t> NbTracesScope;
// Entry of the fast power-analysis stream at the trigger of its scope.
extern int PositionTraceScopeEPA;

// Rows of one screen and the scope's timeout.
constexpr int cAttenteTriggerScope = 1000;
// Ticks of 5 ms after which the FPGA capture is forced (1 s).
constexpr int cAttenteLongTriggerScope = 200;
// Fetch wait: 1 ms steps.
constexpr int cAttenteRecupScope = 2000;

// Settings in force from Config (all 0 on the real-time power page).
void CAL_VARIABLE_SCOPE();
// (Re)start after a change of channel, level, direction, position or time base.
void RESET_SCOPE();
void LANCEMENT_SCOPE();
// FPGA command block of the capture.
void COM_MEM_SCOPE();
// Software trigger, once per display row on the fast thread.
void ATTENTE_SCOPE();
// FPGA capture supervision, every main-loop pass.
void ATTENTE_SCOPE_TRES_RAPIDE();
// Fetch of the capture (fast thread, on request).
void RECUP_DATA_SCOPE_XIL();
// Builds the trace and restarts (periodic display, main thread).
void DEMANDE_TRACESCOPE();
void FREEZE_SCOPE();
// Stops oscilloscope mode (a page leaving it).
void ARRET_SCOPE();
// Scope trigger on the fast power-analysis stream (fast thread, once per stream entry).
void OSCILLO_EPA_RAPIDE();
// Zone-1 read of `count` DDR words from `address`.
void RECUP_RAM_POUR_SCOPE(int address, int count, int32_t* destination);
