// The initialisation (DEMAR_DEPART, on the TCP/IP thread) and its progress shown by the main
// thread (ATTENTE_DEMARRAGE), with the corner-touch reset. The two threads meet only through
// atomics: FinDemarrage and Cpt_Demarr_ for the progress, and a hand-over before the set-up is
// loaded, so that a reset (copies of the old files, wipe) is complete before the files are
// mapped and no mapped file is ever deleted.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "acquisition/echelle_calcul.h"
#include "acquisition/etat_partage.h"
#include "acquisition/frequence.h"
#include "acquisition/jauge.h"
#include "acquisition/lecdma.h"
#include "acquisition/mapping.h"
#include "acquisition/soudure_froide.h"
#include "acquisition/vareepr.h"
#include "core/batterie.h"
#include "app/boucle.h"
#include "core/carte_temps.h"
#include "app/coherence.h"
#include "core/config_store.h"
#include "core/date_heure.h"
#include "app/demarrage.h"
#include "core/lumiere.h"
#include "ui/page_garde.h"
#include "core/startup_vars.h"
#include "app/status_file.h"
#include "core/trace_demarrage.h"
#include "core/variable.h"
#include "display/scroll.h"
#include "paper/services.h"
#include "platform/clock.h"
#include "platform/runner.h"
#include "platform/settle.h"
#include "platform/sysio.h"
#include "remote/services.h"
#include "scripting/services.h"
#include "settings/services.h"
#include "storage/services.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/sound.h"
#include "ui/texte.h"
#include "ui/zones.h"

std::atomic<char> PretACharger{0};
std::atomic<char> ChargementAutorise{0};

namespace {

bool ResetPris = false;   // the corner reset ran in this start (main thread)

}  // namespace

void RAZ_ETAT_DEMARRAGE() {
    PretACharger.store(0);
    ChargementAutorise.store(0);
    ResetPris = false;
}

void CPT_DEMARR(int step) {
    char etape[16];
    snprintf(etape, sizeof etape, "step%d", step);
    TRACE_DEMARRAGE(etape);
    if (Debug_VKR7395 == 0) return;
    Cpt_Demarr_.store(static_cast<char>(step), std::memory_order_relaxed);
    // The step's 10 ms is a settling wait. A pause set in the environment is a real sleep: tests
    // widen the start's window with it to act during a given step.
    if (const char* e = getenv("VKR_DEMARR_PAUSE_MS")) {
        char* fin = nullptr;
        const long v = strtol(e, &fin, 10);
        if (fin != e && v >= 0 && v <= 10000) {
            SleepMicros(v * 1000);
            return;
        }
    }
    SleepSettleMicros(10000);
}

void ATTENDRE_AUTORISATION_CHARGEMENT() {
    PretACharger.store(1);
    SIGNALER_DEMARRAGE();
    // Woken by the grant; the end of the program, which nothing signals here, is seen within
    // 100 ms.
    auto accorde = [] { return ChargementAutorise.load() != 0 || FinProgramme.load() != 0; };
    while (!ATTENDRE_DEMARRAGE_JUSQUA(MonoMicros() + 100000, accorde)) {
    }
}

void DEMAR_DEPART() {
    CPT_DEMARR(0);
    FinDemarrage.store(0);
    System("echo 1 >/var/log/demarok");
    System("rm  -f /var/ftp/*");
    System("chmod 777  /var/ftp/HD");
    PresenceDD = sys_access("/var/Onnapasmonterledisque", F_OK) == 0 ? 0 : 1;
    Possible_ntp = sys_access("/usr/sbin/ntpdate", F_OK) == 0 ? 1 : 0;
    CPT_DEMARR(1);
    INIT_EMUL_TETE();
    LEC_SNIFFEUR();
    CPT_DEMARR(2);
    RECUP_CONF_APPAREIL();
    RECUP_CONF_MATHFILE();
    CPT_DEMARR(3);
    OUVRIR_CONF_SUP();
    LIRE_COEFF_JAUGE();
    CPT_DEMARR(4);
    XILINX();
    GESTION_DMA_RAPIDE(1);
    CPT_DEMARR(5);
    System("xset s off ");
    System("xset dpms 0,0,0");
    System("xset -dpms");
    System("xsetroot -cursor_name left_ptr");
    CPT_DEMARR(6);
    LEC_DISQUEDUR();
    CPT_DEMARR(7);
    PtrLecLogique = &TabLecEntree[VOIE_LOGIQUE];
    INIT_DATE();
    CPT_DEMARR(8);
    MaxPositionReglage = 3;
    ErreurManqueFichier = LEC_POLICE() ? 1 : 0;
    DEPART_POUBELLE();
    EFFACER_TEMPORAIRES_SAUVEGARDE();
    CPT_DEMARR(9);
    INIT_MATH();
    INIT_FREQ();
    CPT_DEMARR(10);
    ConfBase.TypeDisque = 1;
    CPT_DEMARR(11);
    INIT_ATTENUATEUR();
    CPT_DEMARR(12);
    INIT_SOUDURE_FROIDE();
    INIT_BATTERIE();
    CPT_DEMARR(13);
    INITIALISE_MOTEUR();
    // The corner reset, if any, is over once the main thread allows the load.
    ATTENDRE_AUTORISATION_CHARGEMENT();
    CPT_DEMARR(14);
    RECUP_CONF_TOTAL();
    CPT_DEMARR(15);
    RESET_ETALON();
    CPT_DEMARR(16);
    ContexteGraphique.ValiditeAffichage = 1;
    CPT_DEMARR(18);
    CPT_DEMARR(19);
    CHARGEMENT_FICHIER_SCRIPT();
    CPT_DEMARR(20);
    if (Config.Valid_Epa_1000 != 1) LANCEMENT_TOUS_SCRIPTS();
    CPT_DEMARR(21);
    INIT_LUMIERE_DEPART();
    CPT_DEMARR(22);
    LEC_ETHER();
    CPT_DEMARR(23);
    INIT_NTP();
    INIT_CARTE_GPSIRIG();
    LANCEMENT_IRIGPS();
    TEST_NOUVELLECLEWIFI();
    if (ConfEnSup.Hotspot == 1) ACTIVER_HOTSPOT();
    CPT_DEMARR(24);
    TypeSon.store(8);
    UsbEthernet = 1;
    TRACE_DEMARRAGE("initdone");
    FinDemarrage.store(1);
    SIGNALER_DEMARRAGE();
}

long SECONDES_DEPUIS_MINUIT() {
    tHorloge h;
    RECUP_DATE_TEMPS_REEL(&h);
    return h.tmTR.tm_hour * 3600L + h.tmTR.tm_min * 60L + h.tmTR.tm_sec;
}

void RESET_PAR_COIN() {
    ATTENDRE_FOND_PNG();   // the message window may use the picture
    OnDemandeLeReset = 1;
    const long s = SECONDES_DEPUIS_MINUIT();
    char texte[600];
    snprintf(texte, sizeof texte, "%s\n%s\n%s%ld\n%s", POS_MESS(&M_resetconfiguration_0),
             POS_MESS(&M_resetconfiguration_1), POS_MESS(&M_resetconfiguration_2), s,
             POS_MESS(&M_resetconfiguration_3));
    FENETRE_MESSAGE_RETOUR(cFenetreRien, texte);
    ATTENTE_X11();
    char commande[160];
    snprintf(commande, sizeof commande,
             "cp /root/vkr7395/conf_vkr7395.cnf /var/ftp/HD/SetupError%ld.cnf", s);
    System(commande);
    snprintf(commande, sizeof commande, "cp /root/vkr7395/scripts.sc  /var/ftp/HD/SetupError%ld.sc",
             s);
    System(commande);
    snprintf(commande, sizeof commande,
             "cp /root/vkr7395/confbase.bin      /var/ftp/HD/SetupError%ld.bin", s);
    System(commande);
    // The image is not loaded yet: the language comes from the old base file when it is whole.
    char langue = ConfBase.Langue;
    const int fd = sys_open(M_ConfBase, O_RDONLY);
    if (fd >= 0) {
        struct stat st;
        unsigned char octets[2];
        if (sys_fstat(fd, &st) == 0 && st.st_size == static_cast<off_t>(LONGUEUR_IMAGE_CONFBASE) &&
            sys_read(fd, octets, 2) == 2 && octets[1] <= 7)
            langue = static_cast<char>(octets[1]);
        sys_close(fd);
    }
    ON_EFFACE_LES_FICHIER();
    ConfBase.Langue = langue;
    DemandeReinitialisation.store(1);
}

bool TOUR_ATTENTE_DEMARRAGE(bool (*pressed)()) {
    bool fait = false;
    if (!ResetPris && ChargementAutorise.load() == 0 && pressed != nullptr && pressed()) {
        RESET_PAR_COIN();
        ResetPris = true;
        fait = true;
    }
    if (PretACharger.load() == 1 && ChargementAutorise.load() == 0) {
        ChargementAutorise.store(1);
        SIGNALER_DEMARRAGE();
    }
    return fait;
}

void ATTENTE_DEMARRAGE() {
    CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
    TexteSansFond = 1;
    CoulCar = BLACK;
    if (OnAPeutEtreUnBug == 0) {
        // Framed "Reset" / "Setup" label at the top-right corner (the reset area).
        const char* l1 = POS_MESS(&M_Raz);
        const char* l2 = POS_MESS(&M_Configuration);
        const int large = std::max(LongMessX(l1), LongMessX(l2)) + 2 * HauteurCarac;
        const int haut = 3 * HauteurCarac;
        const int x = MaxEcranX - large;
        tRectangle cadre = {static_cast<short>(x), 0, static_cast<short>(large),
                            static_cast<short>(haut), 0, WHITE, BLACK};
        PEINDRE_ZONE_ECRAN(cadre, cCairo_ZONE_GRAPHIQUE, WHITE);
        CoulCar = BLACK;
        ECR_rectangle(x, 0, MaxEcranX - 1, haut - 1);
        CurseurX = static_cast<short>(x);
        CurseurY = static_cast<short>(HauteurCarac / 2);
        CENTRER_MESSAGE(l1, MaxEcranX);
        CurseurX = static_cast<short>(x);
        CurseurY = static_cast<short>(HauteurCarac / 2 + HauteurCarac);
        CENTRER_MESSAGE(l2, MaxEcranX);
    }
    const int debut = MaxEcranX / 4 + 30;
    CurseurX = static_cast<short>(debut);
    CurseurY = static_cast<short>(MaxEcranY * 2 / 3 - HauteurCarac / 2);
    ECR_TEXTE(POS_MESS(&M_Install));
    AFFICHE_ECRAN_COMPLET();
    // A turn every 100 ms, and at once when the initialisation asks for the load or ends, so
    // that neither waits for the next turn.
    auto evenement = [] {
        return FinDemarrage.load() != 0 || (PretACharger.load() == 1 && ChargementAutorise.load() == 0);
    };
    for (int64_t echeance = MonoMicros() + 100000; FinDemarrage.load() == 0;) {
        ATTENDRE_DEMARRAGE_JUSQUA(echeance, evenement);
        TOUR_ATTENTE_DEMARRAGE(SOURIS_ENFONCER_RESET);
        const int64_t maintenant = MonoMicros();
        if (FinDemarrage.load() != 0 || maintenant < echeance) continue;
        // A turn held up (the reset's window) brings no burst of marks after it.
        echeance += 100000;
        if (echeance <= maintenant) echeance = maintenant + 100000;
        CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
        TexteSansFond = 1;
        CoulCar = BLACK;
        const int x0 = CurseurX, y0 = CurseurY;
        if (Debug_VKR7395 != 0) {
            char marque[8];
            snprintf(marque, sizeof marque, " %d", Cpt_Demarr_.load());
            ECR_TEXTE(marque);
        } else {
            ECR_TEXTE("_");
        }
        XPUT(x0, y0, x0, y0, CurseurX - x0 + 1, HauteurCarac);
        Presentateur.Flush();
        if (CurseurX > MaxEcranX / 2 + MaxEcranX / 4 - 29) {
            CurseurX = static_cast<short>(debut);
            CurseurY = static_cast<short>(CurseurY + HauteurCarac);
        }
        ECRIRE_FICHIER_STATUS(false);
    }
    TexteSansFond = 0;
    OnAPeutEtreUnBug = 0;
}
