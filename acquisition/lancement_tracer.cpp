// The trace key as far as the acquisition needs it until the paper recorder's own trace start is
// linked (that definition replaces this weak one): nothing while an acquisition runs, and in the
// memory and file modes the hand-over to the acquisition. The live paper trace of the direct mode
// is the paper recorder's. Main thread.
#include "acquisition/lancement.h"
#include "core/config_store.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "paper/services.h"
#include "platform/calllog.h"
#include "storage/services.h"

__attribute__((weak)) void T_TRACER() {
    NoteCall("T_TRACER");
    if (__atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED) != cAcquisTransArret) return;
    if (Config.ModeAcqui == 0 && Config.ModeFichier != 1) return;
    ConfBase.ModeTracer = 1;
    if (Config.ModeFichier == 1) ModeRecuperationFichierREC = 1;
    T_ACQUISITION();
}
