// Wake-ups of the program's threads. A thread with nothing due waits on its event instead of
// looking at its flags every few milliseconds; the fast thread, which passes 256 times a second
// anyway, asks each listed thread's predicate after its pass and signals those that wait and
// have something due. A thread that hands another work may also signal it at once.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/wake.h"

struct tReveilFil {
    explicit tReveilFil(bool (*du)()) : Du(du) {}
    bool (*Du)();                         // something is due for the thread (atomics only)
    tWakeEvent Evenement;
    std::atomic<bool> EnAttente{false};   // the thread waits on Evenement
};

// Opens the thread's event and lists it for the fast thread's check (at most 8 threads).
void INSCRIRE_FIL(tReveilFil& f);
// End of the thread's pass. Something due already: sleeps `periode`, the thread's own pace for a
// job it keeps polling; nothing due: waits for a signal, at most `longue`. Without an event (not
// listed), sleeps `periode`. The wait also ends when one of the `n` descriptors `entrees` is
// readable.
void ATTENDRE_FIL(tReveilFil& f, int64_t periode, int64_t longue, const int* entrees = nullptr, int n = 0);
void REVEILLER_FIL(tReveilFil& f);
// Longest wait of a thread with nothing due (a safety margin: it is signalled when work comes).
constexpr int64_t cAttenteMaxFil = 1000000;
// Fast thread, after each pass.
void REVEILLER_FILS_DUS();

// ---- The main loop ----

// Longest wait of an idle main-loop pass: the display's period, so that the loop still passes
// with the ticks stopped.
constexpr int64_t cAttenteMaxBoucle = 20000;
// Lists the main loop (main thread, before the fast thread starts). Unit tests that step BOUCLE
// themselves leave it out: an idle pass then sleeps 1 ms.
void ARMER_REVEIL_BOUCLE();
// Something for the main loop to do now (any thread).
void REVEIL_BOUCLE();
