// Acquisition page of the graph page: its soft-key column while an acquisition to memory or to
// file runs (capture, screen settings, stop, forced trigger, display mode, channel groups, chart
// speed or cursors, range form, annotations), the display-mode pop-up and the switching between
// the scrolling chart and the memory views, and the rebuild asked through the status line.
// Main thread.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "acquisition/etat_partage.h"
#include "acquisition/lancement.h"
#include "acquisition/triggers.h"
#include "ui/souris.h"
#include "core/option_vars.h"
#include "core/temps_base.h"
#include "core/reglages_utilisateur.h"
#include "customer/services.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/bornes.h"
#include "display/form_graphique.h"
#include "display/curseurs_menu.h"
#include "display/graphe_page.h"
#include "display/ligne_status.h"
#include "display/memoire_fenetre.h"
#include "display/memoire_vue.h"
#include "display/menu_graphique.h"
#include "display/menu_graphique_acq.h"
#include "display/scroll.h"
#include "display/tabcyc.h"
#include "platform/calllog.h"
#include "core/type.h"
#include "power/epa_ecrans.h"
#include "power/services.h"
#include "remote/services.h"
#include "settings/services.h"
#include "storage/services.h"
#include "ui/capture.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

char AfficherAcquisLente = 0;
char Appel_Zoom_Partiel = 0;
int EtatMenuAcquisition = -1;
short HauteurAppelAffichage = 0;

namespace {

using colonne::Bouton;
using colonne::BoutonPageVoies;
using colonne::DemiTouche;
using colonne::Pas;
using colonne::Touche;

tAcquisTrans Etat() { return __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED); }

const tMessage* TexteMode(char mode) {
    switch (mode) {
        case cTAM_Total: return &M_Acq_Total;
        case cTAM_Partiel: return &M_Acq_Zoom;
        default: return &M_Acq_Defilement;
    }
}

void ChoisirMode(char mode, char graphe) {
    ContexteGraphique.TypeAffichageMemoire = mode;
    if (graphe >= 0) {
        tPauseFeed pause;
        ContexteGraphique.TypeGraphe = graphe;
    }
}

// Settings of the scrolling view of the acquisition page (clear: the chart restarts empty).
void VueDefilement(bool effacer) {
    DefilementReticule = 0;
    PossibiliteAcquiLente = 1;
    {
        tPauseFeed pause;
        ContexteGraphique.TypeGraphe = cGrapheNormal;
    }
    DemandeAffAuxilMem = 0;
    ValiditeCurseur = 0;
    AfficherAcquisLente = 0;
    if (effacer) {
        MOD_VITECRAN_ACQU();
        DEMANDE_AFFICH_STATUS();
        RESET_DATA_GRAPHIQUE();
        RESET_ANCIENNE_VALEUR_GRAPHE();
        REMISE_A_ZERO_GRAPH_MEM();
    }
    ContexteIHM.Contexte_Touche = cTch_Graphique;
    MENU_GRAPHIQUE_GLOBAL();
}

}  // namespace

// ---- Column ----

bool MODE_AFFICHAGE_ACQ_OFFERT() {
    if (TypeAcquisition.load(std::memory_order_relaxed) == cAcqXilinxRapide) return false;
    if (Etat() > cAcqTransAttenteDecl)
        return Config.ModeFichier != 1 || TESTER_DMA_PAS_RAPIDE() == 0;
    return Config.ModeFichier != 1;
}

void MENU_ACQUISITION() {
    VKR_PROBE("MENU_ACQUISITION");
    const int demi = DemiTouche();
    int y = HautTouche + InterTouche;
    // 1. The FFT stream of the FPGA is not fed on this page (no spectrum while acquiring).
    ContexteGraphique.ValiditeFFT = 0;
    // 2. Screen capture, and the keyboard lock when it is offered.
    Bouton(Touche(y, 0, demi), "", "", &XIconePhoto, CREE_FICHIER_BMP);
    if (Bloque_Key == 1 && ConfBase.BlocageClavier != MOT_VALIDE)
        Bouton(Touche(y, demi + InterTouche, demi), "", "", &XIconecle, APPEL_BLOCAGE_KEY);
    y += Pas();
    // 3. Display settings.
    Bouton(Touche(y), POS_MESS_C(&M_EcranConfig, 0), POS_MESS_C(&M_EcranConfig, 1), nullptr, FORM_BORNE);
    y += Pas();
    // 4. Once the acquisition has ended the page keeps no stop or trigger key (a trigger request
    // left pending would fire at the start of the next acquisition).
    const tAcquisTrans etat = Etat();
    EtatMenuAcquisition = etat;
    if (etat != cAcquisTransArret) {
        Bouton(Touche(y), POS_MESS(&M_ArretAcq1), POS_MESS(&M_ArretAcq2), nullptr, ABORT_ACQUIS);
        y += Pas();
    }
    // 5. Before the trigger: the forced trigger; a file recording shows the scrolling chart then.
    if (etat != cAcquisTransArret && etat <= cAcqTransAttenteDecl) {
        Bouton(Touche(y), POS_MESS(&M_ForceTrigger), POS_MESS(&M_ForceTrigger1), nullptr, FORCE_DECLENCHEMENT);
        y += Pas();
        if (Config.ModeFichier == 1) ContexteGraphique.TypeAffichageMemoire = cTAM_FT;
    }
    // 6-7.
    if (ContexteGraphique.ModeVisuLCD == cVisuXY) return;
    if (MODE_AFFICHAGE_ACQ_OFFERT()) {
        Bouton(Touche(y), POS_MESS(&M_AffPartiel), POS_MESS(TexteMode(ContexteGraphique.TypeAffichageMemoire)),
               nullptr, MOD_AFF_FT_PARTIEL);
        y += Pas();
    }
    BoutonPageVoies(&y);
    if (ContexteGraphique.TypeAffichageMemoire == cTAM_FT) {
        CAL_M_BDT();
        Bouton(Touche(y), POS_MESS(&M_BaseDeTemps), M_BDT, nullptr, CHANGER_BDT_TR);
    } else if (ContexteGraphique.TypeAffichageMemoire == cTAM_Partiel) {
        tRectangle place = Touche(y);
        AJOUTER_IHM_CURSEUR(&place);
    }
    // At the bottom: the range form, and beside it the annotation of a file recording.
    const int bas = MaxEcranY - Pas();
    const bool annotation = Config.ModeFichier == 1 && etat > cAcqTransAttenteDecl &&
                            ContexteGraphique.TypeAffichageMemoire != cTAM_Partiel;
    Bouton(Touche(bas, 0, annotation ? demi : 0), POS_MESS_C(&M_CalibreManuel, 0),
           POS_MESS_C(&M_CalibreManuel, 1), nullptr, FORM_ENTREE);
    if (annotation) {
        Bouton(Touche(bas, demi + InterTouche, demi), POS_MESS(&M_Annotation), "", nullptr, FORM_ANNOT_);
        if (DOV_Dido != 0)
            Bouton(Touche(bas - 2 * HautTouche, demi + InterTouche, demi), POS_MESS(&M_Annotation), "(Nombre)",
                   nullptr, FORM_ANNOT_DOV_DIDO);
    }
}

void MENU_ACQ() { MENU_GRAPHIQUE_GLOBAL(); }

char TESTER_DMA_PAS_RAPIDE() {
    return TESTER_DMA_PAS_RAPIDE(CalculTempsBaseDeTemps(VraiEchantRec), Nb_Voie_Enreg);
}

// ---- Display mode ----

void MOD_AFF_FT_PARTIEL() {
    const int H = HauteurCarac;
    HauteurAppelAffichage = PositionSourisY;
    Appel_Zoom_Partiel = 1;
    int largeur = 0;
    for (const tMessage* m : {&M_Acq_Defilement, &M_Acq_Zoom, &M_Acq_Total})
        largeur = std::max(largeur, LongMessX(POS_MESS(m)));
    const int l = largeur + 4 * H;
    const int h = 8 * H;
    const int bas = std::clamp<int>(HauteurAppelAffichage, h, MaxEcranY);
    FenetreGlobal = {static_cast<short>(MaxEcranX - 2 * H - l), static_cast<short>(bas - h), static_cast<short>(l),
                     static_cast<short>(h), static_cast<short>(H / 3), COULEUR_FOND_FENETRE_RADIO(),
                     COULEUR_TEXTE_FENETRE_RADIO()};
    Blocage_Fenetre_Cyclique = 1;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    ValiditeFenetreGlobal = 1;
    FENETRE_AVEC_NOM(FenetreGlobal, FenetreGlobal.Rondeur, POS_MESS(&M_AffPartiel));
    const int x = FenetreGlobal.X + H;
    int y = FenetreGlobal.Y + H;
    static char mode;
    mode = ContexteGraphique.TypeAffichageMemoire;
    if (Config.Valid_Epa_1000 == 0) {
        AJOUT_RADIOBOX(x, y, &mode, cTAM_FT, nullptr, POS_MESS(&M_Acq_Defilement), CHANGE_AFFMEM_FT, nullptr);
        y += 2 * H;
    }
    AJOUT_RADIOBOX(x, y, &mode, cTAM_Partiel, nullptr, POS_MESS(&M_Acq_Zoom), CHANGE_AFFMEM_Partiel, nullptr);
    y += 2 * H;
    AJOUT_RADIOBOX(x, y, &mode, cTAM_Total, nullptr, POS_MESS(&M_Acq_Total), CHANGE_AFFMEM_Total, nullptr);
    // A press outside the pop-up leaves it as it was.
    const tRectangle ecran = {0, 0, MaxEcranX, MaxEcranY, 0, 0, 0};
    AJOUT_BUTTON_INVISIBLE(FenetreGlobal, nullptr);
    AJOUT_BUTTON_INVISIBLE(ecran, CHANGE_AFFMEM_Retour);
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    ECR_FORM_INTERNE();
    AFF_ZONE_LCD(FenetreGlobal);
    CHANGE_CAIRO(cCairo_0);
}

void CHANGE_AFFMEM_FT() {
    VKR_PROBE("CHANGE_AFFMEM_FT");
    Config.Aff_Total_ou_Ft = 1;
    ChoisirMode(cTAM_FT, cGrapheNormal);
    CHANGE_AFFMEM_Retour();
}

void CHANGE_AFFMEM_Partiel() {
    Config.Aff_Total_ou_Ft = 0;
    ChoisirMode(cTAM_Partiel, -1);
    ContexteIHM.ValiditeControleFenetre = cControleInactive;
    CHANGE_AFFMEM_Retour();
}

void CHANGE_AFFMEM_Total() {
    Config.Aff_Total_ou_Ft = 0;
    ChoisirMode(cTAM_Total, cGrapheMem);
    ContexteIHM.ValiditeControleFenetre = cControleInactive;
    CHANGE_AFFMEM_Retour();
}

void CHANGE_AFFMEM_Retour() {
    ContexteIHM.ValiditeControleFenetre = cControleInactive;
    if (ValiditeFenetreGlobal != 0) {
        // The pop-up leaves the form zone.
        PEINDRE_ZONE_ECRAN(FenetreGlobal, cCairo_ZONE_FORME, 0);
        ValiditeFenetreGlobal = 0;
        Blocage_Fenetre_Cyclique = 0;
    }
    AFF_FT_OU_PARTIEL();
}

void AFF_FT_OU_PARTIEL() {
    VKR_PROBE("AFF_FT_OU_PARTIEL");
    Appel_Zoom_Partiel = 0;
    {
        tPauseFeed pause;
        ContexteGraphique.PageGraphique = cPG_Acqu;
    }
    // Without an acquisition the page has nothing of its own to show.
    if (Etat() == cAcquisTransArret && ContexteIHM.TypeIHM != cIHMGraphique) return;
    // The page's status line and base bar are laid out again (their controls with them).
    INIT_RECTANGLE_STATUS(Config.Valid_Epa_1000 != 0 ? 2 : 1);
    if (ContexteGraphique.TypeAffichageMemoire == cTAM_FT) {
        VueDefilement(true);
        return;
    }
    {
        tPauseFeed pause;
        ContexteGraphique.TypeGraphe = cGrapheMem;
    }
    ValiditeCurseur = 0;
    CurseurActif = 0;
    DEMANDE_AFFICH_STATUS();
    CHANGE_MODE_AFFICHAGE();
    MENU_GRAPHIQUE_GLOBAL();
}

void CHANGE_MODE_AFFICHAGE() {
    if (ContexteGraphique.TypeAffichageMemoire == cTAM_FT) {
        VueDefilement(false);
        return;
    }
    AfficherAcquisLente = 1;
    DefilementReticule = (DiriVudi != 0 && Config.ChoixConfigDIRI != 0) ? 0 : 1;
    {
        tPauseFeed pause;
        ContexteGraphique.TypeGraphe = cGrapheMem;
    }
    AFFICH_GRAPH_EPA();
    ACQUIS_EPA();
}

void ACQUIS_EPA() {
    VKR_PROBE("ACQUIS_EPA");
    if (ContexteGraphique.TypeAffichageMemoire != cTAM_Partiel) ValiditeCurseur = 0;
    MODE_VISU(cVisuFt);
    {
        tPauseFeed pause;
        ContexteGraphique.PageGraphique = cPG_Acqu;
        ContexteGraphique.TypeGraphe = cGrapheMem;
        ContexteGraphique.ValiditeAffichage = 0;
    }
    DEMARRER_ACQ_GRAPHIQUE();
    REMISE_A_ZERO_GRAPH_MEM();
    ContexteIHM.Contexte_Touche = cTch_Graphique;
    MENU_GRAPHIQUE_GLOBAL();
    CALCUL_GRAPHIQUE_MEM();
    AFFICH_GRAPH_FT(1);
    LANCER_CALCUL_MEM();
}

// After the second trigger (state 3) the display switches once to the slow-acquisition view.
void CHANGER_PAGE_DBL_TRIGGER() {
    if (Etat() != cAcqTransApresDecl) return;
    if (PossibiliteAcquiLente != 1) return;
    if (Config.ModeFichier == 1 && Config.SaveFileTexte == 1) return;
    PossibiliteAcquiLente = 0;
    CHANGE_MODE_AFFICHAGE();
}

// ---- Rebuilds asked by the status line ----

bool RELANCE_XY_ACQ() {
    if (ContexteGraphique.ModeVisuLCD != cVisuXY) return false;
    const char page = ContexteGraphique.PageGraphique;
    RELANCE_GRAPHE();
    {
        tPauseFeed pause;
        ContexteGraphique.PageGraphique = page;
    }
    MENU_GRAPHIQUE_GLOBAL();
    return true;
}

void REAFFICH_ACQ_MEM() {
    VKR_PROBE("REAFFICH_ACQ_MEM");
    if (MixteEnCours == 0) {
        if (ContexteIHM.TypeIHM == cIHMGraphique) MENU_GRAPHIQUE_GLOBAL();
        RESET_ATTENTION();
        RELANCE_XY_ACQ();
    }
    CHANGER_PAGE_DBL_TRIGGER();
    SET_SRQ_ALARM(128);
}
