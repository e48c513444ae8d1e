// Pending bodies of the dispatch, page and sound entries. GERE_TOUCHE and ACTION_TOUCHE hold
// the least that ends a run: the pending code is acted on once (no repeat), the first key of a
// run writes the key-use marker, a key on a dark screen only lights it, and the quit code ends
// the run where it is honoured.
#include "core/boucle.h"
#include "core/lumiere.h"
#include "core/startup_vars.h"
#include "platform/calllog.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "ui/contexte_ihm.h"
#include "ui/loop_hooks.h"

void GERE_TOUCHE() {
    const uint16_t code = Info_Touche;
    if (code == 0) return;
    if (Action_Faite == 0) {
        ACTION_TOUCHE(code);
        if (ContexteIHM.Auto_Repeat == 0) Action_Faite = 1;
    }
    Info_Touche = 0;
}

void ACTION_TOUCHE(uint16_t code) {
    ONAEU_UNE_TOUCHE();
    if (INIT_LUMIERE() == 0) return;   // the key only lit the screen
    TOUCHE_KEYBORAD(code);
}

void TOUCHE_KEYBORAD(uint16_t code) {
    if (code == 6666 && (Debug_VKR7395 || OnEstDansGnome || NoyauVirtuel || PageRelease))
        FinProgramme.store(1);
}

void ONAEU_UNE_TOUCHE() {
    if (OnAPeutEtreUnBug == 1) return;
    OnAPeutEtreUnBug = 1;
    char commande[96];
    snprintf(commande, sizeof commande, "echo 1 >%s", "/root/OnAPeutEtreUnBug");
    System(commande);
    Sync();
}

void TOUCHE_RELEASE() {}
void RAZ_PAGE() { NoteCall("RAZ_PAGE"); }
void T_MENU_NEW() { NoteCall("T_MENU_NEW"); }
void PAGE_PRINCIPALE() { NoteCall("PAGE_PRINCIPALE"); }
void AFFICHE_BLOCAGE_CLAVIER() { NoteCall("AFFICHE_BLOCAGE_CLAVIER"); }
void APPEL_ATTENTE_BLOCAGE_CLAVIER() {}
void APPEl_AUXIL_BLOCAGE_CLAVIER() {}
void APPEL_SON() {}
