// Synchronous tick driver for unit tests (no thread: the calling thread plays the fast thread).
#include "acquisition/mapping.h"
#include "support/ticks.h"

#include "acquisition/board_tables.h"
#include "acquisition/echant_min.h"
#include "acquisition/etat_partage.h"
#include "acquisition/temps_reel.h"
#include "app/demarrage.h"
#include "app/ticks.h"
#include "core/type.h"
#include "platform/clock.h"

void ResetSampleStream() {
    FREE_(Mal_IT200);
    RAZ_TICKS();
    RAZ_SIMUL_VOIE();
}

void StartSampleStream() {
    DEMARRAGE_IT();
    for (int s = 0; s < 6; ++s) Mal_IT200->CartePresente[s] = PresenceCarte[s];
    INIT_LEC_TEMPS_REEL();
    Mal_IT200->DemarrageIT.store(1);
}

int64_t StepSamples(int64_t n) {
    if (!ManualClockInstalled()) InstallManualClock(1000000, 1700000000LL * 1000000);
    if (Mal_IT200 == nullptr) DEMARRAGE_IT();
    Mal_IT200->DemarrageIT.store(1);
    Simul_Voie = 1;
    const int64_t periode = cPeriodeIT200 != 0 ? cPeriodeIT200 : 200;
    const int64_t avant = SauveCompteurIT_200.load();
    if (NombredIT == 0) PROCESS_IT_RAPIDE();   // a fresh time base: the first pass only records it
    while (n > 0) {
        const int64_t lot = n < 2000 ? n : 2000;
        AdvanceManualClock(lot * periode);
        PROCESS_IT_RAPIDE();
        n -= lot;
    }
    return SauveCompteurIT_200.load() - avant;
}
