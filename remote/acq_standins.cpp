// Interim acquisition to memory, as far as the remote commands need it until the acquisition
// engine exists: the acquisition
// state persisted in ConfBase moves through launch, forced trigger and abort, and raises the
// alarm bits of launch (32) and end (64); no sample is acquired. Every definition here is weak:
// the owner's replaces it.
// Main thread.
#include "core/config_store.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "platform/calllog.h"
#include "remote/remote_standins.h"
#include "remote/services.h"

#define STANDIN __attribute__((weak))

STANDIN char Valid_Bloc = 0;
STANDIN char NumeroBlocAcqui = 0;

namespace {

tAcquisTrans EtatAcquisition() { return __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED); }

bool AcquisitionEnCours() {
    const tAcquisTrans e = EtatAcquisition();
    return e != cAcquisTransArret && e != cAcqTransTermine;
}

}  // namespace

STANDIN void LANCEMENT_ACQUISITION() {
    NoteCall("LANCEMENT_ACQUISITION");
    SET_SRQ_ALARM(32);
    SAV_AcquisTrans(cAcqTransAvantDecl);
    // No pre-trigger samples to wait for: the acquisition waits for its trigger at once.
    SAV_AcquisTrans(cAcqTransAttenteDecl);
}

STANDIN void T_ACQUISITION() {
    NoteCall("T_ACQUISITION");
    if (!AcquisitionEnCours()) LANCEMENT_ACQUISITION();
}

STANDIN void FORCE_DECLENCHEMENT() {
    NoteCall("FORCE_DECLENCHEMENT");
    const tAcquisTrans e = EtatAcquisition();
    if (e == cAcqTransAvantDecl || e == cAcqTransAttenteDecl) SAV_AcquisTrans(cAcqTransApresDecl);
}

STANDIN void SUITE_ACQUISITION_MEMOIRE_1() {
    NoteCall("SUITE_ACQUISITION_MEMOIRE_1");
    SET_SRQ_ALARM(64);
}

STANDIN void ABORT_ACQUIS() {
    NoteCall("ABORT_ACQUIS");
    if (!AcquisitionEnCours()) return;
    // What was acquired stays in memory as the current block.
    Valid_Bloc = 1;
    NumeroBlocAcqui = 0;
    SUITE_ACQUISITION_MEMOIRE_1();
    SAV_AcquisTrans(cAcquisTransArret);
}

