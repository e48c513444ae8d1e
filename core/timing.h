// Timing diagnostics for the engineers: the time of day, a task timer with preemption counters
// shown in debug mode, rings of time stamps around file operations, and the file-write timing
// log switched on by the option T_ENTREFIC. Main thread.
#pragma once

#include <sys/time.h>

#include <cstdint>
#include <cstdio>

// ---- Time of day ----
extern struct timeval TempsCourant;
extern long TempsCourantInt;        // its seconds
extern double Fl_TempsCourant;      // seconds + us / 1e6
void TEMPS_COURANT();

// ---- Task timer ----
extern char DemandeAfficheTimer;    // timer on
extern char CestLeDebutTimerON;     // a measure is open
extern struct timeval DebutTimer, FinTimer;
extern int64_t TimerMesureCour, TimerMesureMin, TimerMesureMax;   // us
extern int64_t CompteurSupMax;      // measures above 5000 us
// Measures above 10, 30 and 100 ms, each counted once in its highest class; all others in K.
extern int64_t NombrePreemptSup10, NombrePreemptSup30, NombrePreemptSup100, NombrePreemptK;
extern char AffTimerMesure;         // a result is ready to show
// Reset along with the timer: fast-thread time, file-to-file time, largest DMA count.
extern int64_t TempsThreadRapide;
extern double DiffEntreFichier;
extern uint32_t MaxCompteDMA;

void TIMER_ON();
void TIMER_OFF();
// Closes a measure of `elapsed` us (TIMER_OFF with the time already taken).
void TIMER_MESURE(int64_t elapsed);
// Current and maximum 0, minimum 1 s, counters 0, timer on.
void RESET_TIMER();
// Debug mode: the last and largest measures at the top of the screen.
void AFF_TIMER();

// ---- Time-stamp rings (seconds of the clock + milliseconds / 1000, 50 slots each) ----
constexpr int cTailleAnneauTemps = 50;
extern float Az[cTailleAnneauTemps], Bz[cTailleAnneauTemps], TempsOuvertureFichier[cTailleAnneauTemps];
extern uint16_t CptA, CptB, CptTempsDep;
extern char PremTest;               // alternates between the rings A and B
void TEST_DEBUT_TIMER();
void TEST_FIN_TIMER();
void TEST_DATEA();
void TEST_DATEB();
void TEST_DATE_OUVERTURE_FICHIER();
void TEST_PREMPT();

// ---- File-write timing log ----
// The timing log, nullptr while closed.
extern FILE* Fic_Temps_Fichier;
// With the option T_ENTREFIC: creates "/var/ftp/HD/<name by date>.txt" as the timing log.
void DEMARRAGE_TEST_TEMPS_FICHIER();
// Appends "D=<duration>  <current file name>" to the timing log when it is open.
void AJOUT_NOM_FICHIER(float duration);
// Closes the timing log (tests, end of program).
void FIN_TEST_TEMPS_FICHIER();

// The FPGA's free-running 16-bit counter (read-window byte 46).
uint16_t TEMPS_XILINX();
