// Alarms A, B and C (room for six in the settings): evaluation on the 5 ms tick with its
// hold-off, the output register, the mail request, the annotation and the paper mark.
// CALC_ALARME runs on the fast thread; the settings form and the status window (main thread)
// read BufferAlarme and change Config.Alarme in place.
#pragma once

#include <atomic>
#include <cstdint>

#include "acquisition/triggers.h"

// Alarms the settings records hold.
constexpr int cNbAlarmeMax = 6;
// Alarm kinds (Config.Alarme.TypeAlarme).
enum : char {
    cAlarmeSans = 0,          // none: always 1
    cAlarmeDeclencheur = 1,   // on a condition (Config.Alarme.TrigAlarme)
    cAlarmeAcquisition = 2,   // at the acquisition trigger
    cAlarmeErreurPapier = 3,  // 0 during a paper error
};
// Ticks of 5 ms during which nothing is re-evaluated after a change of the outputs.
constexpr int cHoldOffAlarme = 5;

// ---- Run-time state ----

// Bit i = evaluation of alarm i in the last pass (fast thread).
extern uint8_t CalculAlarme;
// Bits last written to the output register (read by the status window).
extern std::atomic<uint8_t> BufferAlarme;
// Last evaluation seen by the mail logic, per alarm.
extern char tabalarme[cNbAlarmeMax];
// Ticks left before the next evaluation.
extern int DeCompteurAlarme;
// 1 when the outputs changed: the status window is to be redrawn (taken by the main thread).
extern std::atomic<char> DemandeAffichAlarme;

// What a rising alarm starts outside this file; tests put fakes that record the call.
// Annotation of the recording (kind 1, an alarm), and the paper mark.
extern void (*AlarmeAnnotation)(char kind);
extern void (*AlarmeMarquePapier)();

// ---- Entries ----

// The alarm step of the 5 ms tick (before the trigger step).
void CALC_ALARME();
// Evaluation of alarm i (0/1).
char TEST_ALARME(int i);
// Starts the annotation of the lowest alarm that rose and may annotate.
void TEST_ENVOIE_ANNOT();
// 1 when alarm i can annotate the recording in the current mode.
char VALID_IHM_ALARM_ANNOT(int i);
// Alarms evaluated: NbAlarmeVisu, kept within 0..6.
int NB_ALARMES();
// Puts the run-time state back to its start values (outputs not written).
void RAZ_ALARMES();
