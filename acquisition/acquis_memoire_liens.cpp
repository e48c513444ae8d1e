// What a direct recording asks of the software engine: its stored-point counter, the envelope,
// the row of a stored point, whether rows may be stored, the trigger inhibit, and the memory
// reader. Fast thread, except LIRE_MEMOIRE_ACQ and LIRE_TRANCHE_ACQ (any thread).
#include "acquisition/acquis_memoire.h"
#include "acquisition/etat_partage.h"
#include "core/varconfbase.h"
#include "storage/liens_acquisition.h"

int32_t* COMPTEUR_MEM() { return &CompteurMem; }
int32_t* COMPTEUR_MEM_MAX() { return &CompteurMemMax; }

void ARMER_COMPTEUR_MEM(int32_t ratio) {
    CompteurMem = 2;
    CompteurMemMax = ratio > 0 ? ratio : 1;
}

void ENVELOPPE_ECHANTILLON() { MIN_MAX_Acquis(); }
void CALCUL_LIGNE_ACQUISE() { CALCUL_MIN_MAX_Acquis(); }
const uint16_t* LIGNE_ACQUISE() { return TabAcquisition; }

bool ACQUISITION_AUTORISEE() {
    if (OnAutoriseAcquisition.load(std::memory_order_relaxed) == 0) return false;
    const tAcquisTrans e = __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED);
    return !(e < cAcqTransApresDecl && DOUBLE_TRIGGER());
}

void INHIBER_TRIGGER(char inhibit) { VraiInhibTrigger.store(inhibit, std::memory_order_relaxed); }

uint16_t LIRE_MEMOIRE_ACQ(int64_t n) { return LEC_MEM(n); }
void LIRE_TRANCHE_ACQ(int64_t n, int64_t count, uint16_t* dst) { LEC_MEM_TRANCHE(n, count, dst); }
