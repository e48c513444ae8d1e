// The paper's keys of the status file, for screen tests to tell when the strip shows every line,
// which printed line and dots it shows where, and when the paper has stopped. Main thread; the
// ring indices and motion flags are the print-head thread's atomics.
#include "paper/status_keys.h"

#include "paper/tete.h"

void STATUS_CLES_PAPIER(tTexteStatus& t) {
    AJOUT_STATUS(t, "temul=%d,%u,%d,%d\n", static_cast<int>(PtrEcrTemul.load(std::memory_order_acquire)),
                 static_cast<unsigned>(LignesTemulPerdues.load(std::memory_order_relaxed)), POINTS_PAPIER_TEMUL(),
                 static_cast<int>(PtrLecTemul.load(std::memory_order_acquire)));
    AJOUT_STATUS(t, "papier=%d,%d,%d,%d\n", static_cast<int>(AvanceMoteur.load(std::memory_order_relaxed)),
                 AvancePapierRapide.load(std::memory_order_relaxed) ? 1 : 0,
                 static_cast<int>(PtrEcrTemul.load(std::memory_order_relaxed)),
                 static_cast<int>(PtrLecTemul.load(std::memory_order_relaxed)));
}
