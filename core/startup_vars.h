// Start-up globals: the command-line letters, the machine checks at start, the run and
// initialisation flags shared by every thread, the watchdog markers and the start-page state.
#pragma once

#include <atomic>
#include <climits>
#include <cstdint>
#include <sys/types.h>

// ---- Command-line letters and machine checks ----

// Debug mode (letter D or the option file).
extern char Debug_VKR7395;
// Screen type 0..4 (letters V, S, A/X, W, U); 3 by default.
extern char TypeEcr;
// 1 = paper output emulated on screen (the window is 200 pixels wider).
extern char EmulPapier;
// Processor family 0..4 found at start.
extern char TypeMicro;
// 1 = the kernel's version string holds "Ubun".
extern char NoyauVirtuel;
// 1 = running on a development desktop (its window manager or a virtual machine was seen).
extern char OnEstDansGnome;
// User id at start.
extern uid_t uidcourant;
// Working directory at start (system path) with a '/' appended.
extern char ReperCourant[PATH_MAX];
// 1 when "/usr/sbin/ntpdate" exists.
extern char Possible_ntp;

// ---- Run and initialisation flags (every thread) ----

// 1 = every loop and thread ends.
extern std::atomic<char> FinProgramme;
// 0 while DEMAR_DEPART runs, 1 when it has finished.
extern std::atomic<char> FinDemarrage;
// Last initialisation step reached (debug mode).
extern std::atomic<char> Cpt_Demarr_;
// Wakes the threads waiting in ATTENDRE_DEMARRAGE_JUSQUA: called after FinDemarrage or the
// load hand-over (app/demarrage.h) changed.
void SIGNALER_DEMARRAGE();
// Waits until pret() holds or the monotonic time t (microseconds) is reached, whichever comes
// first; true when pret() holds. With the manual clock, a sleep of that clock to t.
bool ATTENDRE_DEMARRAGE_JUSQUA(int64_t t, bool (*pret)());
// 0 at start (power-on status bit raised), incremented at the orderly end.
extern char MiseSousTension;
// Set by the corner-touch reset (with DemandeReinitialisation, core/variable.h).
extern char OnDemandeLeReset;
// 1 = the key-use marker existed at start; written again on the first key action of a run.
extern char OnAPeutEtreUnBug;
// 3 after the hidden F7 then F3 sequence: the orderly end then writes no exit status.
extern int OnAAppuyerSurF7PuisF3;
// 1 while the version page is open (the quit code is honoured there).
extern char PageRelease;

// ---- Start page ----

// Housekeeping passes before the start page gives way to the graph page.
extern unsigned int FinPageGarde;
// Pending long (30 s) start-page displays.
extern char AppelVersionTotal;
// Initialisation errors shown on the start page: missing font file, TCP/IP error.
extern char ErreurManqueFichier;
extern int ErrorTCPIP;
// Positions of the mechanical adjustment (3 at start-up).
extern char MaxPositionReglage;
// 1 when the Ethernet wait of the start-up is over.
extern char UsbEthernet;
