// Periodic display dispatcher, run by the main loop every 20 ms. CptAffiche, Aff_Cyclique and
// AppelMath are counted down or cleared by the 5 ms tick on the fast thread and reloaded here.
#include "acquisition/etat_partage.h"
#include "acquisition/oscillo.h"
#include "acquisition/triggers.h"
#include "ui/page_version.h"
#include "display/bargraphe.h"
#include "display/dispatcher.h"

#include "acquisition/filtrage.h"
#include "buses/services.h"
#include "core/date_heure.h"
#include "core/compteurs.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/fft_fenetre.h"
#include "display/graphe_page.h"
#include "display/ligne_status.h"
#include "display/memoire_vue.h"
#include "display/menu_graphique.h"
#include "display/menu_graphique_acq.h"
#include "display/page_texte.h"
#include "display/panneau_numerique.h"
#include "display/scroll.h"
#include "display/valeurs_voie.h"
#include "display/xy.h"
#include "display/zoom.h"
#include "paper/services.h"
#include "platform/calllog.h"
#include "power/services.h"
#include "remote/services.h"
#include "scripting/services.h"
#include "settings/services.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/fenetre_date.h"
#include "ui/menu_base.h"
#include "ui/menu_config.h"

uint8_t Cpt_Status = 0;
char oldtime = 0;

namespace {

const tRafraichissementPage Rien = {{}, false};
const tRafraichissementPage QueueSeule = {{}, true};
const tRafraichissementPage HorlogeSeule = {{AFF_TEMPS}, false};
const tRafraichissementPage Normale = {{AFF_CYC_NORMAL}, false};
const tRafraichissementPage Entree = {{AFF_CYC_NORMAL, AFFICH_CYCLIQUE_ENTREE}, false};
const tRafraichissementPage Logique = {{AFFICH_VALEUR_LOGIQUE, AFF_CYC_NORMAL}, false};
const tRafraichissementPage Menu = {{AFF_CYC_NORMAL, AFFICH_CYCLIQUE_CONFIG}, false};
const tRafraichissementPage Script = {{AFF_CYC_NORMAL, AFF_SCRIPT_CYCLIQUE}, false};
const tRafraichissementPage Etalonnage = {{AFF_CYC_NORMAL, AFF_COEFFICIENT_CYC}, false};
const tRafraichissementPage Dmm = {{AFF_VALEUR_VOIE_TOT, AFF_TEMPS, AFF_CYC_STATUS}, false};
const tRafraichissementPage MenuDate = {{AFF_CYC_NORMAL, AFFICH_CYCLIQUE_CONFIG, REFRESH_LED_IRIG}, false};
const tRafraichissementPage Option = {{T_RELEASE_OPTION, AFF_CYC_NORMAL}, true};
const tRafraichissementPage SentPwm = {{CYC_SENTPWM}, true};
const tRafraichissementPage VoieExterne = {{AFF_CYC_NORMAL, CYC_EXT_MENU}, true};
const tRafraichissementPage CanAff = {{CYC_CAN_MENUAFF, AFF_CYC_NORMAL}, true};
const tRafraichissementPage NormaleQueue = {{AFF_CYC_NORMAL}, true};
const tRafraichissementPage Lin = {{AFF_CYC_NORMAL, CYC_LIN_MENUCONF}, true};

// Page kind 0..40 -> its refresh.
const tRafraichissementPage* const TabRafraichissement[41] = {
    &Rien,        &QueueSeule,  &HorlogeSeule, &QueueSeule,   &QueueSeule,   &Normale,
    &Entree,      &Logique,     &Menu,         &Normale,      &Normale,      &Script,
    &QueueSeule,  &QueueSeule,  &QueueSeule,   &Normale,      &QueueSeule,   &QueueSeule,
    &QueueSeule,  &QueueSeule,  &Etalonnage,   &QueueSeule,   &QueueSeule,   &QueueSeule,
    &QueueSeule,  &Normale,     &HorlogeSeule, &Normale,      &Dmm,          &Normale,
    &Normale,     &MenuDate,    &QueueSeule,   &Option,       &QueueSeule,   &SentPwm,
    &VoieExterne, &CanAff,      &NormaleQueue, &Lin,          &NormaleQueue,
};

// Common tail of a page refresh, then the status count.
void Queue(int kind) {
    RECALCUL_PNG_FFT();
    if (kind != cIHMRien && kind != cIHMQuiSertARien) {
        if (ContexteIHM.Contexte_Touche != cTch_GraphiqueTotal) AFF_TEMPS();
        AFF_SYSTEM_PRINTER();
        if (kind == cIHMGraphique || kind == cIHMGabarit) {
            const int mode = Config.ModeVisuLCD;
            if (mode == cVisuTexte) {
                AFF_VALEUR_VOIE_TOT();
                ModeOscilloscope = 0;
            } else if (Config.Valid_Epa_1000 != 0) {
                AFF_DMM_GRAPHIQUE(1);
            } else if (mode == cVisuFt || mode == cVisuFFT) {
                AFF_DMM_GRAPHIQUE(1);
            }
        } else {
            AFF_VALEUR_VOIE();
        }
    }
    if (++Cpt_Status > 4) {
        AFF_CYC_STATUS();
        Cpt_Status = 0;
    }
}

bool AcquisitionEnCours() { return __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED) != 0; }

// The chart of the graph page in its display mode.
void RafraichirGraphe() {
    if (ContexteIHM.TypeIHM != cIHMGraphique) {
        ModeOscilloscope = 0;
        return;
    }
    // Remote mode began or ended: the column's first key becomes or stops being "Local".
    if (ColonneEnRemote != ModeRemote.load(std::memory_order_relaxed) && GraphiqueComplet == 0 &&
        ContexteIHM.Contexte_Touche == cTch_Graphique &&
        !(Config.Valid_Epa_1000 != 0 && ContexteGraphique.PageGraphique == cPG_TR))
        MENU_GRAPHIQUE_GLOBAL();
    const int mode = Config.ModeVisuLCD;
    if (Config.Valid_Epa_1000 != 0 && ContexteGraphique.PageGraphique == cPG_TR) {
        AFF_GRA_EPA();
        return;
    }
    if (mode == cVisuXY) {
        AFFICH_GRAPH_XY();
        ModeOscilloscope = 0;
        AFFICHE_TIME_OUT();
        AFFICHE_VOIES_ERREURS();
        return;
    }
    if (mode == cVisuTexte || mode == cVisuFFT) {
        AFFICHE_TIME_OUT();
        AFFICHE_VOIES_ERREURS();
        return;
    }
    if (ModeOscilloscope != 0 && AcquisitionEnCours() && MixteEnCours == 0) {
        // The scope draws its own screens while the acquisition runs.
    } else if (AcquisitionEnCours() && AfficherAcquisLente != 0 &&
               (ModeOscilloscope == 0 || MixteEnCours != 0) &&
               ContexteGraphique.TypeGraphe == cGrapheMem) {
        AFFICH_GRAPH_EPA();
    } else {
        if (ContexteGraphique.TypeGraphe == cGrapheNormal && ModeOscilloscope == 0) {
            PasseGrapheCyclique = true;
            AFF_SCROLL();
            PasseGrapheCyclique = false;
        }
        CALCUL_GRAPH_FT_MEM();
    }
    DEMANDE_TRACESCOPE();
    // The scripts' notices after each graph refresh, as on the other pages.
    AFFICHE_TIME_OUT();
    AFFICHE_VOIES_ERREURS();
}

}  // namespace

const tRafraichissementPage& RAFRAICHISSEMENT_PAGE(int kind) {
    if (kind < 0 || kind > 40) return QueueSeule;
    return *TabRafraichissement[kind];
}

void AFF_CYC_NORMAL() {
    VKR_PROBE("AFF_CYC_NORMAL");
    AFFICHE_TIME_OUT();
    AFFICHE_VOIES_ERREURS();
    AFF_BARGRAPH();
    AFF_TEMPS();
    AFF_CYC_STATUS();
}

void AFF_TEMPS() {
    VKR_PROBE("AFF_TEMPS");
    RECUP_TEXTE_DATE_TEMPS_REEL();
    if (ContexteIHM.TypeIHM < 2 || PLEIN_ECRAN_CLIENT()) return;
    if (timebuf[7] != oldtime) {
        oldtime = timebuf[7];
        AFFICHE_MENU_BASE();
    }
}

void AFF_ECRAN_TEMPS() {
    INIT_DATE();
    oldtime = 0;
    AFF_TEMPS();
}

void FIN_AFFICH_GRAPHIQUE() {
    if (Valid_Option_Math != 0) {
        const bool dejaFait = AppelMath.load(std::memory_order_relaxed) != 0 &&
                              ContexteGraphique.TypeGraphe == cGrapheNormal;
        if (!dejaFait) {
            AppelMath.store(30, std::memory_order_relaxed);
            if (Config.ModeVisuLCD != cVisuXY) ACTUALISATION_MATH();
        }
    }
    if (ContexteGraphique.TypeGraphe == cGrapheMem && GraphiqueComplet == 0) AFF_POS_TRIG();
}

void AFF_CYCLIQUE() {
    if (Calcul_TempsReel_Fonction_Rapide == cCalculAffichage) CALCUL_TEMPS_REEL();
    FILTRE_DMM();
    ECR_TETE_VISU();
    if (CptAffiche.load(std::memory_order_relaxed) == 0) {
        CptAffiche.store(4, std::memory_order_relaxed);
        const int kind = ContexteIHM.TypeIHM;
        const tRafraichissementPage& r = RAFRAICHISSEMENT_PAGE(kind);
        for (auto etape : r.Etapes) {
            if (etape == nullptr) break;
            etape();
        }
        if (!r.Queue) return;
        Queue(kind);
    }
    RafraichirGraphe();
}
