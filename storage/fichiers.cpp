// File access functions: open, create, read, write, seek, length and close over platform/,
// name conversion to UTF-8, the writer of the current recording file, the status texts and
// boxes of a file operation, and the rate check of the recording medium.
// Main thread; DemandeSync is also read by the acquisition-rate disk writer (fast thread).
#include "storage/fichiers.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "acquisition/etat_partage.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "platform/sysio.h"
#include "storage/fichier_utf.h"
#include "storage/enreg_direct.h"
#include "storage/media.h"
#include "storage/services.h"
#include "ui/fenetres.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_principale.h"
#include "ui/sound.h"

int32_t Descripteur;
int32_t FichierREC;
int64_t ReadTotal;
int64_t CeQuonAEcrit;
uint32_t NomBreQuiaEteSauver;
std::atomic<char> DemandeSync{0};
char Valid_ISO_DOS = 0;
struct stat statfic;
char StatusFloppy;
const uint32_t TabTauxTransfertMin[3] = {6000000, 1000000, 6000000};
const uint32_t TabTauxTransfertMinDirect[3] = {200000, 20000, 20000};
uint16_t* TabMemFichier;

// Flush after every this many bytes requested from ECRIRE_FLOPPY.
constexpr uint32_t cOctetsEntreSync = 9999999;

// ---- Names ----

std::string CONVERT_NOM_UTF_8(const char* iso) {
    std::string out;
    if (iso == nullptr) return out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(iso); *p != 0; ++p) {
        if (*p < 0x80) {
            out += static_cast<char>(*p);
        } else {
            out += static_cast<char>(0xC0 | (*p >> 6));
            out += static_cast<char>(0x80 | (*p & 0x3F));
        }
    }
    return out;
}

void CONVERT_NOM_ISO(char* dst, size_t size, const char* utf8) {
    if (dst == nullptr || size == 0) return;
    size_t n = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8 != nullptr ? utf8 : "");
    while (*p != 0 && n + 1 < size) {
        unsigned c = *p;
        if (c < 0x80) {
            dst[n++] = static_cast<char>(c);
            ++p;
            continue;
        }
        // Length of the sequence; only two-byte sequences up to U+00FF fit ISO 8859-1.
        int len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        bool valide = len > 1;
        for (int k = 1; k < len && valide; ++k)
            if ((p[k] & 0xC0) != 0x80) valide = false;
        if (valide && len == 2) {
            const unsigned v = ((c & 0x1F) << 6) | (p[1] & 0x3F);
            dst[n++] = v >= 0x80 && v <= 0xFF ? static_cast<char>(v) : '_';
        } else {
            dst[n++] = '_';
        }
        if (!valide) len = 1;
        p += len;
    }
    dst[n] = '\0';
}

std::string NOM_SYSTEME(char* name) {
    if (name == nullptr) return std::string();
    if (FichierUTF == 1) return CONVERT_NOM_UTF_8(name);
    VERIF_NOM_DOS(name);
    return std::string(name);
}

void VERIF_NOM_DOS(char* name) {
    if (name == nullptr || Valid_ISO_DOS == 1 || name[0] == '\0' || name[1] != 'c') return;
    for (char* p = name; *p != '\0'; ++p)
        if (static_cast<unsigned char>(*p) > 159 || *p == '\\') *p = '-';
}

void TEST_CARAC_FILE(char* name) {
    if (name == nullptr) return;
    for (char* p = name; *p != '\0'; ++p)
        if (std::strchr("*:\"?><|", *p) != nullptr) *p = '_';
}

void CONVERT_UPPER(char* s) {
    if (s == nullptr) return;
    for (; *s != '\0'; ++s) *s = static_cast<char>(std::toupper(static_cast<unsigned char>(*s)));
}

int strcmp_UPPER(const char* a, const char* b) {
    char ca[129];
    char cb[129];
    std::snprintf(ca, sizeof ca, "%s", a != nullptr ? a : "");
    std::snprintf(cb, sizeof cb, "%s", b != nullptr ? b : "");
    CONVERT_UPPER(ca);
    CONVERT_UPPER(cb);
    return std::strcmp(ca, cb);
}

// ---- Wrappers ----

namespace {

// open() with O_NOATIME, retried without it when the file belongs to another user (EPERM).
int OuvrirSansAtime(const std::string& nom, int flags, mode_t mode) {
    int fd = sys_open(nom.c_str(), flags | O_NOATIME, mode);
    if (fd < 0 && errno == EPERM) fd = sys_open(nom.c_str(), flags, mode);
    return fd;
}

// A descriptor below 1 is a failure: *fd = 0 and the error code (never negative).
int ResultatOuverture(int d, int* fd) {
    if (d >= 1) {
        *fd = d;
        Descripteur = d;
        return 0;
    }
    const int err = d == 0 ? EBADF : (errno != 0 ? errno : EIO);
    if (d == 0) sys_close(0);
    *fd = 0;
    return err;
}

}  // namespace

int OPEN_FLOPPY(char* name, unsigned flags, int* fd) {
    if (fd == nullptr) return EFAULT;
    if (name == nullptr) {
        *fd = 0;
        return EFAULT;
    }
    const std::string nom = NOM_SYSTEME(name);
    errno = 0;
    const int d = OuvrirSansAtime(nom, static_cast<int>(flags) | O_LARGEFILE, 0);
    return ResultatOuverture(d, fd);
}

int creatnew_Floppy(char* name, int flags, int* fd) {
    if (fd == nullptr) return EFAULT;
    if (name == nullptr) {
        *fd = 0;
        return EFAULT;
    }
    int f = (flags & ~O_ACCMODE) | O_CREAT | O_EXCL | O_RDWR | O_LARGEFILE;
    if (std::strncmp(name, "/folderS", 8) == 0) f |= O_NONBLOCK;  // the network share
    if (FichierUTF == 1) TEST_CARAC_FILE(name);
    const std::string nom = NOM_SYSTEME(name);
    errno = 0;
    const int d = OuvrirSansAtime(nom, f, 0777);
    return ResultatOuverture(d, fd);
}

int READ_FLOPPY(int fd, void* buf, unsigned len, unsigned* count) {
    if (count == nullptr) return EFAULT;
    *count = 0;
    if (fd < 1) return EBADF;  // 0 stands for "no file", never for the standard input
    if (len == 0) return 0;
    ssize_t n;
    do {
        n = sys_read(fd, buf, len);
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
        *count = static_cast<unsigned>(n);
        ReadTotal += n;
        return 0;
    }
    return n == 0 ? 0 : (errno != 0 ? errno : EIO);
}

int WRITE_FLOPPY(int fd, const void* buf, unsigned len, unsigned* count) {
    if (count == nullptr) return EFAULT;
    *count = 0;
    if (fd < 1) return EBADF;  // 0 stands for "no file", never for the standard input
    const char* p = static_cast<const char*>(buf);
    unsigned fait = 0;
    while (fait < len) {
        const ssize_t n = sys_write(fd, p + fait, len - fait);
        if (n < 0) {
            if (errno == EINTR) continue;
            *count = fait;
            return errno != 0 ? errno : EIO;
        }
        if (n == 0) {  // no progress: the medium takes nothing more
            *count = fait;
            return ENOSPC;
        }
        fait += static_cast<unsigned>(n);
    }
    *count = fait;
    return 0;
}

int64_t NombreSeekFloppy = 0;

int64_t SEEK_FLOPPY64(int fd, int64_t offset, int whence) {
    ++NombreSeekFloppy;
    return static_cast<int64_t>(sys_lseek(fd, static_cast<off_t>(offset), whence));
}

int64_t filelength64(int fd) {
    const int64_t fin = SEEK_FLOPPY64(fd, 0, SEEK_END);
    SEEK_FLOPPY64(fd, 0, SEEK_SET);
    return fin;
}

int CLOSE_FLOPPY(int* fd) {
    if (fd == nullptr || *fd == 0) return 0;
    DemandeSync = 1;
    const int r = sys_close(*fd);
    const int err = r != 0 ? (errno != 0 ? errno : EIO) : 0;
    *fd = 0;
    Sync();
    DemandeSync = 0;
    return err;
}

int CLOSE_FLOPPY_SANS_SYNC(int* fd) {
    if (fd == nullptr || *fd == 0) return 0;
    const int r = sys_close(*fd);
    *fd = 0;
    return r != 0 ? (errno != 0 ? errno : EIO) : 0;
}

int CHANGE_DIR(char* path) {
    if (path == nullptr) return -1;
    const std::string nom = FichierUTF == 1 ? CONVERT_NOM_UTF_8(path) : std::string(path);
    return sys_chdir(nom.c_str());
}

bool LeFichierExisteTil(char* name) {
    if (name == nullptr) return false;
    const std::string nom = FichierUTF == 1 ? CONVERT_NOM_UTF_8(name) : std::string(name);
    return sys_stat(nom.c_str(), &statfic) == 0;
}

int64_t ECRIRE_FLOPPY(const void* buf, long len) {
    if (len <= 0 || buf == nullptr) return 0;
    // Large buffers go down in pieces of at most 1 GiB (the count type of WRITE_FLOPPY).
    constexpr long cMorceau = 1L << 30;
    int err = 0;
    int64_t ecrit = 0;
    DemandeSync = 1;
    const char* p = static_cast<const char*>(buf);
    while (ecrit < len) {
        const long reste = len - static_cast<long>(ecrit);
        const unsigned n = static_cast<unsigned>(reste < cMorceau ? reste : cMorceau);
        unsigned fait = 0;
        err = WRITE_FLOPPY(FichierREC, p + ecrit, n, &fait);
        ecrit += fait;
        if (err != 0 || fait < n) break;
    }
    CeQuonAEcrit += ecrit;
    DemandeSync = 0;

    // Periodic flush, counted on the bytes asked for.
    const uint64_t cumul = static_cast<uint64_t>(NomBreQuiaEteSauver) + static_cast<uint64_t>(len);
    if (cumul > cOctetsEntreSync) {
        NomBreQuiaEteSauver = 0;
        DemandeSync = 1;
        Sync();
        DemandeSync = 0;
    } else {
        NomBreQuiaEteSauver = static_cast<uint32_t>(cumul);
    }

    if (ecrit < len) {
        // The medium refuses more of this file, or the write was cut short: disk full.
        const bool place = ecrit > 0 || err == ENOSPC || err == EDQUOT || err == EFBIG;
        if (place)
            StatusFloppy = cStatusDisquePlein;
        else if (StatusFloppy == cStatusOK)
            StatusFloppy = cStatusErreurDisque;
    }
    return ecrit;
}

void FREE_FIC() { FREE_(TabMemFichier); }

void OUVERTURE_FICHIER(char for_recording) {
    StatusFloppy = cStatusOK;
    char drive;
    if (for_recording == 1)
        drive = Config.AppelDriveRECTempsReel;
    else
        drive = ConfBase.TypeDisque != 0 ? ConfBase.AppelDriveREC : ConfBase.AppelDriveCNF;
    const int64_t libre = ESPACE_LIBRE(drive);
    EspaceLibre = libre;
    ErreurFloppy = 255;
    if (libre == -1) {
        StatusFloppy = cStatusErreurDisque;
        return;
    }
    if (libre <= 0) {
        StatusFloppy = cStatusDisquePlein;
        return;
    }
    int fd = 0;
    const int err = creatnew_Floppy(NomFichierCourantAvecDrive, 0, &fd);
    FichierREC = fd;
    if (err == ENOENT)
        StatusFloppy = cStatusNomFaux;
    else if (err == EEXIST)
        StatusFloppy = cStatusExiste;
    else if (err != 0)
        StatusFloppy = cStatusErreurDisque;
}

// ---- Status texts and boxes ----

const tMessage* MES_ERROR_FILE(char code) {
    switch (code) {
        case 0:
        case 1: return nullptr;
        case 2: return &M_ErrorProtect;
        case 3: return &M_ErrorDisk;
        case 4: return &M_ErrorExist;
        case 5: return &M_ErrorName;
        case 6: return &M_ErrorFullFile;
        default: return code < 0 ? nullptr : &M_ErrorFullDisk;
    }
}

void TAB_ERROR_FILE(char code) {
    switch (code) {
        case 2: TabMessage = &Tab_DisqueProtege; break;
        case 3: TabMessage = &Tab_ErreurFile; break;
        case 4: TabMessage = &Tab_FichierExiste; break;
        case 5: TabMessage = &Tab_FichierNomFaux; break;
        case 6: TabMessage = &Tab_FichierPlein; break;
        case 7: TabMessage = &Tab_DisquePlein; break;
        default: break;
    }
}

void AFF_ERREUR_FICHIER() {
    TAB_ERROR_FILE(StatusFloppy);
    Fonc_Return = T_MODE;
    FENETRE_CENTRE(cFenetreRetour);
    TypeSon = 4;
}

void SON_ERREUR_DISQUE() {}

// ---- Rate of the recording medium ----

uint32_t TAUX_MAX_FLOPPY() {
    int drive = APPEL_DRIVE();
    if (drive < 0 || drive > 2) drive = 0;
    if (Config.ModeAcqui == 0) return TabTauxTransfertMinDirect[drive];
    if (drive == 0 && Ch_24 != 0) return static_cast<uint32_t>(Ch_24) * 1000000u;
    return TabTauxTransfertMin[drive];
}

uint8_t VALIDITE_ECHANT_FLOPPY() {
    if (Config.Valid_Epa_1000 == 1) return 0;
    if (Config.ModeAcqui == 0 && Config.ModePapier == 0 && Config.VitessePrinc > 17) return 1;
    if (Config.HorlogeRECExt != 0) return 0;
    int n = NB_ONOFF_ENTREE(Config.OnOffPap);
    if (Config.OnOffPap.VarVoieSup == 1) n += cNombreLogInt;
    const double periode = CalculTempsBaseDeTemps(VraiEchantRec);
    const double taux = (n == 0 ? 1 : n) * 1e6 / periode;
    if (taux > static_cast<double>(TAUX_MAX_FLOPPY())) return 2;
    if (n == 37 && VraiEchantRec <= c10usec) return 2;
    return 0;
}
