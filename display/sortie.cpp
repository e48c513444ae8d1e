// Opening of the output view: the bank just recorded or a recording read back, shown on the
// graph page from memory. Main thread.
#include "acquisition/etat_partage.h"
#include "core/reglages_utilisateur.h"
#include "display/sortie.h"

#include <cmath>

#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/curseurs.h"
#include "display/graphe_page.h"
#include "display/ligne_status.h"
#include "display/memoire_fenetre.h"
#include "display/memoire_vue.h"
#include "display/menu_graphique.h"
#include "display/reticule.h"
#include "display/scroll.h"
#include "display/tabcyc.h"
#include "platform/calllog.h"
#include "power/services.h"
#include "scripting/services.h"
#include "paper/menu_papier.h"
#include "scripting/fenetre_math.h"
#include "storage/fichiers.h"
#include "storage/services.h"
#include "customer/services.h"
#include "ui/boites.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/menu_base.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_principale.h"
#include "ui/page_reset.h"
#include "ui/texte.h"

void T_SORTIE() {
    VKR_PROBE("T_SORTIE");   // noted for the checks of the key dispatch
    // Only while no acquisition and no trace runs (the callers tell the operator why).
    if (__atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED) != cAcquisTransArret ||
        __atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED) != cTracer_Arret)
        return;
    const bool dejaGraphique = ContexteIHM.TypeIHM == cIHMGraphique;
    AffBorneDiri = 0;   // the customer full-screen display ends here
    RAZ_PAGE();
    // The page reset keeps the context flags: a bargraph panel of the page before (the main
    // page's) would otherwise take the chart's presses.
    ContexteIHM.ValiditeBarGraphe = 0;
    ConfBase.TypeDisque = 2;
    Valid_Option_Math = 0;
    CHANGE_POLICE(cPoliceNormale);
    {
        tPauseFeed pause;
        ContexteGraphique.PageGraphique = cPG_Sortie;
        ContexteGraphique.TypeGraphe = cGrapheMem;
    }
    INIT_RECTANGLE_STATUS(1);
    if (Config.Valid_Epa_1000 == 1) Config.Vertical = 0;
    ModeOscilloscope = 0;
    DefilementReticule = ((DiriVudi != 0 && Config.ChoixConfigDIRI != 0) || Vuziduzo != 0) ? 0 : 1;
    BaseDeTempsExterne = 0;
    ConfRetic = &Config.ReticEcran;
    if (ModeRecuperationFichierREC == 1) POSITION_USB2();

    if (OnAppelFichierEnregistrer != 0) {
        // The recording just written is reloaded for review (its loading opens this view again).
        OnAppelFichierEnregistrer = 0;
        // Reading the file back must not hide why the recording ended (file full, disk full).
        const char statutFin = StatusFloppy;
        LANCER_RECUP_MEM_EXTERNE();
        if (StatusFloppy == 0 || StatusFloppy == cStatusOK) StatusFloppy = statutFin;
        return;
    }

    if (!dejaGraphique) RAZ_MALLOC();
    // Back from the paper page's screen grid: the view it replaced returns.
    if (OnEstDansPagePapier != 0) {
        MODE_VISU(static_cast<tModeVisuLCD>(OnEstDansPagePapier - 1));
        OnEstDansPagePapier = 0;
    }

    if (std::fabs(Origine_Fenetre - (cMaxFenetre / 1000 - 1)) < 1e-3 &&
        std::fabs(Duree_Fenetre - cMaxFenetre) < 1e-3)
        Origine_Fenetre = 0;

    ContexteGraphique.TypeAffichageMemoire = cTAM_Total;
    OUVRIR_REFERENCE();
    INIT_MEM(1);
    VraiLongueurCyc = cLongueurCyc;

    if (Config.Valid_Epa_1000 == 1 && TEST_BlocEPA() == 1) {
        INIT_GRAPH(1);
        TabMessage = &Tab_ConfigFausse;
        VRAI_AFF_MESSAGE(1);
        MENU_GRAPHIQUE_GLOBAL();
        return;
    }

    INIT_GRAPH(1);
    if (Valid_Bloc == 0) {
        Valid_Option_Math = 0;   // nothing to measure
        APPEL_FICHIER_REC();
        // Nothing to view: the picker's Return goes back to the main page (to this view it would
        // only open the picker again).
        LeRetourMenu = PAGE_PRINCIPALE;
        return;
    }
    // The page's soft keys and the chart take the presses (the page reset left the plain context).
    if (ContexteIHM.Contexte_Touche != cTch_GraphiqueTotal) ContexteIHM.Contexte_Touche = cTch_Graphique;
    if (ModeRecuperationFichierREC == 1) TEST_FICHIER_REFERENCE();
    if (ContexteGraphique.ValiditeAffichage == 0) {
        tPauseFeed pause;
        PointeurCyclique.store(0, std::memory_order_relaxed);
    }
    if (Config.ModeVisuLCD == cVisuFt) {
        CALCUL_GRAPHIQUE_MEM();
        AFFICH_GRAPH_FT(1);
        AFF_CURSEUR_GRAPHE();
    }
    if (ContexteGraphique.ValiditeAffichage == 0 || Config.ModeVisuLCD == cVisuXY)
        DemandeAffAuxilMem = cMemDepart;
}
