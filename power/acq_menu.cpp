// Acquisition page of the power analysis and the memory display modes: whether a recording to
// file can be read back while it is written. Main thread.
#include "core/varconf.h"
#include "power/services.h"

char TESTER_DMA_PAS_RAPIDE(double periode_us, int nb_voies) {
    if (Config.ModeFichier != 1) return 0;
    // Per-channel rate in kS/s from the period truncated to whole microseconds; a period below
    // one microsecond (or no usable period) counts as 1000 kS/s.
    long long p = 0;
    if (periode_us >= 1e12) p = 1000000000000LL;
    else if (periode_us >= 1.0) p = static_cast<long long>(periode_us);
    const long long debit = p == 0 ? 1000 : 1000 / p;
    const long long total = debit * (nb_voies > 0 ? nb_voies : 0);
    if (total > 6000) return 2;
    if (Config.AppelDriveRECTempsReel != 0 && total > 1000) return 2;
    return 0;
}
