// The acquisition's keys of the status file. Main thread; the ring's counters are the fast
// thread's atomics, read as they stand.
#include "acquisition/status_keys.h"

#include "acquisition/echant_min.h"
#include "acquisition/etat_partage.h"
#include "acquisition/oscillo.h"
#include "acquisition/temps_reel.h"

void STATUS_CLES_ACQUISITION(tTexteStatus& t) {
    const tMalloc_IT* m = Mal_IT200;
    AJOUT_STATUS(t, "samples=%lld\necr=%u\nlec=%u\nperiod_us=%u\n",
                 static_cast<long long>(m ? m->CompteurIT200.load(std::memory_order_acquire) : 0),
                 m ? static_cast<unsigned>(m->EcrTabIT.load()) : 0u, m ? static_cast<unsigned>(m->LecTabIT.load()) : 0u,
                 static_cast<unsigned>(cPeriodeIT200));
    AJOUT_STATUS(t, "appel_oscilloscope=%d\nmode_oscilloscope=%d\ntraces_scope=%u\n",
                 static_cast<int>(AppelOscilloscope.load(std::memory_order_relaxed)), static_cast<int>(ModeOscilloscope),
                 static_cast<unsigned>(NbTracesScope.load(std::memory_order_relaxed)));
    AJOUT_STATUS(t, "lancements_acq=%d\n", LancementsAcquisition);
}
