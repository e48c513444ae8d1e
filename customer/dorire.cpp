// Dorire mode: the disk-space keeper and its test log. THREAD_DORIRE runs on its own thread and
// touches only the globals of this file and the file system; OnAToujoursPasDePlace is read by
// the record start (main thread) and by SON_DORIRE (extra thread). Nothing here runs a shell:
// the disk is walked in-process and files are removed with unlink, whatever their names.
#include "customer/dorire.h"

#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdarg>
#include <cinttypes>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "core/date_heure.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "platform/fil.h"
#include "core/varconf.h"
#include "customer/services.h"
#include "platform/clock.h"
#include "platform/sysio.h"
#include "storage/services.h"
#include "ui/fenetres.h"
#include "ui/sound.h"
#include "ui/zones.h"

uint8_t JourDorire = 255;
std::atomic<char> OnAToujoursPasDePlace{0};
uint8_t DispoDisque;
int NombreDefichierDetruit;
char MessFichierAEffacer[300];
FILE* FicDorire;
char NomFichierDorire[64];
std::atomic<int> Cpt_Son_Dorire{0};
pthread_t ThreadDORIRE;
int PoliticDORIRE;
struct sched_param ParamDORIRE;

namespace {

constexpr int kSeuilPourcent = 29;   // at or below: space is short
constexpr const char* kDisque = "/var/ftp/HD";

void LogF(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogF(const char* format, ...) {
    char ligne[512];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(ligne, sizeof ligne, format, ap);
    va_end(ap);
    AJOUT_MESSAGE_DORIRE(ligne);
}

void TexteDate(char* date, size_t nd, char* heure, size_t nh) {
    std::snprintf(date, nd, "%02d/%02d/%02d", DateCourante.Jour, DateCourante.Mois, DateCourante.Annee);
    std::snprintf(heure, nh, "%02d:%02d:%02d", DateCourante.Heure, DateCourante.Minute, DateCourante.Seconde);
}

// A recording: a regular file whose extension is exactly ".rec" or ".Rec".
bool EstEnregistrement(const std::string& nom) {
    const size_t n = nom.size();
    return n > 4 && (nom.compare(n - 4, 4, ".rec") == 0 || nom.compare(n - 4, 4, ".Rec") == 0);
}

struct Candidat {
    struct timespec acces;
    std::string chemin;   // system form
};

// Walks a system folder and its sub-folders for the least recently accessed recording (ties:
// the smaller path, as a numeric sort of "time path" lines gives).
void Parcourir(const std::string& dossier, Candidat* meilleur, bool* trouve, int profondeur) {
    if (profondeur > 32) return;
    DIR* d = sys_opendir(dossier.c_str());
    if (d == nullptr) return;
    while (struct dirent* e = readdir(d)) {
        const std::string nom = e->d_name;
        if (nom == "." || nom == "..") continue;
        const std::string chemin = dossier + "/" + nom;
        struct stat st;
        if (sys_lstat(chemin.c_str(), &st) != 0) continue;   // links are not followed
        if (S_ISDIR(st.st_mode)) {
            Parcourir(chemin, meilleur, trouve, profondeur + 1);
        } else if (S_ISREG(st.st_mode) && EstEnregistrement(nom)) {
            const struct timespec a = st.st_atim;
            const bool avant = !*trouve || a.tv_sec < meilleur->acces.tv_sec ||
                               (a.tv_sec == meilleur->acces.tv_sec &&
                                (a.tv_nsec < meilleur->acces.tv_nsec ||
                                 (a.tv_nsec == meilleur->acces.tv_nsec && chemin < meilleur->chemin)));
            if (avant) {
                *meilleur = Candidat{a, chemin};
                *trouve = true;
            }
        }
    }
    closedir(d);
}

// In-process copy of a system file (the log copied to the USB key).
void CopierFichier(const char* de, const char* vers) {
    FILE* src = sys_fopen(de, "rb");
    if (src == nullptr) return;
    FILE* dst = sys_fopen(vers, "wb");
    if (dst != nullptr) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, src)) > 0) std::fwrite(buf, 1, n, dst);
        sys_fclose(dst);
    }
    sys_fclose(src);
}

}  // namespace

void AJOUT_MESSAGE_DORIRE(const char* text) {
    if (TestDorire == 0 || FicDorire == nullptr || text == nullptr) return;
    std::fputs(text, FicDorire);
    std::fputs("\r\n", FicDorire);
    // Closed and opened again at its end so that every line reaches the disk.
    sys_fclose(FicDorire);
    FicDorire = sys_fopen(NomFichierDorire, "ab");
}

void DEMARRAGE_TST_DORIRE() {
    if (TestDorire == 0) return;
    char nom[32];
    CALCUL_NOM_PAR_DATE(nom, 1, 0);
    std::snprintf(NomFichierDorire, sizeof NomFichierDorire, "%s/%.31s.txt", kDisque, nom);
    FicDorire = sys_fopen(NomFichierDorire, "ab");
    if (FicDorire == nullptr) {
        REMOUNT_CLE_FDISK();
        std::snprintf(NomFichierDorire, sizeof NomFichierDorire, "/root/%.31s.txt", nom);
        FicDorire = sys_fopen(NomFichierDorire, "ab");
    }
    AJOUT_MESSAGE_DORIRE("/etc/mtab");
    if (FILE* mtab = sys_fopen("/etc/mtab", "r")) {
        char ligne[512];
        while (std::fgets(ligne, sizeof ligne, mtab) != nullptr) {
            ligne[std::strcspn(ligne, "\r\n")] = '\0';
            AJOUT_MESSAGE_DORIRE(ligne);
        }
        sys_fclose(mtab);
    }
}

uint8_t DISPO_DISQUE_DUR(bool* lu) {
    if (lu != nullptr) *lu = false;
    const char* base = RepertoireBase[0];
    struct statvfs st;
    if (sys_statvfs(base, &st) != 0 || st.f_blocks == 0) {
        LogF("on ne peut pas lire %s", base);
        return 0;
    }
    const unsigned long bloc = st.f_frsize != 0 ? st.f_frsize : st.f_bsize;
    LogF("avail = %ld , block = %ld , total = %lld  ", static_cast<long>(st.f_bavail), static_cast<long>(bloc),
         static_cast<long long>(st.f_blocks) * static_cast<long long>(bloc));
    if (lu != nullptr) *lu = true;
    return static_cast<uint8_t>(100.0L * static_cast<long double>(st.f_bavail) / static_cast<long double>(st.f_blocks));
}

bool EFFACER_FICHIER_EN_TROP() {
    Candidat plusAncien{};
    bool trouve = false;
    Parcourir(kDisque, &plusAncien, &trouve, 0);
    if (!trouve) return true;
    // Logged as the walk's line would read: access time, then the path.
    LogF("%lld.%09ld   %s ", static_cast<long long>(plusAncien.acces.tv_sec), plusAncien.acces.tv_nsec,
         plusAncien.chemin.c_str());
    std::snprintf(MessFichierAEffacer, sizeof MessFichierAEffacer, "/bin/rm \"%s\"", plusAncien.chemin.c_str());
    AJOUT_MESSAGE_DORIRE(MessFichierAEffacer);
    sys_unlink(plusAncien.chemin.c_str());
    TypeSon = 11;
    struct stat st;
    return sys_stat(plusAncien.chemin.c_str(), &st) == 0;
}

void DISPO_DISQUE_DORIRE() {
    char date[16], heure[16];
    TexteDate(date, sizeof date, heure, sizeof heure);
    AJOUT_MESSAGE_DORIRE("");
    LogF("Demarrage : %s %s Reste= %lldMo ", date, heure, static_cast<long long>(ESPACE_LIBRE(0) / 1000000));
    NombreDefichierDetruit = 0;
    bool lu = false;
    DispoDisque = DISPO_DISQUE_DUR(&lu);
    // An unreadable disk would read as 0 % free and lose every recording: nothing is deleted.
    while (lu && DispoDisque <= kSeuilPourcent) {
        OnAToujoursPasDePlace = 1;
        TexteDate(date, sizeof date, heure, sizeof heure);
        LogF("test_ : %s %s ", date, heure);
        if (EFFACER_FICHIER_EN_TROP()) {
            AJOUT_MESSAGE_DORIRE("Erreur");
            NombreDefichierDetruit = -1;
            break;
        }
        ++NombreDefichierDetruit;
        LogF("effacement fichier %d", NombreDefichierDetruit);
        DispoDisque = DISPO_DISQUE_DUR(&lu);
    }
    if (lu && DispoDisque > kSeuilPourcent) OnAToujoursPasDePlace = 0;
    REMOUNT_CLE_FDISK();
    if (TestDorire != 0 && NomFichierDorire[0] != '\0') CopierFichier(NomFichierDorire, "/cle/res.txt");
}

bool ETAPE_DORIRE() {
    const uint8_t jour = static_cast<uint8_t>(DateCourante.Jour);
    if (jour == JourDorire && OnAToujoursPasDePlace.load() == 0) return false;
    JourDorire = jour;
    DISPO_DISQUE_DORIRE();
    return true;
}

void* THREAD_DORIRE(void*) {
    SleepMicros(2000000);
    JourDorire = 255;
    DEMARRAGE_TST_DORIRE();
    while (FinProgramme.load() == 0) {
        ETAPE_DORIRE();
        SleepMicros(10000000);   // 10 s between checks, short of space or not
    }
    return nullptr;
}

void TACHE_DORIRE() {
    if (Dorire == 0) return;
    sys_mkdir((std::string(kDisque) + "/Dorire").c_str(), 0777);
    Sync();
    std::snprintf(Config.DirectoryRECTempsReel, sizeof Config.DirectoryRECTempsReel, "/Dorire/");
    if (LANCER_FIL(&ThreadDORIRE, THREAD_DORIRE, nullptr) != 0) return;
    PoliticDORIRE = 0;
    ParamDORIRE.sched_priority = sched_get_priority_max(2);
    pthread_setschedparam(ThreadDORIRE, PoliticDORIRE, &ParamDORIRE);   // the system may refuse it
}

void SON_DORIRE() {
    if (OnAToujoursPasDePlace.load(std::memory_order_relaxed) == 0) {
        Cpt_Son_Dorire.store(0, std::memory_order_relaxed);
        return;
    }
    // While space is short: the warning sound every 300 passes (1.5 s of 5 ms passes).
    const int n = Cpt_Son_Dorire.load(std::memory_order_relaxed) + 1;
    if (n >= 300) {
        Cpt_Son_Dorire.store(0, std::memory_order_relaxed);
        TypeSon = 4;
    } else {
        Cpt_Son_Dorire.store(n, std::memory_order_relaxed);
    }
}

char TST_PLACE_SNEMA() {
    if (OnAToujoursPasDePlace.load() != 1) return 0;
    char texte[512];
    std::snprintf(texte, sizeof texte, "ATTENTION\nVOUS DEVEZ ATTENDRE L'EFFACEMENT DES FICHIERS \n%s\n",
                  MessFichierAEffacer);
    FENETRE_MESSAGE_RETOUR(cFenetreRien, texte);
    ATTENTE_X11();
    TypeSon = 4;
    return 1;
}
