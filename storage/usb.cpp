// USB-key mounting: the key check (mount table, partitions, mount and unmount through the
// command runner), the marker of the bare mount point, the manual mount of the USB thread,
// the line reader of command outputs and the key test log.
// The key check runs on the main thread and on the USB thread; one mutex serialises it so that
// mount and unmount sequences never interleave. The manual-mount request and stop are atomics.
// The USB thread never draws: it hands its boxes to the main thread (AFF_BOITE_USB).
#include "storage/usb.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "core/option_vars.h"
#include "core/reveils.h"
#include "core/startup_vars.h"
#include "core/fils.h"
#include "core/varconfbase.h"
#include "platform/clock.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "storage/noms.h"
#include "storage/services.h"
#include "ui/boites.h"
#include "ui/message_text.h"
#include "ui/menu_fi.h"
#include "ui/messages.h"

char LacleEstDejaMonte;
char EndroitOuElleestMonte;
char EndroitOuElleEst;
std::atomic<char> MontageManuel{0};
std::atomic<char> ArretMontageManuel{0};
tContexte_Touche SavContexte_Touche = cContexteRien;
FILE* FicUSB;
char AffErrUsb;
std::atomic<char> PosDebugUsb{0};
std::atomic<const tTabMessage*> BoiteUSB{nullptr};
std::atomic<char> RetourMenuUSB{0};

namespace {

// Serialises the key check between the main thread and the USB thread.
std::mutex g_verifCle;   // guards the key check (LacleEstDejaMonte, EndroitOuElleEst...)

bool MarqueurVisible() {
    struct stat st;
    return sys_stat(M_CLENONMONTE, &st) == 0;
}

void TracerUSB(const char* text) {
    if (ModeTestUSB == 1 && text != nullptr)
        ECRIRE_TEST_USB(text, static_cast<int>(std::strlen(text)));
}

void DemonterForce(int fois) {
    for (int i = 0; i < fois; ++i) System("umount -fl /cle");
}

// Reads the mount table; false when it cannot be read.
bool LireMtab(bool demonterMauvais) {
    FILE* f = Popen("less /etc/mtab ", "r");
    if (f == nullptr) return false;
    while (char* ligne = get_next_line(f)) {
        TracerUSB(ligne);
        if (std::strstr(ligne, "cle") != nullptr) {
            if (demonterMauvais && std::strstr(ligne, "mount") != nullptr) {
                TracerUSB("Clee mal montee");
                System("umount -fl /cle");
            } else {
                LacleEstDejaMonte = 1;
                if (std::strlen(ligne) >= 8) EndroitOuElleestMonte = ligne[7];
            }
        }
        std::free(ligne);
    }
    Pclose(f);
    return true;
}

// Asks the main thread to show a box.
void DemanderBoite(const tTabMessage* box) {
    BoiteUSB.store(box);
    ProcFINIHM = AFF_BOITE_USB;
    TacheIHMSupFin.store(1);
}

// Body of the key check, under g_verifCle.
char VerifierCle() {
    LacleEstDejaMonte = 0;
    EndroitOuElleestMonte = 0;
    EndroitOuElleEst = 0;
    TracerUSB("   REMONTAGE");

    if (!LireMtab(true)) return 0;

    FILE* f = Popen("/sbin/fdisk -l ", "r");
    if (f == nullptr) return 0;
    std::string partition;
    while (char* ligne = get_next_line(f)) {
        TracerUSB(ligne);
        if (std::strstr(ligne, "sd") != nullptr &&
            (std::strstr(ligne, "FAT") != nullptr || std::strstr(ligne, "NTFS") != nullptr) &&
            std::strlen(ligne) >= 9) {
            partition = ligne;
            EndroitOuElleEst = ligne[7];
            TracerUSB("FAT OK");
        }
        std::free(ligne);
    }
    Pclose(f);

    if (LacleEstDejaMonte && EndroitOuElleestMonte != EndroitOuElleEst) {
        TracerUSB("umount 1");
        DemonterForce(2);
        LacleEstDejaMonte = 0;
    }

    if (partition.empty()) {
        TracerUSB("Pasdecle");
        if (LacleEstDejaMonte) DemonterForce(1);
        PresenceCLEUSB = 0;
        if (PresenceDD) {
            ConfBase.AppelDriveREC = 0;
            ConfBase.AppelDriveCNF = 0;
        }
        AFF_DMESG(0);
        return 0;
    }

    if (LacleEstDejaMonte) {
        if (MarqueurVisible()) {
            DemonterForce(2);
            PresenceCLEUSB = 0;
        } else {
            PresenceCLEUSB = 1;
        }
        AFF_DMESG(0);
        return 0;
    }

    TracerUSB("DISK flash !!");
    const std::string device = partition.substr(0, 9);
    System("mkdir /cle");
    const std::string montage = "mount  -o iocharset=utf8 -o umask=0000 " + device + " /cle";
    System(montage.c_str());
    LacleEstDejaMonte = 0;
    const bool lu = LireMtab(false);
    PresenceCLEUSB = lu && LacleEstDejaMonte ? 1 : 0;
    TracerUSB("Verif");
    if (PresenceCLEUSB) {
        if (MarqueurVisible()) {
            for (int i = 0; i < 4; ++i) System("umount -f /cle");
            PresenceCLEUSB = 0;
        }
        AFF_DMESG(0);
        return 0;
    }
    TracerUSB("   ERREUR MONTAGE CLEUSB");
    AFF_DMESG(0);
    return 1;
}

}  // namespace

char REMOUNT_CLE_FDISK() {
    std::lock_guard<std::mutex> verrouCle(g_verifCle);
    return VerifierCle();
}

void CREATE_USBNONMONTER() {
    if (MarqueurVisible()) return;
    System("umount /cle");
    if (RECUP_GREP_System("less /etc/mtab |grep cle", "cle")) return;  // a key is mounted
    char commande[64];
    std::snprintf(commande, sizeof commande, "mkdir %s", M_CLENONMONTE);
    System(commande);
}

bool USB_PRESENTE() { return PresenceCLEUSB != 0 && !MarqueurVisible(); }

// ---- Manual mount ----

void APPEL_MONTAGE_MANUELLE() {
    SavContexte_Touche = ContexteIHM.Contexte_Touche;
    ContexteIHM.Contexte_Touche = cTch_Abort;
    ArretMontageManuel = 0;
    RetourMenuUSB = 0;
    AFFICH_ABORT(ARRET_USB);
    MontageManuel = 1;
}

void ARRET_USB() {
    ArretMontageManuel = 1;
    ContexteIHM.Contexte_Touche = SavContexte_Touche;
}

bool BOUCLE_ATTENTE_USB(int microseconds) {
    for (int attendu = 0; attendu < microseconds; attendu += 20000) {
        if (ArretMontageManuel.load() != 0) return true;
        SleepMicros(20000);
    }
    return ArretMontageManuel.load() != 0;
}

void MONTAGE_MANUELLE() {
    PosDebugUsb = 1;
    DemanderBoite(&Tab_PrinterWait);
    System("umount /cle");
    System("dmesg -c");
    ECR_TST("step 1");
    if (BOUCLE_ATTENTE_USB(6000000)) {
        BoiteUSB.store(nullptr);
        PosDebugUsb = 0;
        return;
    }
    PosDebugUsb = 2;
    REMOUNT_CLE_FDISK();
    if (PresenceCLEUSB) {
        ECR_TST("step 1 ok");
        PosDebugUsb = 3;
        DemanderBoite(&Tab_MontageOK);
    } else {
        ECR_TST("Pas de cle ");
        PosDebugUsb = 18;
        DemanderBoite(&Tab_ErreurUSB);
    }
    ModeTestUSB = 0;
}

namespace {

// The USB thread has nothing to do but the manual mount the main loop asks for.
bool UsbDue() { return MontageManuel.load(std::memory_order_relaxed) == 1; }
tReveilFil FilUsb{UsbDue};

}  // namespace

void BOUCLE_USB() {
    INSCRIRE_FIL(FilUsb);
    while (FinProgramme.load(std::memory_order_relaxed) == 0) {
        if (MontageManuel.load() == 1) {
            MONTAGE_MANUELLE();
            if (ArretMontageManuel.load() == 0) {
                // The stop key did not restore the menu: the main thread does it.
                RetourMenuUSB = 1;
                ProcFINIHM = AFF_BOITE_USB;
                TacheIHMSupFin.store(1);
            }
            MontageManuel = 0;
            ArretMontageManuel = 0;
        }
        ATTENDRE_FIL(FilUsb, 20000, cAttenteMaxFil);
    }
}

void AFF_BOITE_USB() {
    if (RetourMenuUSB.exchange(0) != 0) {
        Fonc_Abort = nullptr;
        APPEL_ABORT();
        ContexteIHM.Contexte_Touche = SavContexte_Touche;
    }
    const tTabMessage* box = BoiteUSB.exchange(nullptr);
    if (box == nullptr) return;
    TabMessage = box;
    AFF_MESSAGE();
}

// ---- Line reader ----

char* get_next_line(FILE* stream) {
    if (stream == nullptr) return nullptr;
    size_t taille = 128;
    size_t n = 0;
    char* ligne = static_cast<char*>(std::malloc(taille));
    if (ligne == nullptr) return nullptr;
    int c;
    while ((c = std::fgetc(stream)) != EOF) {
        if (c == '\n') break;
        if (n + 1 >= taille) {
            char* plus = static_cast<char*>(std::realloc(ligne, taille * 2));
            if (plus == nullptr) {
                std::free(ligne);
                return nullptr;
            }
            ligne = plus;
            taille *= 2;
        }
        ligne[n++] = static_cast<char>(c);
    }
    if (c == EOF && n == 0) {
        std::free(ligne);
        return nullptr;
    }
    ligne[n] = '\0';
    return ligne;
}

// ---- Test log ----

void DEMARRAGE_ENVOIE_USB() {
    if (ModeTestUSB != 1) return;
    if (FicUSB != nullptr) sys_fclose(FicUSB);
    char date[40];
    CALCUL_NOM_PAR_DATE(date, 0, 0);
    char chemin[96];
    std::snprintf(chemin, sizeof chemin, "/var/ftp/HD/USB%s.txt", date);
    FicUSB = sys_fopen(chemin, "w");
    System("dmesg -c");
}

void ECRIRE_TEST_USB(const char* text, int length) {
    if (ModeTestUSB != 1 || FicUSB == nullptr || text == nullptr || length < 0) return;
    std::fwrite(text, 1, static_cast<size_t>(length), FicUSB);
    std::fputc('\n', FicUSB);
    std::fflush(FicUSB);
}

void AFF_DMESG(char keep) {
    if (ModeTestUSB != 1 || FicUSB == nullptr) return;
    FILE* f = Popen(keep == 1 ? "dmesg  2>&1" : "dmesg -c 2>&1", "r");
    if (f == nullptr) return;
    static const char kEntete[] = "----- dmesg -----";
    ECRIRE_TEST_USB(kEntete, static_cast<int>(sizeof kEntete - 1));
    while (char* ligne = get_next_line(f)) {
        ECRIRE_TEST_USB(ligne, static_cast<int>(std::strlen(ligne)));
        std::free(ligne);
    }
    Pclose(f);
}

void ECR_TST(const char* text) {
    if (text == nullptr) return;
    ECRIRE_TEST_USB(text, static_cast<int>(std::strlen(text)));
    // Screen markers (AffErrUsb) are left to the main thread's status line: the USB thread
    // does not draw.
}
