// Storage media and base folders: drive and folder of each kind of file, folder repair, folder
// caption, free space (file-system query, or "df -m" for a share too large for it), new folders,
// the no-medium check and the start-up SATA check.
// Main thread; ESPACE_LIBRE also runs on the USB thread (through the key check).
#include "storage/media.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "core/varconf.h"
#include "core/varconfbase.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "remote/var_itf.h"
#include "storage/fichiers.h"
#include "storage/services.h"
#include "storage/usb.h"
#include "ui/boites.h"
#include "ui/message_text.h"
#include "ui/messages.h"

char M_ReperCalcul[128];
char PresenceSATA;
char NombreDisqueTotal;
std::atomic<int64_t> EspaceLibre{0};
// Visible name of the trash folder.
char M_Recycled[9] = "Recycled";

namespace {

constexpr size_t cLongRepertoire = 256;  // relative folder fields of the set-up images

int DriveValide(char drive) { return drive >= 0 && drive <= 2 ? drive : 0; }

}  // namespace

char APPEL_DRIVE() {
    switch (ConfBase.TypeDisque) {
        case 1: return Config.AppelDriveRECTempsReel;
        case 2:
        case 3:
        case 4: return ConfBase.AppelDriveREC;
        default: return ConfBase.AppelDriveCNF;
    }
}

char* APPEL_DIRECTORY() {
    switch (ConfBase.TypeDisque) {
        case 1: return Config.DirectoryRECTempsReel;
        case 2: return ConfBase.DirectoryREC;
        case 3: return Config.DirectoryBMP;
        case 4: return ConfBase.DirectoryPNG;
        default: return ConfBase.DirectoryCNF;
    }
}

void CALCUL_DIRECTORY_BASE(char* out) {
    if (out == nullptr) return;
    std::snprintf(out, sizeof RepertoireBase[0], "%.15s", RepertoireBase[DriveValide(APPEL_DRIVE())]);
}

void CALCUL_DIRECTORY_TOTAL(char* out) {
    if (out == nullptr) return;
    ALLER_VER();
    std::snprintf(out, cLongCheminTotal, "%.15s%.255s", RepertoireBase[DriveValide(APPEL_DRIVE())],
                  APPEL_DIRECTORY());
}

void ALLER_VER() {
    if (ConfBase.ValidRep != cValidRep) {
        std::memset(ConfBase.DirectoryREC, 0, sizeof ConfBase.DirectoryREC);
        std::memset(ConfBase.DirectoryCNF, 0, sizeof ConfBase.DirectoryCNF);
        std::memset(Config.DirectoryConfigSuiv, 0, sizeof Config.DirectoryConfigSuiv);
        std::memset(Config.DirectoryRECTempsReel, 0, sizeof Config.DirectoryRECTempsReel);
    }
    COHER_REPERT(APPEL_DIRECTORY(), APPEL_DRIVE());
}

void COHER_REPERT(char* folder, char drive) {
    if (folder == nullptr) return;
    std::string absolu = RepertoireBase[DriveValide(drive)];
    const size_t longBase = absolu.size();

    // Starts with "/" and ends with "/", inside the 256-byte field; an empty text is the base
    // folder itself (whatever bytes lie behind its NUL).
    folder[cLongRepertoire - 1] = '\0';
    if (folder[0] == '\0') folder[1] = '\0';
    folder[0] = '/';
    size_t n = std::strlen(folder);
    if (folder[n - 1] != '/' && n + 1 < cLongRepertoire) {
        folder[n++] = '/';
        folder[n] = '\0';
    }

    size_t pos = 1;
    while (pos < n && pos < cLongRepertoire) {
        size_t fin = pos;
        while (fin < n && folder[fin] != '/') ++fin;
        const size_t pris = fin - pos < static_cast<size_t>(cLongComposant)
                                ? fin - pos
                                : static_cast<size_t>(cLongComposant);
        std::string essai = absolu + "/" + std::string(folder + pos, pris);
        // "." and ".." are never entries of a folder the program chose: taken as missing, so
        // that a stored folder cannot climb out of its medium.
        const bool point = (pris == 1 && folder[pos] == '.') || (pris == 2 && folder[pos] == '.' && folder[pos + 1] == '.');
        bool bon = pris > 0 && !point;
        if (bon) {
            // A symbolic link is never followed out of the media: taken as missing.
            struct stat st;
            bon = sys_lstat(CONVERT_NOM_UTF_8(essai.c_str()).c_str(), &st) == 0 && !S_ISLNK(st.st_mode);
        }
        if (bon) {
            std::string tampon = essai;
            bon = CHANGE_DIR(&tampon[0]) == 0;
        }
        if (!bon) {
            folder[pos] = '\0';  // cut just before the component
            std::string retour = absolu;
            CHANGE_DIR(&retour[0]);
            break;
        }
        absolu = essai;
        pos = fin + 1;
    }
    std::snprintf(folder, cLongRepertoire, "%s/", absolu.c_str() + longBase);
    ConfBase.ValidRep = cValidRep;
}

void MESSAGE_REPERTOIRE(char* out, char width) {
    if (out == nullptr) return;
    static const tMessage* const kLegende[3] = {&M_TypeDisque1, &M_TypeDisque2, &M_TypeDisque3};
    const char* legende = POS_MESS(kLegende[DriveValide(APPEL_DRIVE())]);
    if (legende == nullptr) legende = "";
    const char* dossier = APPEL_DIRECTORY();
    const int p = static_cast<int>(std::strlen(legende));
    const int l = static_cast<int>(std::strlen(dossier));
    if (p + l + 1 >= width) {
        int garde = width - 4 - p;
        if (garde < 0) garde = 0;
        if (garde > l) garde = l;
        std::snprintf(out, static_cast<size_t>(width < 2 ? 2 : width) + 1, "%s..%s", legende,
                      dossier + (l - garde));
    } else {
        std::snprintf(out, static_cast<size_t>(p + l + 1), "%s%s", legende, dossier);
    }
}

void CAL_MESS_REPERTOIRE() { MESSAGE_REPERTOIRE(M_ReperCalcul, 15); }

tPNG* ICONE_DRIVE(char drive) {
    switch (drive) {
        case 1: return &XIconecle;
        case 2: return &PNG_network_wired;
        default: return &XIconeDisque;
    }
}

tPNG* RET_ICONE_DISQUE() { return ICONE_DRIVE(APPEL_DRIVE()); }

// ---- Free space ----

int64_t ESPACE_LIBRE(char drive) {
    if (drive < 0 || drive > 2) return 0;  // no such medium: nothing can be measured
    if (drive == 0 && !PresenceDD) return -1;
    if (drive == 1 && !PresenceCLEUSB) {
        REMOUNT_CLE_FDISK();
        if (!PresenceCLEUSB) return -1;
    }
    struct statvfs st;
    if (sys_statvfs(RepertoireBase[static_cast<int>(drive)], &st) != 0)
        return errno == EOVERFLOW ? RECUP_NAS_EXTERNE() : 0;
    const unsigned long bloc = st.f_frsize != 0 ? st.f_frsize : st.f_bsize;
    return static_cast<int64_t>(st.f_bavail) * static_cast<int64_t>(bloc);
}

// Available mebibytes on a "df -m" line: the field just before the "Use%" field. It is the
// third field when df wrapped a long share name onto a line of its own (the line then starts
// with the size), and the fourth on a one-line entry; the column read is the available space
// in both forms. -1 when the line holds no such figure.
static long long DisponibleDf(const char* ligne) {
    const char* precedent = nullptr;
    const char* p = ligne;
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        if (*p == '\0' || *p == '\n' || *p == '\r') return -1;
        const char* debut = p;
        while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') ++p;
        if (p[-1] == '%') {
            if (precedent == nullptr || *precedent < '0' || *precedent > '9') return -1;
            errno = 0;
            const long long mo = std::strtoll(precedent, nullptr, 10);
            return errno == 0 ? mo : -1;
        }
        precedent = debut;
    }
}

int64_t RECUP_NAS_EXTERNE() {
    FILE* f = Popen("df -m", "r");
    if (f == nullptr) return 0;
    int64_t libre = 0;
    while (char* ligne = get_next_line(f)) {
        if (std::strstr(ligne, "folderServer") != nullptr) {
            const long long mo = DisponibleDf(ligne);
            if (mo >= 0) libre = mo > (LLONG_MAX >> 20) ? LLONG_MAX : static_cast<int64_t>(mo) << 20;
        }
        std::free(ligne);
    }
    Pclose(f);
    return libre;
}

// ---- New folder ----

void CREATE_REPER_NEW() {
    char chemin[cLongCheminTotal + 32];
    CALCUL_DIRECTORY_TOTAL(chemin);

    char nom[32];
    std::snprintf(nom, sizeof nom, "%.26s", BufferNom);
    size_t n = std::strlen(nom);
    while (n > 0 && nom[n - 1] == ' ') nom[--n] = '\0';
    for (size_t i = 0; i < n && i < 27; ++i)
        if (nom[i] == '\\' || nom[i] == '/' || nom[i] == ' ') nom[i] = '_';
    nom[27] = '\0';
    // "." and ".." name the folder itself or its parent, never a new folder.
    if (nom[0] == '\0' || std::strcmp(nom, ".") == 0 || std::strcmp(nom, "..") == 0) return;

    const size_t base = std::strlen(chemin);
    std::snprintf(chemin + base, sizeof chemin - base, "%s", nom);

    char corbeille[16];
    std::snprintf(corbeille, sizeof corbeille, "/%s", M_Recycled);
    if (std::strstr(chemin, corbeille) != nullptr) return;

    TEST_CARAC_FILE(chemin);
    const std::string systeme = CONVERT_NOM_UTF_8(chemin);
    sys_mkdir(systeme.c_str(), 0777);
    DemandeSync = 1;
    Sync();
    DemandeSync = 0;
}

// ---- Presence ----

bool AFF_ERREUR_NB_DISQUE() {
    REMOUNT_CLE_FDISK();
    NombreDisqueTotal = static_cast<char>((PresenceDD ? 1 : 0) + (PresenceCLEUSB ? 1 : 0));
    if (NombreDisqueTotal != 0) return false;
    TabMessage = &Tab_PasdeDisque;
    AFF_MESSAGE();
    return true;
}

void LEC_DISQUEDUR() {
    PresenceSATA = 0;
    FILE* f = Popen("dmesg", "r");
    if (f == nullptr) return;
    while (char* ligne = get_next_line(f)) {
        if (std::strstr(ligne, " SATA ") != nullptr) PresenceSATA = 1;
        std::free(ligne);
    }
    Pclose(f);
}
