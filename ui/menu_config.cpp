// Configuration page: the banded panel right of the screen's left quarter with the network box
// and the alarm status box, and its periodic refresh, which redraws the alarm box when the alarm
// step of the 5 ms tick asks for it (the outputs changed). Main thread; DemandeAffichAlarme is
// set by the fast thread.
#include "acquisition/alarmes.h"
#include "core/varconf.h"
#include "display/chart_links.h"
#include "display/input_links.h"
#include "display/ligne_status.h"
#include "platform/calllog.h"
#include "remote/services.h"
#include "ui/clavier.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/form_alarme.h"
#include "ui/loop_hooks.h"
#include "ui/menu_config.h"
#include "ui/menu_base.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

namespace {

bool EcranPresent() { return ImageCairo[cCairo_ZONE_GRAPHIQUE] != nullptr; }

// The alarm box has a name tab across its top edge: the presented area includes it.
void PresenterAlarmes() {
    tRectangle r = RectFenetreAlarme;
    r.Y = static_cast<short>(r.Y - HauteurCarac);
    r.H = static_cast<short>(r.H + HauteurCarac + 1);
    r.L = static_cast<short>(r.L + 1);
    COPY_ZONE_GRAPHIQUE(r, cCairo_ZONE_FORME, cCairo_0);
}

bool AlarmesVisibles() { return Config.Valid_Epa_1000 == 0; }

}  // namespace

char PageConfigOuverte = 0;

tRectangle RECT_PAGE_CONFIG() {
    const short x = static_cast<short>(MaxEcranX / 4 - 5);
    return {x, FinStatusY, static_cast<short>(MaxEcranX - x), static_cast<short>(MaxEcranY - FinStatusY),
            static_cast<short>(HauteurCarac / 3), COULEUR_FOND_FENETRE_AVEC_BANDEAU(),
            COULEUR_HAUT_FENETRE_AVEC_BANDEAU()};
}

void T_MENU_NEW() {
    NoteCall("T_MENU_NEW");
    ContexteIHM.TypeIHM = cIHMMenu;
    EFFACER_CLAVIER();
    if (EcranPresent()) {
        INIT_RECTANGLE_MENU_BASE();
        AFFICHE_MENU_BASE();
    }
    T_MENU_NEW_1();
}

void T_MENU_NEW_1() {
    ContexteIHM.TypeIHM = cIHMMenu;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    Blocage_Fenetre_Cyclique = 0;
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    // INIT_CONTROLE_IHM keeps the periodic display off a window; this page is refreshed.
    Blocage_Fenetre_Cyclique = 0;
    if (!EcranPresent()) return;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
    FenetreGlobal = RECT_PAGE_CONFIG();
    FENETRE_AVEC_BANDEAU(FenetreGlobal, 1, COULEUR_HAUT_FENETRE_AVEC_BANDEAU(), COULEUR_FOND_FENETRE_AVEC_BANDEAU());
    CALCUL_CONTROLE_MENU();
    const char sav = TexteSansFond;
    TexteSansFond = 1;
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    TexteSansFond = sav;
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    COPY_ZONE_GRAPHIQUE(FenetreGlobal, cCairo_ZONE_FORME, cCairo_0);
    CHANGE_CAIRO(cCairo_0);
    PageConfigOuverte = 1;
}

void CALCUL_CONTROLE_MENU() {
    // The network box is drawn by the network settings; the alarm box, lines opening the form.
    FENETRE_RESEAU();
    if (AlarmesVisibles()) FENETRE_ALARME();
}

void AFFICH_CYCLIQUE_CONFIG() {
    NoteCall("AFFICH_CYCLIQUE_CONFIG");
    if (ContexteIHM.TypeIHM != cIHMMenu) PageConfigOuverte = 0;
    if (PageConfigOuverte == 0 || Blocage_Fenetre_Cyclique != 0) return;
    if (ModeRemote.load(std::memory_order_relaxed) == 1) return;
    if (DemandeAffichAlarme.load(std::memory_order_relaxed) == 0 || !AlarmesVisibles()) return;
    if (!EcranPresent()) {
        DemandeAffichAlarme.store(0, std::memory_order_relaxed);
        return;
    }
    // The alarm box alone is drawn again over itself. Its lines keep the controls the page added
    // (same places): the new ones go to a scratch table.
    static tTabControle1 lignes;
    INIT_CONTROLE_IHM_BASE(&lignes);
    tTabControle1* const table = Ptr_TAB_CONTROLE;
    Ptr_TAB_CONTROLE = &lignes;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
    FENETRE_ALARME();
    Ptr_TAB_CONTROLE = table;
    PresenterAlarmes();
    CHANGE_CAIRO(cCairo_0);
}
