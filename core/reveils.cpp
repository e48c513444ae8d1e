// Wake-ups of the threads: the list the fast thread checks after each pass, and the wait at the
// end of a pass. The waiter announces its wait, then looks at its predicate; the fast thread
// changes the flags, then looks for waiters: a fence on each side makes sure at least one of
// them sees the other, so a due job is never left waiting for the timeout.
#include "core/reveils.h"

#include "platform/clock.h"

namespace {

constexpr int cNbFils = 8;
std::atomic<tReveilFil*> Fils[cNbFils];

}  // namespace

void INSCRIRE_FIL(tReveilFil& f) {
    if (!OpenWakeEvent(f.Evenement)) return;
    for (auto& place : Fils) {
        tReveilFil* p = place.load();
        if (p == &f) return;
        if (p == nullptr && place.compare_exchange_strong(p, &f)) return;
    }
}

void ATTENDRE_FIL(tReveilFil& f, int64_t periode, int64_t longue, const int* entrees, int n) {
    if (!WakeEventOpen(f.Evenement)) {
        SleepMicros(periode);
        return;
    }
    f.EnAttente.store(true, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (f.Du()) {
        f.EnAttente.store(false, std::memory_order_relaxed);
        SleepMicros(periode);
        return;
    }
    WaitWakeEvent(f.Evenement, longue, entrees, n);
    f.EnAttente.store(false, std::memory_order_relaxed);
}

void REVEILLER_FIL(tReveilFil& f) { SignalWakeEvent(f.Evenement); }

void REVEILLER_FILS_DUS() {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    for (auto& place : Fils) {
        tReveilFil* f = place.load(std::memory_order_acquire);
        if (f == nullptr) break;
        if (f->EnAttente.load(std::memory_order_relaxed) && f->Du()) SignalWakeEvent(f->Evenement);
    }
}
