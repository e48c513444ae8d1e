// Dorire mode: a thread of its own keeps the recording disk more than 29 % free by deleting the
// least recently accessed recordings, keeps a dated test log, and the record start is refused
// while space stays short.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <pthread.h>
#include <sched.h>

extern uint8_t JourDorire;                        // day of the month of the last check; 255 at start
extern std::atomic<char> OnAToujoursPasDePlace;   // 1 while free space is still at or below 29 %
extern uint8_t DispoDisque;                       // last free-space percentage
extern int NombreDefichierDetruit;                // files deleted by the current check; -1 after a failure
extern char MessFichierAEffacer[300];             // the last delete command, also shown to the user
extern FILE* FicDorire;                           // the test log (TestDorire)
extern char NomFichierDorire[64];
extern std::atomic<int> Cpt_Son_Dorire;           // 0..300 while space is short: paces the warning sound

// The thread (joinable: it ends with FinProgramme) and its scheduling request.
extern pthread_t ThreadDORIRE;
extern int PoliticDORIRE;
extern struct sched_param ParamDORIRE;

// The Dorire thread: a first check, then one every 10 s when the day changed or space is short.
void* THREAD_DORIRE(void* arg);
// One pass of the thread's loop: checks when due. True when it checked.
bool ETAPE_DORIRE();
// Opens the test log (on the disk, else under /root after a USB-key remount) and logs the mounts.
void DEMARRAGE_TST_DORIRE();
// Appends a line (CR LF) to the test log and pushes it to the disk.
void AJOUT_MESSAGE_DORIRE(const char* text);
// Free percentage of the recording disk; 0 when it cannot be read (`lu` false then).
uint8_t DISPO_DISQUE_DUR(bool* lu = nullptr);
// Deletes the least recently accessed recording. True when nothing was deleted.
bool EFFACER_FICHIER_EN_TROP();
// The check: deletes the oldest recordings until more than 29 % is free, then copies the log.
void DISPO_DISQUE_DORIRE();

// 1 when the Dorire disk-space rule forbids a trace (it has shown its window).
char TST_PLACE_SNEMA();
