// Threads of the recorder and their periods: the fast thread and its tick source, the TCP/IP
// and USB threads started from main, the slow, soft, extra and IHM threads started by the
// background loop.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/fils.h"
#include "platform/fil.h"

// Threads start through platform/fil.h; the deferred-procedure slots they run and the
// millisecond wait are in core/fils.h.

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
