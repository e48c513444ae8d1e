// Interim bodies of the page, status-line, memory-view, calibration and update entries the remote
// commands call, until their subsystems provide them. Each records its call. Every
// definition here is weak: the owner's replaces it. Main thread.
#include <cstring>

#include "core/coherence.h"
#include "core/config_store.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "acquisition/board_tables.h"
#include "acquisition/loop_hooks.h"
#include "core/type.h"
#include "platform/calllog.h"
#include "remote/remote_standins.h"
#include "settings/services.h"
#include "storage/services.h"
#include "ui/contexte_ihm.h"

#define STANDIN __attribute__((weak))

STANDIN void CHANGER_VALIDATION_FONCTION() { NoteCall("CHANGER_VALIDATION_FONCTION"); }
STANDIN char MessMath[6][20] = {};
// The speed is recorded in the set-up in paper mode, as the paper page would.
STANDIN void MOD_VITESSE_LOG(int code) {
    NoteCall("MOD_VITESSE_LOG");
    if (Config.ModeAcqui == 0) Config.VitessePrinc = static_cast<tVitessePapier>(code);
    SAUVE_GLOBAL();
}
STANDIN void VITBASE_CHARG() { NoteCall("VITBASE_CHARG"); }
// One character per logic line from the logic word of the input table, line 1 first.
STANDIN void CAL_MESS_LOGIQUE(char* text) {
    NoteCall("CAL_MESS_LOGIQUE");
    const int n = cVoieLogMax > 16 ? 16 : (cVoieLogMax < 0 ? 0 : cVoieLogMax);
    const unsigned mot = TabLecEntree[VOIE_LOGIQUE];
    for (int i = 0; i < n; ++i) text[i] = (mot >> i) & 1 ? '1' : '0';
    text[n] = '\0';
}
