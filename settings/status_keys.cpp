// The settings' keys of the status file. Main thread.
#include "settings/status_keys.h"

#include <cstdint>

#include "settings/services.h"

void STATUS_CLES_REGLAGES(tTexteStatus& t) {
    AJOUT_STATUS(t, "entree_courante=%d\n", static_cast<int>(static_cast<uint8_t>(Entree_Courante)));
}
