// Paper-error report, run by the housekeeping on the main thread: the print-head status word
// read through the register bus, the error box, the remote alarm bits, and the page reopened
// when the box is closed.
#include "acquisition/etat_partage.h"
#include "acquisition/mapping.h"
#include "paper/erreur_papier.h"

#include "buses/services.h"
#include "core/startup_vars.h"
#include "core/varconfbase.h"
#include "display/page_texte.h"
#include "paper/services.h"
#include "platform/bus.h"
#include "platform/fpga_regs.h"
#include "power/services.h"
#include "remote/services.h"
#include "settings/services.h"
#include "storage/services.h"
#include "ui/contexte_ihm.h"
#include "ui/fenetres.h"
#include "ui/menu_config.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_principale.h"

uint32_t LecTete = 0;
uint16_t ErreurPapier = 0;
int TesterreurPap = 0;
char PerteSynchro = 0;
int TempTete = 0;

void LIRE_TETE() {
    LecTete = BusRead32(BAR0 + HEAD_STATUS);
    ErreurPapier = static_cast<uint16_t>((LecTete >> 26) & 3u);
    if (TesterreurPap != 0) {
        ErreurPapier |= 1;
        --TesterreurPap;
    }
    PerteSynchro = static_cast<char>((LecTete >> 28) & 1u);
    TempTete = 0;
}

void STATUS_INTERFACE() {
    LIRE_TETE();
    if (TesterreurPap == 1) {
        ErreurPapier |= 1;
        TesterreurPap = 0;
    }
    ErreurPapier |= static_cast<uint16_t>(ErreurManqueFichier);
    if (ErreurPapier != 0 && __atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED) != 0) {
        TEST_ERREUR_PAPIER();
        RearmementPossible = 0;
        ARRET_TRACER();
    }
}

bool TEST_ERREUR_PAPIER() {
    if (ErreurPapier == 0) return false;
    TabMessage = &Tab_Erreur_Papier;
    Fonc_Return = RETOUR_ERREUR_PAPIER;
    FENETRE_CENTRE(cFenetreRetour);
    if (ErreurPapier & 1) SET_SRQ_ALARM(16);
    if (ErreurPapier & 2) SET_SRQ_ALARM(8);
    return true;
}

bool TEST_ETAT_ERREUR_PAPIER() {
    LIRE_TETE();
    return TEST_ERREUR_PAPIER();
}

void RETOUR_ERREUR_PAPIER() {
    switch (ContexteIHM.TypeIHM) {
        case cIHMEntGlobal:
        case cIHMEntree1:
        case cIHMEntree_New:
        case cIHMScript:
        case cIHMScriptTimeOut:
        case cIHM_Script_Radio: FENETRE_ENTREE(); break;
        case cIHMEntLogique:
            if (CANLIN == 0) FENETRE_LOGIQUE();
            break;
        case cIHMMenu: T_MENU_NEW(); break;
        case cIHMPapier: T_PAPIER_NEW(); break;
        case cIHMDeclench: MOD_DECLENCHEMENT(); break;
        case cIHM_Config_EPA: CONF_EPA(); break;
        case cIHMGestionFichier: REPRENDRE_SAUVE_CONFIG(); break;
        case cIHM_DMM: AFF_GRA_TEXTE(); break;
        default: PAGE_PRINCIPALE(); break;
    }
}
