// Acquisition page of a running memory acquisition: the keyboard-lock key of its column, the
// memory view positioned on what was acquired so far (or on the recording file being written),
// and the check of a recording's analysis block against the present set-up. Main thread.
#include <cstdio>
#include <cstring>
#include <fcntl.h>

#include "acquisition/etat_partage.h"
#include "core/config_store.h"
#include "core/type.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/bornes.h"
#include "display/ligne_status.h"
#include "display/memoire_fenetre.h"
#include "display/memoire_vue.h"
#include "display/menu_graphique.h"
#include "display/reticule.h"
#include "display/scroll.h"
#include "display/tabcyc.h"
#include "display/zoom.h"
#include "platform/calllog.h"
#include "power/epa_ecrans.h"
#include "power/services.h"
#include "storage/enreg_direct.h"
#include "storage/fichiers.h"
#include "storage/lecture_rec.h"
#include "storage/services.h"
#include "ui/fenetres.h"
#include "ui/menu_base.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_reset.h"
#include "ui/zones.h"

char AffEnveloppe = 0;

// ---- Keyboard lock ----

namespace {
void FermerBlocage() {}
}  // namespace

void APPEL_BLOCAGE_KEY() {
    char texte[512];
    std::snprintf(texte, sizeof texte, "%s\n%s\n%s\n%s\n%s", POS_MESS(&M_Bloc_Key_Record), POS_MESS(&M_BlocageClavier_2),
                  POS_MESS(&M_BlocageClavier_3), POS_MESS(&M_BlocageClavier_4), POS_MESS(&M_BlocageClavier_5));
    Fonc_Return = VALID_BLOCAGE_KEY;
    Fonc_Annule = FermerBlocage;
    FENETRE_MESSAGE_RETOUR(cFenetreAnnul_valide, texte);
}

void VALID_BLOCAGE_KEY() {
    ConfBase.BlocageClavier = MOT_VALIDE;
    SAUVE_GLOBAL();
    AFFICHE_MENU_BASE();
    MENU_GRAPHIQUE_GLOBAL();
}

// ---- Memory view of the running acquisition ----

namespace {

// The view reads the recording file as it is written: the words on disk so far.
void VueSurFichier(int voies) {
    ModeRecuperationFichierREC = 1;
    PtrFicRECUP = 0;
    if (DemandeSync.load(std::memory_order_relaxed) != 0 && FichierREC > 0) {
        int fd = FichierREC;
        CLOSE_FLOPPY(&fd);
        if (OPEN_FLOPPY(NomFichierCourantAvecDrive, O_RDWR, &fd) == 0) {
            FichierREC = fd;
            SEEK_FLOPPY64(FichierREC, 0, SEEK_END);
        } else {
            FichierREC = 0;
        }
        if (HandleFicRECUP > 0) CLOSE_FLOPPY(&HandleFicRECUP);
        int lec = 0;
        HandleFicRECUP = OPEN_FLOPPY(NomFichierCourantAvecDrive, O_RDWR, &lec) == 0 ? lec : 0;
    }
    VraiPageFichier = -1;
    Adr_Debut_Acquisition = 0;
    int64_t longueur = 0;
    if (FichierREC > 0) longueur = filelength64(FichierREC);
    else if (HandleFicRECUP > 0) longueur = filelength64(HandleFicRECUP);
    int64_t mots = (longueur - LongEntete) / 2;
    if (mots < 0) mots = 0;
    Ptr_Acquisition.store(mots);
    Adr_Fin_Acquisition = mots;
    PtrFicRECUP = mots;
    Longueur_Acquisition = mots / voies;
    BlocCourant.Tour_Complet = 0;
    std::memcpy(&BlocFichierRecuperer, &BlocCourant, sizeof BlocCourant);
    const int64_t trig = Adr_Debut_Acquisition + static_cast<int64_t>(PositionTriggerFichier) * 2 * voies;
    BlocCourant.PositionTrigger = trig;
    BlocFichierRecuperer.PositionTrigger = trig;
}

}  // namespace

void AFFICH_GRAPH_EPA() {
    VKR_PROBE("AFFICH_GRAPH_EPA");
    ConfRetic = &Config.ReticEcran;
    if (DemandeAffAuxilMem != 0) {
        CALCUL_GRAPH_FT_MEM();
        return;
    }
    const int voies = Nb_Voie_Enreg > 0 ? Nb_Voie_Enreg : 1;
    int64_t echantillons = (Ptr_Acquisition.load() - Adr_Debut_Acquisition) / voies;
    BlocCourant.SauveDepart = Adr_Debut_Acquisition + echantillons * voies;
    const bool zoom = ContexteGraphique.TypeAffichageMemoire == cTAM_Partiel;
    if (Config.ModeFichier == 1 && !zoom) {
        VueSurFichier(voies);
        echantillons = Longueur_Acquisition;
    }
    if (BanqueSort < cNbBanqueMax) SauveDefbloc[BanqueSort] = BlocCourant;
    DepartAcquisition = Ptr_Acquisition.load();
    AFF_CYC_STATUS();
    if (Appel_Annot_Mem == 1) return;
    if (zoom) {
        AffEnveloppe = 0;
        DepartAcquisition = Adr_Debut_Acquisition;
        AFF_FENETRE_BLOC();
        return;
    }
    const bool enroule = BlocCourant.Tour_Complet == 1;
    if (!enroule && echantillons < VraiLongueurCyc) {
        CALCUL_PLEINE_PAGE();
        RETOUR_ZOOM(-1);
        return;
    }
    DEBUT_DANS_MEMOIRE();
    CALCUL_PLEINE_PAGE();
    COHER_FENETRE();
    AFF_TIMEBASE();
    if (enroule) Origine_Fenetre = cMaxFenetre / 1000 - 1;
    ContexteGraphique.ValiditeAffichage = 0;
    if (BDT_Curseur >= 300000 && AffEnveloppe == 1) {
        LANCER_CALCUL_MEM();
    } else {
        if (BDT_Curseur < 300000) AffEnveloppe = 0;
        CALCUL_GRAPHIQUE_MEM();
        LANCER_CALCUL_MEM();
    }
    AffEnveloppe = 1;
}

// ---- Analysis block of the recording shown ----

char TEST_BlocEPA() {
    if (ValidMem != 4321) return 2;
    BlocCourant = SauveDefbloc[0];
    if (Config.Valid_Epa_1000 == 0) return 0;
    const tBlocEPASup& b = BlocEPACourant;
    const int n = Config.C.SavNbParametres;
    if (b.NbPhase != static_cast<uint8_t>(Config.C.NbPhase) || b.Et_Tri != static_cast<uint8_t>(Config.C.Et_Tri) ||
        b.NombreParametres != static_cast<uint8_t>(n))
        return 1;
    // The network of a parameter, the second input of an angle and the unit change are not compared.
    constexpr uint32_t masque = 0xFu | (0xFu << 4) | (0x3u << 8) | (0x7Fu << 10);
    for (int k = 0; k < n && k < NB_PARAM_EPA; ++k) {
        const t_ParamEPA present = Config.C.SavBtValeur[k];
        t_ParamEPA enr{b.Param[k].BitValeur_Mem};
        if ((present.Mot & masque) != (enr.Mot & masque) || present.NumHarm() != enr.NumHarm() ||
            present.VoieHarm() != enr.VoieHarm())
            return 1;
    }
    return 0;
}
