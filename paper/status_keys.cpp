// The paper's keys of the status file, for screen tests to tell when the strip shows every line,
// which printed line and dots it shows where, and when the paper has stopped. Main thread; the
// ring indices and motion flags are the print-head thread's atomics.
#include "paper/status_keys.h"

#include "paper/tete.h"
#include "platform/fpga_sim_tete.h"

void STATUS_CLES_PAPIER(tTexteStatus& t) {
    AJOUT_STATUS(t, "temul=%d,%u,%d,%d\n", static_cast<int>(PtrEcrTemul.load(std::memory_order_acquire)),
                 static_cast<unsigned>(LignesTemulPerdues.load(std::memory_order_relaxed)), POINTS_PAPIER_TEMUL(),
                 static_cast<int>(PtrLecTemul.load(std::memory_order_acquire)));
    AJOUT_STATUS(t, "papier=%d,%d,%d,%d\n", static_cast<int>(AvanceMoteur.load(std::memory_order_relaxed)),
                 AvancePapierRapide.load(std::memory_order_relaxed) ? 1 : 0,
                 static_cast<int>(PtrEcrTemul.load(std::memory_order_relaxed)),
                 static_cast<int>(PtrLecTemul.load(std::memory_order_relaxed)));
    // The simulated print head's dump (VKR_PAPER_DUMP): the lines captured and the lines of the
    // last dump written, for screen tests to read the dump once it holds every line.
    long capturees = 0, videes = 0;
    if (SimTeteEtatVidage(&capturees, &videes)) AJOUT_STATUS(t, "vidage_papier=%ld,%ld\n", capturees, videes);
}
