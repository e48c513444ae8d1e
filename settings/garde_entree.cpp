// The guard every change of a channel's set-up passes first: refused, after its box, while an
// acquisition runs, while a recording is saved to disk, or in expert mode. Main thread.
#include "settings/entree.h"

#include <atomic>

#include "core/varconfbase.h"
#include "storage/enreg_direct.h"
#include "ui/fenetres.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_principale.h"

void (*RETOUR_TST_ACQ)() = nullptr;

unsigned char TST_ACQ_ENTREE() {
    const int32_t acquis = static_cast<int32_t>(__atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED));
    const bool sauvegarde = SauvegardeFloppyEnCours.load(std::memory_order_relaxed) != 0;
    if (acquis != cAcquisTransArret || sauvegarde) {
        // The box and the outcome agree: whatever shows "stop the trace" also refuses.
        TabMessage = &Tab_cArTracModFlp;
        AFF_MESSAGE_RETOUR(RETOUR_TST_ACQ != nullptr ? RETOUR_TST_ACQ : FENETRE_ENTREE);
        const unsigned char bas = static_cast<unsigned char>(acquis & 0xFF);
        return bas != 0 ? bas : 1;
    }
    if (ConfBase.ModeExpert == 1) {
        TabMessage = &Tab_RetModeExpert;
        AFF_MESSAGE_RETOUR(PAGE_PRINCIPALE);
        return 1;
    }
    return 0;
}
