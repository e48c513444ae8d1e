// Interim bodies of the page, status-line, memory-view, calibration and update entries the remote
// commands call, until their subsystems provide them. Each records its call; the mode key
// applies the recording mode to the set-up as the mode page does. Every definition here is weak:
// the owner's replaces it. Main thread.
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

STANDIN void DEMANDE_TRACER_MEM_MANUEL() { NoteCall("DEMANDE_TRACER_MEM_MANUEL"); }
STANDIN void MODIF_MODE_EPA() { NoteCall("MODIF_MODE_EPA"); }
STANDIN void DEMARRAGE_TEST_TEMPS_FICHIER() { NoteCall("DEMARRAGE_TEST_TEMPS_FICHIER"); }
STANDIN void CHANGER_VALIDATION_FONCTION() { NoteCall("CHANGER_VALIDATION_FONCTION"); }
STANDIN char MessMath[6][20] = {};
STANDIN void APPEL_CARTOUCHE() { NoteCall("APPEL_CARTOUCHE"); }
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
// No update package can be found: the check answers "absent".
STANDIN uint8_t TESTER_SI_RELEASE(char) {
    NoteCall("TESTER_SI_RELEASE");
    return 1;
}
STANDIN uint8_t VALID_RELEASE_PRG(char) {
    NoteCall("VALID_RELEASE_PRG");
    return 0;
}

// Mode key: refused while an acquisition or a trace runs; otherwise power analysis is left, the
// recording mode set (0 direct, 1 memory, 2 go/no-go, 3 file), the set-up re-applied and saved,
// and the trigger page opened.
STANDIN void T_MODE_DM(char mode) {
    NoteCall("T_MODE_DM");
    AnciennementEPA = 0;
    if (__atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED) != cAcquisTransArret ||
        __atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED) != cTracer_Arret) {
        NoteCall("TEST_ACQUIS");
        return;
    }
    if (Config.Valid_Epa_1000 != 0) {
        AnciennementEPA = 1;
        Config.ModeVisuLCD = cVisuFt;
    }
    OnAppelFichierEnregistrer = 0;
    Config.Valid_Epa_1000 = 0;
    static const char champs[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {1, 1, 0}};
    const int m = (mode >= 0 && mode <= 3) ? mode : 0;
    Config.ModeAcqui = champs[m][0];
    Config.ModeFichier = champs[m][1];
    Config.ValidGabarit = champs[m][2];
    RESET_ETALON();
    SAUVE_GLOBAL();
    ContexteIHM.TypeIHM = cIHMGraphique;
    MOD_DECLENCHEMENT();
}
