// The start-up sequence of main and its orderly end (main thread). The initialisation itself
// runs on the TCP/IP thread (app/demar_depart.cpp); the background threads start only after
// it, in BOUCLE_TACHE_DE_FOND.
#include "acquisition/flash_xilinx.h"
#include "app/demarrage.h"

#include <X11/Xlib.h>
#include <sys/io.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "acquisition/echant_min.h"
#include "buses/services.h"
#include "app/boucle.h"
#include "app/coherence.h"
#include "core/config_store.h"
#include "core/import_ancien.h"
#include "core/option_vars.h"
#include "core/options.h"
#include "ui/page_garde.h"
#include "core/startup_vars.h"
#include "app/status_file.h"
#include "app/threads.h"
#include "core/type.h"
#include "app/ticks.h"
#include "core/trace_demarrage.h"
#include "customer/services.h"
#include "display/memoire_fenetre.h"
#include "display/reticule.h"
#include "platform/clock.h"
#include "platform/fpga_map.h"
#include "platform/root.h"
#include "platform/settle.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "remote/services.h"
#include "storage/services.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/icones.h"
#include "ui/menu_fi.h"
#include "ui/message_text.h"
#include "ui/zones.h"

void (*PremierePage)() = nullptr;

int PROGRAMME_PRINCIPAL(int argc, char** argv) {
    TRACE_DEMARRAGE("main");
    CheckRootOrExit();
    PrepareRoot();
    // Tests and benchmarks of the program: hardware settling waits in virtual time (their length
    // and order kept, nothing sleeps for them). Never on the instrument.
    if (const char* v = getenv("VKR_VIRTUAL_WAITS"); v != nullptr && strcmp(v, "1") == 0) {
        if (RootIsSystem())
            fprintf(stderr, "VKR_VIRTUAL_WAITS=1 refused with the root \"/\"\n");
        else
            SetVirtualSettle(true);
    }
    // Tests of the program: the internal disk is a disk of this many megabytes, so that trash
    // trimming and free-space checks do not follow the fill level of the host's disk.
    if (const char* v = getenv("VKR_DISK_MB"); v != nullptr && atoll(v) > 0 && !RootIsSystem())
        EmulateDiskCapacity("/var/ftp/HD", atoll(v) * 1000000LL);
    TRACE_DEMARRAGE("root");
    // 1-2: crash handler, key-use marker of the previous run, stale PTP daemons.
    TestVKR592();
    INSTALLER_HANDLER();
    RESET_ONREVIENT_DUN_BUG();
    RECUP_OU_FERMER_PROGRAMME(1, "ptp");
    TRACE_DEMARRAGE("handler");
    // 3: lengths, conversions, minimum sample period.
    CALCUL_LONGUEUR_CONFIG_NEW();
    INIT_GLOBAL_UTF_8();
    CALCUL_ECHANT_MIN();
    CREATE_USBNONMONTER();
    TRACE_DEMARRAGE("lengths");
    if (RootIsSystem()) {
        if (iopl(3) != 0) { /* refused: the program runs without port access */ }
    }
    // 4: storage roots and working directory.
    snprintf(RepertoireBase[0], sizeof RepertoireBase[0], "/var/ftp/HD");
    snprintf(RepertoireBase[1], sizeof RepertoireBase[1], "/cle");
    snprintf(RepertoireBase[2], sizeof RepertoireBase[2], "/folderServer");
    if (sys_getcwd(ReperCourant, sizeof ReperCourant - 1) != nullptr) {
        const size_t n = strlen(ReperCourant);
        if (n == 0 || ReperCourant[n - 1] != '/') {
            ReperCourant[n] = '/';
            ReperCourant[n + 1] = '\0';
        }
    }
    umask(0);
    uidcourant = getuid();
    AttenteResetAppareil.store(2000);
    // 5-7: start script, time zone, kernel, processor, desktop.
    REPARER_SCRIPT_DEMARRAGE(false, 0);
    if (sys_access("/root/configdate", F_OK) == 0) {
        LIRE_TIMEZONE();
        CHANGER_TIMEZONE();
    }
    CHANGE_HEURE_V17();
    LECTURE_NOYAU();
    TypeMicro = DETECTION_PROCESSEUR();
    OnEstDansGnome = (RECUP_GREP_System("ps -e |grep metacity", "meta") ||
                      RECUP_GREP_System("uname -a", "VirtualBox"))
                         ? 1
                         : 0;
    System("service cpuspeed stop");
    System("/bin/cp /root/vkr7395/zudazi/evinceuser /root/.config/dconf/user");
    TypeEcr = 3;
    REPARER_SCRIPT_DEMARRAGE(true, TypeMicro);
    TRACE_DEMARRAGE("system");
    // 8: command-line letters.
    const tLettres l = LETTRES_COMMANDE(argc, argv);
    if (l.Debug) Debug_VKR7395 = 1;
    TypeEcr = l.TypeEcr;
    if (l.EmulPapier) EmulPapier = 1;
    if (l.Forcer) ForcerVKR7395 = l.Forcer;
    // 9: options, screen, start page. Xlib is used from the main thread only, but the
    // library is made thread-safe before the first connection.
    LECTURE_MESSAGE();
    // The simulated device (sim mode only) is made ready while the screen is set up.
    PrepareSimFpgaBeside(Valid_IT_100 == 1 ? 100 : 200, CANLIN == 1);
    TRACE_DEMARRAGE("messages");
    INIT_VAR_IMPRIMANTE_DEBUT();
    TRACE_DEMARRAGE("printer");
    XInitThreads();
    INIT_ECRAN(true);
    TRACE_DEMARRAGE("screen");
    DEFINI_COULEUR();
    TRACE_DEMARRAGE("colours");
    // Shown by the start-up wait's first put, with its label.
    FOND_PAGE_GARDE();
    // The picture zone, which the start page does not show, is painted while the
    // initialisation runs.
    PEINDRE_FOND_PNG_A_COTE();
    TRACE_DEMARRAGE("background");
    // 10-11: the sample block exists before any thread; initialisation on the TCP/IP thread.
    DEMARRAGE_IT();
    DEMARRE_TCPIP();
    TRACE_DEMARRAGE("thread");
    ATTENTE_DEMARRAGE();
    ATTENDRE_FOND_PNG();
    TRACE_DEMARRAGE("init");
    // 12-15.
    DEMARRAGE_IT();
    INIT_DEPART_DIRI();
    OnOffGraOk = Config.OnOffPap;
    // The memory window kept in the set-up survives the restart (the whole record without one).
    Origine_Fenetre = 0.0;
    Duree_Fenetre = cMaxFenetre;
    RECUP_FENETRE_MEMOIRE();
    const int trace = __atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED);
    const int acquis = __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED);
    SAV_EtatTracer(cTracer_Arret);
    SAV_AcquisTrans(cAcquisTransArret);
    ContexteIHM.TypeIHM = cIHMRien;
    FinProgramme.store(0);
    INIT_GLOBAL_UTF_8();
    PAGEGARDE();
    TRACE_DEMARRAGE("startpage");
    // 16-19.
    CHANGE_SPI_XILINX();
    CHARGER_RETICULE_XY();
    TRACE_DEMARRAGE("spi");
    ConfBase.TypeDisque = 0;
    ALLER_VER();
    ConfBase.TypeDisque = 2;
    ALLER_VER();
    ConfBase.TypeDisque = 1;
    ALLER_VER();
    if (ConfBase.BlocageClavier == MOT_VALIDE) AFFICHE_BLOCAGE_CLAVIER();
    if (MiseSousTension == 0) SET_SRQ_STD(128);
    TRACE_DEMARRAGE("disks");
    // 20: power-loss resume.
    REPRISE_COUPURE_SECTEUR(trace, acquis);
    if (PremierePage) PremierePage();
    TRACE_DEMARRAGE("resume");
    // 21: the run.
    Info_Touche = 0;
    ECRIRE_FICHIER_STATUS(true);
    TRACE_DEMARRAGE("loop");
    BOUCLE_TACHE_DE_FOND();
    // 22: orderly end. The other threads are never joined: leave without running the static
    // destructors under them.
    FIN_ORDONNEE();
    ECRIRE_FICHIER_STATUS(true);
    fflush(stdout);
    fflush(stderr);
    _exit(0);
}
