// Threads of the recorder and their periods: the fast thread and its tick source, the TCP/IP
// and USB threads started from main, the slow, soft, extra and IHM threads started by the
// background loop, the deferred-procedure slots, and the shared delays.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <utility>

// ---- Starting a thread ----

// Every thread of the program starts through LANCER_FIL (a pthread) or FIL (a std::thread its
// owner keeps): its body runs between DEBUT_FIL and FIN_FIL, with an alternate signal stack of
// its own, so that a stack overflow on any thread still reaches the crash handler (an alternate
// stack belongs to one thread). LANCER_FIL answers as pthread_create does.
void DEBUT_FIL();
void FIN_FIL();
int LANCER_FIL(pthread_t* fil, void* (*corps)(void*), void* argument);
template <class F>
std::thread FIL(F corps) {
    return std::thread([c = std::move(corps)]() mutable {
        DEBUT_FIL();
        c();
        FIN_FIL();
    });
}

// ---- Deferred procedures (a slot and its flag) ----

extern void (*ProcLente)();                 // slow thread, on every pass once armed
extern std::atomic<char> AppelProcLente;
extern void (*ProcIHM)();                   // IHM thread, once per flag
extern std::atomic<char> AppelProcIHM;
extern void (*ProcFINIHM)();                // housekeeping, once per flag
extern std::atomic<char> TacheIHMSupFin;
// Scratch word where every thread entry stores its argument.
extern std::atomic<long> War;

// ---- Fast thread ----

// Tick source of the fast thread: the real-time clock's periodic interrupt at 256 Hz, or an
// absolute monotonic timer on the same period when the clock cannot be opened and programmed.
enum tSourceTick : int { cTickRtc = 0, cTickTimer = 1 };
extern std::atomic<int> SourceTick;
// Timer period: 1/256 s in nanoseconds.
constexpr int64_t cPeriodeTickNs = 3906250;
// Fast-thread passes since start, and timer periods skipped by late wakes.
extern std::atomic<long> NbPassesRapides;
extern std::atomic<long> NbPeriodesSautees;
// Next wake-up of the timer source (ns of monotonic time) after a wake at nowNs that was due
// at dueNs: one period on; after a wake more than a period late, the first period boundary after
// now (the missed periods are skipped, never caught up in a burst). *skipped gets their number.
int64_t PROCHAIN_REVEIL(int64_t dueNs, int64_t nowNs, long* skipped = nullptr);

// Opens "/dev/rtc", programs 256 Hz and the periodic interrupt, starts the fast thread.
void LANCE_THREAD_RAPIDE();

// ---- Other threads ----

// Starts the TCP/IP thread (DEMAR_DEPART, then BOUCLE_TCPIP) and the USB thread.
void OUVERTURE_TACHE_TCPIP();
// Starts the slow, soft and extra threads.
void OUVERTURE_TACHE_LENTE();
// Starts the IHM thread.
void OUVERTURE_TACHE_IHM();
// Board presence into the sample block, every thread, the stream; then BOUCLE until the end.
void BOUCLE_TACHE_DE_FOND();
// Set by BOUCLE_TACHE_DE_FOND once the device and the threads run, before its CAN/LIN start: the
// option reading of step 9 of the start-up comes earlier and leaves that start to it.
extern std::atomic<char> TacheDeFondDemarree;
// Next main-loop pass runs the housekeeping jobs at once.
void RELANCE_AUXIL();

// ---- Delays ----

// Sleeps ms milliseconds in slices of at most one second.
void ATTENTE_MILLISEC(uint16_t ms);
// About one microsecond: two dummy reads of FPGA read-register 1 (four on processor family 3).
void ATTENTE_1_MICRO();
// Runs the function-channel scripts over one row of channel codes, under verrou.
void CAL_VALFONC_ALL(uint16_t* row);
// Row handed to the scripts by CAL_VALFONC_ALL (null outside a run).
extern uint16_t* TableauTravail;
