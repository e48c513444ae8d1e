// Return to the bank view: after an acquisition without a recorded file, or from the file-block
// form, the bank is shown from memory over the whole record. Main thread.
#include "core/varconf.h"
#include "display/graphe_page.h"
#include "display/ligne_status.h"
#include "display/memoire_vue.h"
#include "display/menu_graphique.h"
#include "display/memoire_fenetre.h"
#include "display/scroll.h"
#include "display/zoom.h"
#include "platform/calllog.h"
#include "storage/services.h"
#include "ui/contexte_ihm.h"

void RETOUR_BLOC() {
    VKR_PROBE("RETOUR_BLOC");   // noted for the checks of the end of acquisition
    INIT_MEM(1);
    CALCUL_PLEINE_PAGE();
    ContexteGraphique.ValiditeAffichage = 0;
    AFF_STATUS();
    // The chart was laid out live: laid out again as a memory chart, with its scroll bar's room.
    if (ContexteIHM.TypeIHM == cIHMGraphique && GraphiqueComplet == 0 && PlaceBarreDeroulement == 0 &&
        Config.ModeVisuLCD == cVisuFt)
        INIT_SCROLLING();
    RETOUR_ZOOM(-1);
    // The page's keys follow the ended acquisition (the periodic status pass leaves a memory
    // graph alone).
    if (ContexteIHM.TypeIHM == cIHMGraphique && GraphiqueComplet == 0) MENU_GRAPHIQUE_GLOBAL();
}
