// Start and stop of tracing: the trace key, the direct (paper) trace state machine (stopped ->
// armed, waiting for the start condition -> running -> stopped with the end feed or the scale
// printout -> re-armed or idle), the housekeeping follow-up and the mixed mode. Main thread;
// LANCE_TRACER and ARRET_TRACER are also reached from the main loop's trigger and paper-error
// steps. The head tick only sees the state through the atomics of paper/tete.h.
#include "acquisition/etat_partage.h"
#include "buses/sent.h"
#include "customer/diri.h"
#include "customer/dorire.h"
#include "customer/vezezivo.h"
#include "display/bornes_papier.h"
#include "display/menu_graphique_acq.h"
#include "paper/mode_texte.h"
#include "paper/tracer.h"

#include <cstring>

#include "acquisition/frequence.h"
#include "acquisition/lancement.h"
#include "acquisition/mapping.h"
#include "acquisition/pci_registres.h"
#include "acquisition/triggers.h"
#include "buses/confcanlin.h"
#include "buses/services.h"
#include "core/config_store.h"
#include "core/date_heure.h"
#include "paper/erreur_papier.h"
#include "core/option_vars.h"
#include "core/fils.h"
#include "core/compteurs.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "customer/services.h"
#include "display/graphe_page.h"
#include "display/ligne_status.h"
#include "display/reticule.h"
#include "display/reticule_papier.h"
#include "display/scroll.h"
#include "paper/cartouche.h"
#include "paper/chaines.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/textes.h"
#include "paper/vecteurs.h"
#include "platform/calllog.h"
#include "remote/services.h"
#include "settings/regles_enreg.h"
#include "settings/services.h"
#include "storage/ecriture_directe.h"
#include "storage/enreg_direct.h"
#include "storage/fichier_lent.h"
#include "storage/fichiers.h"
#include "filemanager/gestionnaire.h"
#include "storage/noms.h"
#include "storage/services.h"
#include "ui/boites.h"
#include "ui/contexte_ihm.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_reset.h"
#include "ui/sound.h"

char RearmMemoire;
char PageMixte;
char AuxilFaireApresTracer;
char CalculGraduation;
char AffGrad;
uint32_t CompteurTexte;
uint8_t VitesseMem;
char ErreurRemoteTracer;

namespace {

constexpr uint32_t kFinTracePapier = 4;    // ECR_Acquisition bit 2: end of a paper trace
constexpr uint32_t kDirectRapide = 2;      // ECR_Acquisition bit 1: fast direct recording
constexpr int64_t kPlaceMiniTrace = 100000;

tTracer Etat() { return static_cast<tTracer>(__atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED)); }

void BitAcquisition(uint32_t bit) {
    CommandeAcqu_Save.ECR_Acquisition |= bit;
    ECR_REG(OFS_ECR(CommandeAcqu.ECR_Acquisition), CommandeAcqu_Save.ECR_Acquisition);
}

bool SurPageGraphique() { return ContexteIHM.TypeIHM == cIHMGraphique; }

// The graph page, unless the fastest speed (where the page would steal the processor).
void MontrerPageTracer() {
    if (static_cast<int>(Config.VitessePrinc) != c200mmSec_mot) PAGE_TRACER();
}

}  // namespace

char REARM_POSSIBLE() {
    const int depart = Config.TrigDepart.Type;
    if (Config.TrigArret.Type == 0 || (depart != 1 && depart != 2)) return 0;
    return Config.DeclRearme;
}

void PAGE_TRACER() { MOD_GRAPHE_SCOPE_FT(); }

void T_TRACER() {
    VKR_PROBE("T_TRACER");
    if (CANLIN == 1 && ConfigCANLIN.CANLINSAVECSVPLAY == 1 && blocagecanlin != 0) {
        T_FENETRE_CANLIN_WARNINGCSVCANENCOUR();
        return;
    }
    if (Dorire != 0 && TST_PLACE_SNEMA() == 1) return;
    ConfRetic = &Config.ReticEcran;
    ConfBase.TypeDisque = 1;
    ErreurRemoteTracer = 0;
    CALCUL_AFF_NUMERIQUE();

    if (Config.ModeFichier == 1) {
        if (VALIDITE_ECHANT_FLOPPY() != 0 || ERREUR_VIT_SENT()) {
            TabMessage = &Tab_ErMixte_Vitesse;
            AFF_MESSAGE();
            ErreurRemoteTracer = 1;
            TypeSon.store(4);
            return;
        }
        if (ESPACE_LIBRE(Config.AppelDriveRECTempsReel) < kPlaceMiniTrace) {
            StatusFloppy = cStatusDisquePlein;
            ErreurRemoteTracer = 1;
            AFF_ERREUR_FICHIER();
            return;
        }
    }
    if (ConfBase.AcquisTrans != 0) {
        // From the live analysis page (its views, no chart) the recording's chart is laid out
        // again: alone, its columns were drawn over the views, without its keys.
        if (Config.Valid_Epa_1000 != 0 && ContexteGraphique.PageGraphique != cPG_Acqu) DEMARRER_PAGE_ACQUISITION();
        RAZ_PAGE();
        DEMANDE_AFFICH_STATUS();
        AFF_FT_OU_PARTIEL();
        return;
    }
    // An open sub-menu of the graph page is closed first; the file manager is left.
    if (SurPageGraphique() && SousMenuGraphique != 0) T_GRAPHIQUE();
    TRANSFERT_SI_TABNOMFICHIER();
    if (Config.ModeAcqui == 0 && Etat() == cTracer_Arret && Config.ChoixSauveSurDisque == 1 &&
        Config.ModeMixte == 1 && VALIDITE_ECHANT_FLOPPY() != 0) {
        StatusFloppy = cStatusErreurDisque;
        AFF_ERREUR_FICHIER();
        return;
    }
    if (TypeTracerEnCours.load(std::memory_order_relaxed) == 5) {
        ARRET_TRACER();
        return;
    }
    const tDate& t = Config.TempsTotalAcq;
    VraiTempsTotalAcq.store(static_cast<unsigned>(((t.Heure + t.Jour * 24) * 60 + t.Minute) * 12000));
    if (PossibleUSB == 0) Config.AppelDriveRECTempsReel = 0;
    OUVRIR_FICHIER_LENT();
    RECHERCHE_NOM_AUTO();

    if (Config.ModeAcqui == 0) {
        RESET_INTEGRATION_OU_IMPULS();
        MOD_AUTORISE_ACQUISITION();
        TRACER_DIRECT();
    } else {
        ConfBase.ModeTracer = 1;
        if (Config.ModeFichier == 1) ModeRecuperationFichierREC = 1;
        OUVRIR_REFERENCE();
        T_ACQUISITION();
    }
}

void TRACER_DIRECT() {
    ConfBase.ModeTracer = 0;
    switch (Etat()) {
        case cTracer_Arret:
            if (TelecommandeDiri == 0) StatusFloppy = cStatusRien;
            RearmementPossible = REARM_POSSIBLE();
            INIT_TRACER();
            if (Config.ModeMixte == 1 && Config.ChoixSauveSurDisque == 0) PageMixte = 1;
            MontrerPageTracer();
            break;
        case cTracer_EnCours:
            if (PageMixte == 0) {
                RearmMemoire = 0;
                RearmementPossible = 0;
                ARRET_TRACER();
            } else {
                PAGE_TRACER();
            }
            break;
        case cTracer_AttenteDeclenchement:
            if (PageMixte == 0) {
                RearmementPossible = 0;
                TRIGGER_MIXTE_IHM_DIRECT();
            } else {
                PAGE_TRACER();
            }
            break;
    }
}

void INIT_TRACER() {
    ARRET_MOTEUR();
    OnAEuLeTrigger = 0;
    RearmMemoire = 1;
    INIT_MARQ_DIRI();
    INIT_MARQ_VEZEZIVO();
    if (Config.ModeMixte == 1) {
        if (Config.ChoixSauveSurDisque == 0 && Config.VitessePrinc <= VitesseMaxPossible) {
            OUVERTURE_MODE_MIXTE();
            ATTENTE_MILLISEC(100);   // the memory acquisition settles before the paper is armed
        } else if (Config.ChoixSauveSurDisque == 1 && TelecommandeDiri == 0) {
            OUVERTURE_FICHIER_DIRECT();
        }
    }
    TypeTracerEnCours.store(Config.ModePapier == 1 ? 3 : 1, std::memory_order_release);
    CALCUL_DATETRIG();
    INIT_VAR_DECLENCHEMENT();
    SAV_EtatTracer(cTracer_AttenteDeclenchement);
    DemandeInitDataTete.store(true, std::memory_order_release);
    LongueurTotalPapierEcrit.store(0, std::memory_order_relaxed);
    CompteurHorlExt = 0;
    INIT_VAR_ACQUIS_DIRECT();
    INIT_CHAINES_TETE();
    INIT_POS_VOIES_LOG();
    INITIALISATION_DES_RETICULES();
    if (Config.ModePapier == 0) {
        const int depart = Config.TrigDepart.Type;
        if ((depart == 1 || depart == 2) && VitMoteur.load(std::memory_order_relaxed) <= VitesseMaxPossible)
            INIT_MOTEUR();   // the paper already runs at the speed before the trigger
    } else {
        LANCEMENT_TEXTE(0);
    }
    DEMANDE_AFFICH_STATUS();
}

void LANCE_TRACER() {
    VKR_PROBE("LANCE_TRACER");
    // The mixed mode without its own trigger: the paper start triggers the memory too, before the
    // trace is seen running, so that the tick's mixed test, which triggers the memory of a running
    // trace, finds it triggered.
    if (MixteEnCours == 1 && Config.TrigMixte == 0) DECLENCH_MEMOIRE_EN_ATTENTE(false);
    SAV_EtatTracer(cTracer_EnCours);
    OnAEuLeTrigger = 1;
    OUVERTURE_FICHIER_BMP_TR();
    INIT_CPT_EXT();
    SET_SRQ_ALARM(1);
    if (TelecommandeDiri == 0) INIT_DECL_FLOPPY();
    DemandeInitDataTete.store(true, std::memory_order_release);
    INIT_VAR_ACQUIS_DIRECT();
    if (EnregFichierRapide == 1) BitAcquisition(kDirectRapide);
    INIT_MOTEUR();
    DEMANDE_AFFICH_STATUS();
    RECUP_VAL_XIL();
    if (SurPageGraphique()) Relance_Page_Tracer = 1;
}

void ARRET_TRACER() {
    VKR_PROBE("ARRET_TRACER");
    BitAcquisition(kFinTracePapier);
    ContexteIHM.ValiditeBarreMenu = 0;
    if (DiriVudi == 0) RearmMemoire = 0;
    SAV_EtatTracer(cTracer_Arret);
    ARRET_MOTEUR();
    // A title block or message printed inside the trace ends with it: its page is let go and
    // its flags cleared (the scales or the title-block image below start their own).
    LIBERER_TabTexte();
    CartoucheEnCours.store(0, std::memory_order_release);
    CartoucheTexteOuBMP.store(0, std::memory_order_release);
    // The graph page drops the keys of the trace (annotation, paper speed) for those of the
    // stopped page, as the start gave it the trace's.
    if (SurPageGraphique() && ConfBase.ModeTracer == 0) Relance_Page_Tracer = 1;
    if (TelecommandeDiri == 0) SAUVE_FIN_FICHIER_DIRECT();
    if (MixteEnCours == 1 && RearmementPossible == 0) {
        MixteEnCours = 0;
        ABORT_ACQUIS();
        DemandeTestDeclMem.store(1, std::memory_order_release);   // wound up by the next 5 ms tick
    }
    if (ErreurPapier == 0) {
        const bool bornes = Config.VarBorne == 1 && TypeTracerEnCours.load(std::memory_order_relaxed) == 1;
        if (bornes && Vuziduzo == 0) {
            INIT_BORNES();
            LANCER_BORNES();
        } else if (bornes && LongueurTotalPapierEcrit.load(std::memory_order_relaxed) < 20) {
            CARTOUCHE_BMP();   // Vuziduzo: a title-block image in place of the scales
        } else {
            AVANCE_PAPIER_FIN_TRACE();
        }
    }
    if (ConfBase.ModeTracer == 0) {
        if (Config.Valid_TempsTotalAcq == 1 && VraiTempsTotalAcq.load() == 0) RearmementPossible = 0;
        AuxilFaireApresTracer = 1;
        if (RearmementPossible == 0) FERMER_FICHIER_LENT();
    }
    AppelAuxil.store(0);
}

void ARRET_TRACER_PAR_AUXIL() {
    if (Relance_Page_Tracer == 1 && ModeRemote.load() == 0 && ConfBase.ModeTracer == 0) {
        Relance_Page_Tracer = 0;
        PAGE_TRACER();
        TEST_ETAT_ERREUR_PAPIER();
    }
    if (AuxilFaireApresTracer == 0 || TypeTracerEnCours.load(std::memory_order_relaxed) == 5 ||
        AvancePapierRapide.load(std::memory_order_relaxed))
        return;
    AuxilFaireApresTracer = 0;
    if (TelecommandeDiri == 0) SAUVE_FIN_FICHIER_DIRECT();
    if (MixteEnCours == 1 && RearmementPossible == 0 && Etat() == cTracer_Arret) {
        MixteEnCours = 0;
        ABORT_ACQUIS();
        DemandeTestDeclMem.store(1, std::memory_order_release);
    }
    if (RearmementPossible != 0) {
        if (Config.DeclRearme == 2) {
            // The next set-up file is loaded; re-arming goes on from file to file.
            RECUP_FILE_REARM();
            Config.DeclRearme = 2;
        }
        if (ConfBase.ModeTracer == 0) {
            INIT_TRACER();
            OUVRIR_FICHIER_LENT();
        } else {
            T_ACQUISITION();
        }
        if (PageMixte == 1) PAGE_TRACER();
    } else if (PageMixte == 1) {
        PageMixte = 0;
        T_DECLEN();
    }
    DEMANDE_AFFICH_STATUS();
}

void OUVERTURE_MODE_MIXTE() {
    if (VALIDITE_ECHANT_MIXTE()) return;   // refused: the paper is faster than the mixed mode allows
    MixteEnCours = 1;
    if (TelecommandeDiri == 0) {
        LANCEMENT_ACQUISITION();
        ECRAN_LANCEMENT_ACQUISITION();   // before the paper's page is drawn over it
    }
}

void TRIGGER_MIXTE_IHM() {
    VKR_PROBE("TRIGGER_MIXTE_IHM");
    const auto etat = ConfBase.AcquisTrans;
    if (etat == 1 || etat == 2) {
        ON_A_EU_UN_DECLENCH_MEMOIRE();
        MOD_GRAPHE_SCOPE_FT();
    }
}

void TRIGGER_MIXTE_IHM_DIRECT() {
    if (Etat() == cTracer_AttenteDeclenchement) {
        LANCE_TRACER();
        PAGE_TRACER();
    } else if (RearmementPossible != 0) {
        ARRET_TRACER();
    } else {
        TRIGGER_MIXTE_IHM_ARRET();
    }
}

void TRIGGER_MIXTE_IHM_ARRET() {
    if (Etat() == cTracer_Arret) return;
    RearmMemoire = 0;
    RearmementPossible = 0;
    ARRET_TRACER();
}

void INIT_VAR_ACQUIS_DIRECT() {
    PtCarTitre = PtColTitre = PtCarAnnot = PtColAnnot = PtCarNum = PtColNum = PtCarGrad = PtColGrad = 0;
    CalculTitre.store(1, std::memory_order_relaxed);
    CalculAnnot.store(1, std::memory_order_relaxed);
    CalculGraduation = 0;
    std::memset(Graduation, 0, sizeof Graduation);
    Graduation[0] = '0';
    AffGrad = 1;
    Compteur_cm = 0;
    std::memset(DureeTrace, 0, sizeof DureeTrace);
    CptTrace = 0;
    CompteurTexte = 0;
    AvancePapierRapide.store(false, std::memory_order_relaxed);
    INIT_VAR_TETE();
    int vitesse = 0;
    switch (Etat()) {
        case cTracer_EnCours: {
            VitesseMem = c10mmSec_mot;
            const int type = TypeTracerEnCours.load(std::memory_order_relaxed);
            vitesse = type == 0 ? 0 : type == 1 ? static_cast<int>(CHOIX_VITESSE_TRACER_FT()) : c10mmSec_mot;
            break;
        }
        case cTracer_AttenteDeclenchement:
            vitesse = Config.VitessePapierExt != 0 ? cSansVitesse : static_cast<int>(Config.VitessePapier_AvantDecl);
            break;
        default:
            break;
    }
    VitMoteur.store(static_cast<tVitessePapier>(vitesse), std::memory_order_relaxed);
    RESET_TETE_ET_STROBE();
    Inc_Point = true;
    CALCUL_COMPTEUR_TETE();
}
