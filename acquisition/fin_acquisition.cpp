// End of an acquisition and its follow-on (see fin_acquisition.h): one pass of the follow-on's
// state machine per housekeeping call, the copy of the FPGA data (one chunk per pass for the
// fast engine, so that the real-time stream is held back only for a chunk), the trigger position
// of each engine, and the rearm or the memory page. Main thread.
#include "acquisition/acquis_memoire.h"
#include "acquisition/etat_partage.h"
#include "acquisition/fin_acquisition.h"

#include <cstdio>
#include <cstring>

#include "acquisition/commande_xil.h"
#include "acquisition/lancement.h"
#include "acquisition/lecdma.h"
#include "acquisition/mapping.h"
#include "acquisition/triggers.h"
#include "buses/services.h"
#include "core/config_store.h"
#include "core/option_vars.h"
#include "core/compteurs.h"
#include "core/timing.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "customer/diri.h"
#include "display/memoire_fenetre.h"
#include "display/scroll.h"
#include "display/sortie.h"
#include "paper/services.h"
#include "platform/calllog.h"
#include "remote/var_itf.h"
#include "storage/gabarit.h"
#include "ui/sauvegarde_backup.h"
#include "remote/services.h"
#include "scripting/services.h"
#include "settings/services.h"
#include "storage/ecriture_directe.h"
#include "storage/liens_acquisition.h"
#include "storage/noms.h"
#include "storage/sauve_memoire.h"
#include "storage/services.h"
#include "paper/tracer.h"
#include "ui/boites.h"
#include "display/graphe_page.h"
#include "ui/contexte_ihm.h"
#include "ui/fenetres.h"

char TexteTransfertMem[64] = "";
int64_t PositionCopieRapide = -1;
int64_t MotsCopieRapide = 0;

namespace {

// The network share is usable (mounted and answering).
bool BackupReseauValide(int x) { return Validite_Backup(static_cast<char>(x)) != 0; }

void Relancer() { T_ACQUISITION(); }

int DernierPourcent = -1;

bool ModeMemoire() { return Config.ModeAcqui != 0 || Config.ModeFichier == 1; }

void Etat(uint8_t s) { SuiteAcquisition.store(s, std::memory_order_relaxed); }

}  // namespace

tSauveursAcquisition SAUVEURS_PAR_DEFAUT() {
    tSauveursAcquisition s;
    s.SaveFichierSuite = SAVE_FICHIER_SUITE;
    s.SaveFichierTexte = SAVE_FICHIER;
    s.DemandeTracerMemAuto = DEMANDE_TRACER_MEM_AUTO;
    s.DemarreSauveServeur = DEMARRE_SAUVE_SERVEUR;
    s.SendMail = SEND_MAIL;
    s.SauveMathFile = DEMANDE_SAUVE_MATH_FILE;
    s.EspaceLibre = ESPACE_LIBRE;
    s.AppelAnnotation = APPEL_ANNOTATION;
    s.InitVarTete = INIT_VAR_TETE;
    s.TesterFinGabarit = TESTER_FIN_GABARIT;
    s.ValiditeBackup = BackupReseauValide;
    s.Relancer = Relancer;
    return s;
}

tSauveursAcquisition SauveursAcquisition = SAUVEURS_PAR_DEFAUT();

void TR_ORIG_FEN() {
    Origine_Fenetre = 0.0;
    Duree_Fenetre = cMaxFenetre;
}

void ARRET_XIL_FICHIER() {
    if (TypeAcquisition.load(std::memory_order_relaxed) == cAcqLente) return;
    // Bit 2 of ECR_Acquisition asks the FPGA to end the file; it is not left set for the next run.
    constexpr uint32_t cEcrAcqFinFichier = 1u << 2;
    ECR_ACQUISITION_BITS(cEcrAcqFinFichier, cEcrAcqMarche);
    ECR_ACQUISITION_BITS(0, cEcrAcqFinFichier);
}

void SUITE_ACQUISITION_MEMOIRE() {
    if (Config.EnvoieEmaiFinRecord == 1) {
        EnvoieMail.store(1);
        SauveursAcquisition.SendMail();
    }
    SauveursAcquisition.SauveMathFile();
    if (Config.ModeFichier == 1) {
        // Every end of a file recording passes here (stop trigger, length limit, full disk,
        // overrun, record key): the FPGA is stopped first, so that the emptying below reaches a
        // write position that no longer moves and no row follows the closed file.
        ARRET_XIL_FICHIER();
        Valid_Decl_200_micro = 0;
        FichierDirectAFinir = 1;
        // The FPGA's last rows go to the file, which is closed with its sum now.
        SAV_FIN_DOUBLETRIG();
        TypeAcquisition.store(cAcqLente, std::memory_order_relaxed);
        OnAppelFichierEnregistrer = 1;
    }
}

void FENETRE_TRANSFERT_MEM(int percent) {
    if (percent == DernierPourcent) return;
    DernierPourcent = percent;
    snprintf(TexteTransfertMem, sizeof TexteTransfertMem, "Attente Transfert \n%d%%", percent);
    FENETRE_ATTENTE(TexteTransfertMem);
}

bool RECUP_TOUTE_LA_MEMOIRE() {
    const tTypeAcquis moteur = TypeAcquisition.load(std::memory_order_relaxed);
    if (moteur == cAcqXilinx) {
        Blocage_Lecture_DMA.store(1);
        VIDER_MEMOIRE_DDRAM();
        Blocage_Lecture_DMA.store(0);
        return true;
    }
    if (moteur != cAcqXilinxRapide) return true;
    if (PositionCopieRapide < 0) {
        // First pass: how much the FPGA wrote.
        const int64_t bank = Adr_Fin_Acquisition - Adr_Debut_Acquisition;
        int64_t mots = LEC_REG_ACQ(7) / 2;
        if ((LEC_REG_ACQ(5) & 4u) != 0 || BlocCourant.Tour_Complet != 0 || mots * 2 > bank) {
            mots = bank / 2;
            BlocCourant.Tour_Complet = 1;
        }
        MotsCopieRapide = mots;
        PositionCopieRapide = 0;
        DernierPourcent = -1;
        TexteTransfertMem[0] = '\0';
    }
    const int64_t reste = MotsCopieRapide - PositionCopieRapide;
    if (reste > cMotsParMorceau) {
        FENETRE_TRANSFERT_MEM(static_cast<int>(PositionCopieRapide * 100 / MotsCopieRapide));
    }
    if (reste > 0 && TabMemoireRAM != nullptr) {
        const int64_t n = reste > cMotsParMorceau ? cMotsParMorceau : reste;
        int* dst = reinterpret_cast<int*>(TabMemoireRAM + Adr_Debut_Acquisition) + PositionCopieRapide;
        // The stream reader stays out of the DMA reader for this chunk only.
        Blocage_Lecture_DMA.store(1);
        LIRE_DDRAM_SUR(static_cast<int>(PositionCopieRapide), static_cast<int>(n), dst);
        Blocage_Lecture_DMA.store(0);
        PositionCopieRapide += n;
    }
    if (PositionCopieRapide < MotsCopieRapide && TabMemoireRAM != nullptr) return false;
    PositionCopieRapide = -1;
    return true;
}

bool RECUP_ACQUISITION_MEMOIRE() {
    if (TypeAcquisition.load(std::memory_order_relaxed) == cAcqLente) return true;
    return RECUP_TOUTE_LA_MEMOIRE();
}

void RECUP_POSTRIG() {
    const int64_t n = Nb_Voie_Enreg > 0 ? Nb_Voie_Enreg : 1;
    const int64_t debut = Adr_Debut_Acquisition;
    const int64_t banque = Adr_Fin_Acquisition - Adr_Debut_Acquisition;
    const bool tour = BlocCourant.Tour_Complet != 0;
    int64_t ptr = Ptr_Acquisition.load(std::memory_order_relaxed);
    if (!tour && ptr <= debut) {
        ptr = debut + n;
        Ptr_Acquisition.store(ptr, std::memory_order_relaxed);
    }
    const bool declenche = OnAEuLeTrigger != 0 ||
                           (BlocCourant.PositionTrigger != cTriggerAttenduDepuisArret &&
                            BlocCourant.PositionTrigger != cTriggerAttenduEnCours);
    const tTypeAcquis moteur = TypeAcquisition.load(std::memory_order_relaxed);
    int64_t pos = 0;
    // The follow-on has already put the engine back to 0 in file mode: the file's engine is
    // the one its launch chose.
    const bool fichierXil = Config.ModeFichier == 1 && MoteurAcquisitionFichier != cAcqLente;
    if (moteur == cAcqXilinx || fichierXil) {
        const int64_t t = LEC_REG_ACQ(Config.ModeFichier == 1 ? 6 : cRegLecLigneTrigger);
        if (!tour) {
            pos = declenche ? n * t : ptr - debut;
        } else {
            pos = debut + n * t - ptr;
            if (pos < 0) pos += banque;
            if (pos < 0) pos = 0;
        }
    } else if (moteur == cAcqXilinxRapide) {
        const int64_t ecrit = LEC_REG_ACQ(7);
        const int64_t w = ecrit / n * n;
        const int64_t t = LEC_REG_ACQ(cRegLecLigneTrigger);
        if (!tour) {
            pos = n * t;
        } else {
            pos = n * t - w;
            if (pos < 0) pos += banque;
        }
        if (VraiDeclench == 0 && Config.DeclenTrigger == 0) pos = 0;
        ptr = debut + w;
        Ptr_Acquisition.store(ptr, std::memory_order_relaxed);
    } else if (GabaritATester == 0) {
        if (!declenche) {
            // Stopped before the trigger: the whole bank.
            pos = tour ? banque : ptr - debut;
            if (Config.DeclenTrigger < 0) pos += banque;
        } else if (!tour) {
            pos = BlocCourant.PositionTrigger - debut;
        } else {
            pos = BlocCourant.PositionTrigger - ptr;
            if (pos < 0) pos += banque;
        }
    }
    BlocCourant.SauveDepart = debut + n * ((ptr - debut) / n);
    BlocCourant.PositionTrigger = pos;
    SAV_FIN_DOUBLETRIG();
}

void SUITE_ACQUISITION_MEMOIRE_1() {
    ContexteGraphique.TypeAffichageMemoire = 1;
    SAV_AcquisTrans(cAcquisTransArret);
    if (VALID_DOUBLETRIG() == 2 && Config.ModeFichier != 1 && BlocCourant.Tour_Complet != 0)
        BlocCourant.PositionTrigger = 0;
    else
        RECUP_POSTRIG();
    if (BanqueSort < cNbBanqueMax) SauveDefbloc[BanqueSort] = BlocCourant;
    Valid_Bloc = 1;
    NumeroBlocAcqui = static_cast<char>(BanqueSort);
    TypeAcquisition.store(cAcqLente, std::memory_order_relaxed);
    ModeOscilloscope = 0;
    if (ForceDeclench == 0 && GabaritATester != 0 && SauveursAcquisition.TesterFinGabarit() == 0) {
        // A template test that has not reached its end goes on in the same bank.
        Etat(0);
        BlocCourant.Tour_Complet = 0;
        SUITE_LANCEMENT_ACQUISITION(0);
        return;
    }
    SaveForceDeclench = ForceDeclench;
    if (ForceDeclench != 0 || Config.ModeAcqui == 0) CALCUL_PLEINE_PAGE();
    // A stop forced under the logic-input remote control still saves as the remote set-up asks.
    Etat(ForceDeclench == 0 || TelecommandeDiri == 1 ? 4 : 11);
    SET_SRQ_ALARM(64);
}

void SAUVEGARDE_FIN_MEM() {
    VKR_PROBE("SAUVEGARDE_FIN_MEM");
    ForceDeclench = SaveForceDeclench;
    AppelFileTexte = (Config.Valid_Epa_1000 == 1 && Config.SaveFileTexte == 1) ? 1 : 0;
    if (DemandeSauveFileAuxil != 0) return;
    if (MixteEnCours == 0) ContexteGraphique.FreezeEcran = 1;
    if (Config.SauveDisquette == 1) {
        if (Config.ChoixSauveSurDisque == 1 && VALIDITE_ECHANT_FLOPPY() != 0) {
            // A rate the medium cannot take skips the save; a valid one saves.
            Etat(5);
            return;
        }
        DemSauveFicMem = 1;
        // The save takes the next automatic name (a dated one when the set-up asks for it).
        RECHERCHE_NOM_AUTO();
        if (ConfBase.NomParDate == 1) CALCUL_NOM_PAR_DATE(NomFichierCourant, 0, 0);
        TR_ORIG_FEN();
        CALCUL_NOM_DU_FICHIER(0);
        SauveursAcquisition.SaveFichierSuite();
        return;
    }
    Etat(5);
}

void TRACE_FIN_MEM() {
    VKR_PROBE("TRACE_FIN_MEM");
    if (Config.TraceAuto == 1) {
        SauveursAcquisition.DemandeTracerMemAuto(1);
        return;
    }
    Etat(6);
}

// Rows per channel the bank holds: the whole bank once it wrapped, else up to the write index.
int64_t LIGNES_ENREGISTREES() {
    const int64_t n = Nb_Voie_Enreg > 0 ? Nb_Voie_Enreg : 1;
    if (BlocCourant.Tour_Complet != 0) return (Adr_Fin_Acquisition - Adr_Debut_Acquisition) / n;
    return (Ptr_Acquisition.load(std::memory_order_relaxed) - Adr_Debut_Acquisition) / n;
}

void SAUVE_FICHIER_CSV() {
    VKR_PROBE("SAUVE_FICHIER_CSV");
    if (Config.SauveFichier_csv == 1 && (LIGNES_ENREGISTREES() <= 1000000 || Csv_Max == 1)) {
        TR_ORIG_FEN();
        T_SORTIE();
        Config.SaveFileTexte = 1;
        // The text file takes the current file's name, in the current save folder.
        std::memset(BufferNom, ' ', 26);
        std::memcpy(BufferNom, NomFichierCourant, strnlen(NomFichierCourant, 26));
        BufferNom[26] = '\0';
        CALCUL_NOM_A_SAUVER();
        SauveursAcquisition.SaveFichierTexte(1);
        Etat(7);
        return;
    }
    Etat(8);
}

void SUITE_SAUVE_FICHIER_CSV() {
    if (DemandeSauveFileAuxil != 0) return;
    Etat(8);
}

void SAUVE_FICHIER_SERVEUR() {
    VKR_PROBE("SAUVE_FICHIER_SERVEUR");
    if (Config.ModeFichier == 1 && Config.SauveFichierServeur != 0 && SauveursAcquisition.ValiditeBackup(1)) {
        SauveursAcquisition.DemarreSauveServeur();
        Etat(9);
        return;
    }
    Etat(10);
}

void SUITE_SAUVE_FICHIER_SERVEUR() {
    if (DemandeSauveFileServeurAuxil.load() != 0) return;
    Etat(10);
}

// The rearmed trace keeps what is left of the total-time limit, so the limit ends the series.
void T_TRACER_RECOMMENCE() {
    const unsigned reste = VraiTempsTotalAcq.load();
    T_TRACER();
    VraiTempsTotalAcq.store(reste);
}

void RELANCER_ACQUISITION() {
    VKR_PROBE("RELANCER_ACQUISITION");
    if (Config.Valid_TempsTotalAcq == 1 && VraiTempsTotalAcq.load() == 0) ForceDeclench = 1;
    if (MixteEnCours == 1) {
        Etat(0);
        if (ForceDeclench != 0)
            RearmementPossible = 0;
        else if (Config.DeclRearMixte == 1) {
            SauveursAcquisition.Relancer();
            T_PAPIER_NEW();
        }
        return;
    }
    if (ForceDeclench == 0 && Config.DeclRearme == 1) {
        if (Config.ModeFichier == 1 && SauveursAcquisition.EspaceLibre(Config.AppelDriveRECTempsReel) <= 999) {
            Etat(11);
            return;
        }
        Etat(0);
        SauveursAcquisition.Relancer();
        return;
    }
    if (ForceDeclench == 0 && Config.DeclRearme == 2) {
        RECUP_FILE_REARM();
        RearmementPossible = 2;
        if (Config.ModeAcqui != 0) {
            Etat(0);
            AuxilFaireApresTracer = 0;
        } else {
            ContexteGraphique.FreezeEcran = 0;
            T_GRAPHIQUE();
        }
        T_TRACER_RECOMMENCE();
        return;
    }
    Etat(11);
}

void PLUS_D_ACQUISITION() {
    VKR_PROBE("PLUS_D_ACQUISITION");
    Etat(0);
    FERMER_FICHIER_LENT();
    // An acquisition aborted before its trigger leaves no file behind: the recording code
    // removed the empty file when it closed it.
    fichiervide = 0;
    if (!ModeMemoire()) return;
    ContexteGraphique.FreezeEcran = 1;
    ContexteIHM.Contexte_Touche = cValidite_Ihm;
    ValiditeCurseur = 0;
    if (OnAppelFichierEnregistrer == 0) {
        RETOUR_BLOC();
    } else if (Config.SaveFileTexte == 1 && Config.Valid_Epa_1000 != 1) {
        T_DECLEN();
    } else {
        REAFFICHE_WARNING();
        T_SORTIE();
    }
}

void SUITE_ACQUISITION_AUXIL() {
    if (SuiteAcquisition.load(std::memory_order_relaxed) == 0) return;
    OnAEuLeTrigger = 0;
    for (int garde = 0; garde < 16; ++garde) {
        const uint8_t etat = SuiteAcquisition.load(std::memory_order_relaxed);
        switch (etat) {
            case 1:
                VKR_PROBE("SUITE_ACQUISITION_MEMOIRE");
                if (__atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED) != cAcquisTransArret) {
                    SAV_AcquisTrans(cAcquisTransArret);
                    AJOUT_NOM_FICHIER(0);
                }
                SUITE_ACQUISITION_MEMOIRE();
                FERMER_FICHIER_SENT();   // the vehicle-bus SENT file of the acquisition
                Etat(2);
                break;
            case 2:
                VKR_PROBE("RECUP_ACQUISITION_MEMOIRE");
                if (!RECUP_ACQUISITION_MEMOIRE()) return;   // next chunk on the next pass
                Etat(3);
                break;
            case 3:
                VKR_PROBE("SUITE_ACQUISITION_MEMOIRE_1");
                SUITE_ACQUISITION_MEMOIRE_1();
                break;
            case 4: SAUVEGARDE_FIN_MEM(); break;
            case 5: TRACE_FIN_MEM(); break;
            case 6: SAUVE_FICHIER_CSV(); break;
            case 7: SUITE_SAUVE_FICHIER_CSV(); break;
            case 8: SAUVE_FICHIER_SERVEUR(); break;
            case 9: SUITE_SAUVE_FICHIER_SERVEUR(); break;
            case 10:
                AppelFileTexte = 0;
                Config.SaveFileTexte = 0;
                Relancer_Automatique = 1;
                GESTION_DMA_RAPIDE(1);   // the relaunch copies with the fast transfer
                ContexteIHM.Contexte_Touche = cContexteRien;
                RELANCER_ACQUISITION();
                AppelAuxil.store(0);
                Relancer_Automatique = 0;
                if (SuiteAcquisition.load(std::memory_order_relaxed) != 11) {
                    // Rearmed: the memory is not shown, the log takes the chart's results.
                    ECRIRE_MATH_FILE_EN_ATTENTE();
                    return;
                }
                break;
            case 11:
                SAUVE_GLOBAL();
                PLUS_D_ACQUISITION();
                return;
            default:
                Etat(0);
                return;
        }
        if (SuiteAcquisition.load(std::memory_order_relaxed) == etat) return;   // waiting
        if (SuiteAcquisition.load(std::memory_order_relaxed) == 0) return;
    }
}

// A save the follow-on waits for has ended: the paper trace is next.
void SAUVEGARDE_SUIVANTE() {
    if (SuiteAcquisition.load(std::memory_order_relaxed) == 4) Etat(5);
}

// The stop key of a save: the acquisition counts as stopped by the user.
void FORCER_DECLENCHEMENT_SAUVE() { FORCE_DECLENCHE(); }
