// Vehicle-bus services: the SENT/PWM flag and the pending bodies. Each pending body records its call and
// gives the neutral result until the CAN/LIN and SENT/PWM code replaces it.
#include "buses/services.h"
#include "buses/fenetres_can.h"

#include "platform/calllog.h"

std::atomic<char> ValidHARD_SENT{0};


void INIT_GLOBAL_SENT() { NoteCall("INIT_GLOBAL_SENT"); }
void LIRE_DDRAM_SENT() { NoteCall("LIRE_DDRAM_SENT"); }
void TST_CPT_SENT() { NoteCall("TST_CPT_SENT"); }
void ENVOIE_VALEUR_SENT_TOTAL() { NoteCall("ENVOIE_VALEUR_SENT_TOTAL"); }
void ENVOIE_SENT_UN_SEUL() { NoteCall("ENVOIE_SENT_UN_SEUL"); }
void FERMER_FICHIER_SENT() { NoteCall("FERMER_FICHIER_SENT"); }
void ENVOIE_FLASH_SENT() { NoteCall("ENVOIE_FLASH_SENT"); }
// Called from the crash handler: it must stay async-signal-safe (no allocation, no lock).
void PRINT_ERROR_SENT() {}
void TST_THERMO_SENT() { NoteCall("TST_THERMO_SENT"); }
void CYC_SENTPWM() { NoteCall("CYC_SENTPWM"); }
void AJOUT_TOUCHE_VORIZIVUZOR() { NoteCall("AJOUT_TOUCHE_VORIZIVUZOR"); }
void INIT_VORIZIVUZOR() { NoteCall("INIT_VORIZIVUZOR"); }

// The DBC signal table (weak: the table's own code replaces them). An empty table, nothing
// loaded.
#include <cstring>

#include "buses/candb.h"

#define PENDING_CANDB __attribute__((weak))
PENDING_CANDB void lectcandb(const char*) { NoteCall("lectcandb"); }
PENDING_CANDB int lectNcandb() { return 0; }
PENDING_CANDB void lectTrameCandb(datacandb* dest, int, int count) {
    for (int k = 0; k < count; ++k) {
        std::memset(&dest[k], 0, sizeof dest[k]);
        dest[k].voieconverti = 18;
        dest[k].voieentrecan = 2;
    }
}
PENDING_CANDB void lectParamFiltreCandb(filtrecandb* dest) { std::memset(dest, 0, sizeof *dest); }
PENDING_CANDB void activeFiltrecandb(filtrecandb) { NoteCall("activeFiltrecandb"); }
PENDING_CANDB void modifVoieconvertiTrameCandb(int, int) { NoteCall("modifVoieconvertiTrameCandb"); }
PENDING_CANDB void modifEntrecanTrameCandb(int, int) { NoteCall("modifEntrecanTrameCandb"); }
PENDING_CANDB const tRapportCandb& rapportlectcandb() {
    static const tRapportCandb r = {1, 0, ""};
    return r;
}
PENDING_CANDB int raisoncandbnonconvertible(const datacandb& row) { return row.datalenght > 16 ? 1 : 0; }
