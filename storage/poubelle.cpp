// Trash: deleting a file or folder moves it into a hidden trash folder of the internal disk;
// entries deleted on the USB key, the network share or inside the trash view are destroyed at
// once. The oldest trash entries are destroyed when the trash grows past its share of the disk
// or the disk runs short. At start, the temporary files that interrupted saves left on the disk
// go. All file work is in-process (no shell, links never followed). Main thread.
#include "storage/poubelle.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <vector>

#include "core/config_store.h"
#include "core/varconfbase.h"
#include "platform/sysio.h"
#include "storage/fichiers.h"
#include "filemanager/gestionnaire.h"
#include "filemanager/liste_fichiers.h"
#include "storage/media.h"
#include "storage/noms.h"
#include "storage/services.h"

char EffacementTotal;
char M_Corbeille[32] = "/var/ftp/HD/.Trash";
int Reto;
float MaxDisqueDur;
float PourCentReste;
int NbMega;
float PourCentPoubelle;
int NombreSuppressionsPoubelle;

namespace {

constexpr const char* cDisque = "/var/ftp/HD";
constexpr const char* cCorbeilleCachee = "/var/ftp/HD/.Trash";

bool Existe(const std::string& path, struct stat* st = nullptr) {
    struct stat s;
    return sys_lstat(path.c_str(), st != nullptr ? st : &s) == 0;
}

std::vector<std::string> Entrees(const std::string& folder) {
    std::vector<std::string> noms;
    DIR* d = sys_opendir(folder.c_str());
    if (d == nullptr) return noms;
    while (struct dirent* e = readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) noms.push_back(e->d_name);
    closedir(d);
    return noms;
}

// Sum of the sizes under a path (links count as themselves), in bytes.
int64_t Taille(const std::string& path) {
    struct stat st;
    if (sys_lstat(path.c_str(), &st) != 0) return 0;
    if (!S_ISDIR(st.st_mode)) return static_cast<int64_t>(st.st_size);
    int64_t total = 0;
    for (const std::string& n : Entrees(path)) total += Taille(path + "/" + n);
    return total;
}

// A trash name for an entry that clashes: the date, then the extension of a file.
std::string NomDate(const std::string& folder, const char* name, bool isFolder) {
    char date[40];
    CALCUL_NOM_PAR_DATE(date, 1, 0);
    const char* point = isFolder ? nullptr : std::strrchr(name, '.');
    return folder + "/" + date + (point != nullptr ? point : "");
}

// Moves every entry of one folder into another (dated names on a clash), then removes it.
void Fusionner(const std::string& from, const std::string& to) {
    for (const std::string& n : Entrees(from)) {
        struct stat st;
        const std::string source = from + "/" + n;
        std::string cible = to + "/" + n;
        if (Existe(cible)) cible = NomDate(to, n.c_str(), sys_lstat(source.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
        sys_rename(source.c_str(), cible.c_str());
    }
    sys_rmdir(from.c_str());
}

// Makes `hidden` the trash folder again, taking over `visible` when it exists.
void Adopter(const std::string& visible) {
    struct stat st;
    if (!Existe(visible, &st) || !S_ISDIR(st.st_mode)) return;
    if (!Existe(cCorbeilleCachee))
        sys_rename(visible.c_str(), cCorbeilleCachee);
    else
        Fusionner(visible, cCorbeilleCachee);
}

}  // namespace

int SUPPRIMER_ARBRE(const char* path) {
    struct stat st;
    if (path == nullptr || sys_lstat(path, &st) != 0) return -1;
    if (!S_ISDIR(st.st_mode)) return sys_unlink(path);
    int resultat = 0;
    for (const std::string& n : Entrees(path)) {
        const std::string sous = std::string(path) + "/" + n;
        if (SUPPRIMER_ARBRE(sous.c_str()) != 0) resultat = -1;
    }
    if (sys_rmdir(path) != 0) resultat = -1;
    return resultat;
}

void DEPART_POUBELLE() {
    std::snprintf(M_Corbeille, sizeof M_Corbeille, "%s", cCorbeilleCachee);
    Adopter(std::string(cDisque) + "/Trash");
    Adopter(std::string(cDisque) + "/" + M_Recycled);
}

namespace {

// A save's temporary file: ".~" before the name of a set-up, printout or recording it replaces.
bool TemporaireDeSauvegarde(const std::string& nom) {
    if (nom.size() < 7 || nom.compare(0, 2, ".~") != 0) return false;
    const std::string ext = nom.substr(nom.size() - 4);
    return ext == ".cnf" || ext == ".txt" || ext == ".rec" || ext == ".Rec";
}

void EffacerTemporaires(const std::string& dossier, bool racine) {
    for (const std::string& n : Entrees(dossier)) {
        // The trash keeps what it holds.
        if (racine && (n == ".Trash" || n == "Trash" || n == M_Recycled)) continue;
        const std::string chemin = dossier + "/" + n;
        struct stat st;
        if (sys_lstat(chemin.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode))
            EffacerTemporaires(chemin, false);
        else if (S_ISREG(st.st_mode) && TemporaireDeSauvegarde(n))
            sys_unlink(chemin.c_str());
    }
}

}  // namespace

void EFFACER_TEMPORAIRES_SAUVEGARDE() { EffacerTemporaires(cDisque, true); }

void CREER_POUBELLE() { sys_mkdir(M_Corbeille, 0777); }

namespace {

// The trash name (system path) of an entry: its own name, or a dated one on a clash. Makes the
// trash folder exist.
std::string CibleCorbeille(const char* path, bool isFolder) {
    const char* base = std::strrchr(path, '/');
    base = base != nullptr ? base + 1 : path;
    char cible[256];
    std::snprintf(cible, sizeof cible, "%s/%.120s", M_Corbeille, base);
    std::string systeme = CONVERT_NOM_UTF_8(cible);
    CREER_POUBELLE();
    if (Existe(systeme)) systeme = CONVERT_NOM_UTF_8(NomDate(M_Corbeille, base, isFolder).c_str());
    return systeme;
}

// Entries on the USB key, on the network share and inside the trash view are destroyed, not kept.
bool ADetruire(const char* path) {
    char vue[16];
    std::snprintf(vue, sizeof vue, "/%s", M_Recycled);
    return path[1] == 'c' || path[1] == 'f' || std::strstr(path, vue) != nullptr;
}

// A whole copy of a file (system paths) under a new name, with its dates; 0, or -1 with nothing
// left at the new name.
int CopieEntiere(const std::string& from, const std::string& to, const struct stat& st) {
    const int src = sys_open(from.c_str(), O_RDONLY);
    if (src < 0) return -1;
    const int dst = sys_open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL, st.st_mode & 07777);
    if (dst < 0) {
        sys_close(src);
        return -1;
    }
    std::vector<char> tampon(1 << 16);
    bool ok = true;
    for (;;) {
        const ssize_t n = sys_read(src, tampon.data(), tampon.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        for (ssize_t fait = 0; ok && fait < n;) {
            const ssize_t w = sys_write(dst, tampon.data() + fait, static_cast<size_t>(n - fait));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) ok = false;
            else fait += w;
        }
        if (!ok) break;
    }
    sys_close(src);
    if (ok && sys_fsync(dst) != 0) ok = false;
    if (sys_close(dst) != 0) ok = false;
    if (!ok) {
        sys_unlink(to.c_str());
        return -1;
    }
    const struct timespec dates[2] = {st.st_atim, st.st_mtim};
    sys_utimensat(to.c_str(), dates);   // the trash trims by age
    return 0;
}

}  // namespace

void COPIER_DANS_POUBELLE(char* path, char isFolder) {
    if (path == nullptr) return;
    const std::string cible = CibleCorbeille(path, isFolder == 1);
    Reto = sys_rename(CONVERT_NOM_UTF_8(path).c_str(), cible.c_str());
}

void GARDER_ANCIEN_DANS_POUBELLE(char* path) {
    if (path == nullptr || path[0] == '\0') return;
    const bool detruire = ADetruire(path);
    EffacementTotal = detruire ? 1 : 0;
    const std::string systeme = CONVERT_NOM_UTF_8(path);
    struct stat st;
    if (detruire || sys_lstat(systeme.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return;
    const std::string cible = CibleCorbeille(path, false);
    Reto = sys_link(systeme.c_str(), cible.c_str());
    if (Reto != 0 && S_ISREG(st.st_mode)) Reto = CopieEntiere(systeme, cible, st);
    MAX_POUBELLE();
    Sync();   // the trash entry is on the disk before the name changes
}

void METTRE_DANS_POUBELLE(char* path, char isFolder, char batch) {
    if (path == nullptr || path[0] == '\0') return;
    const bool detruire = ADetruire(path);
    EffacementTotal = detruire ? 1 : 0;
    if (!detruire) {
        COPIER_DANS_POUBELLE(path, isFolder);
        if (batch != 1) {
            MAX_POUBELLE();
            Sync();
        }
        return;
    }
    Reto = SUPPRIMER_ARBRE(CONVERT_NOM_UTF_8(path).c_str());
    if (batch != 1) Sync();
}

bool EFFACER_POUBELLE_EN_TROP() {
    // Oldest first by modification time; ties by name so the order is stable.
    const std::string dossier = M_Corbeille;
    std::string plusVieux;
    time_t date = 0;
    for (const std::string& n : Entrees(dossier)) {
        struct stat st;
        if (sys_lstat((dossier + "/" + n).c_str(), &st) != 0) continue;
        if (plusVieux.empty() || st.st_mtime < date || (st.st_mtime == date && n < plusVieux)) {
            plusVieux = n;
            date = st.st_mtime;
        }
    }
    if (plusVieux.empty()) return false;
    SUPPRIMER_ARBRE((dossier + "/" + plusVieux).c_str());
    ++NombreSuppressionsPoubelle;
    return true;
}

void MAX_POUBELLE() {
    bool enTrop = false;
    int suppressions = 0;
    bool continuer = true;
    do {
        struct statvfs st;
        if (sys_statvfs(cDisque, &st) != 0) return;
        const double bloc = st.f_frsize != 0 ? static_cast<double>(st.f_frsize) : static_cast<double>(st.f_bsize);
        MaxDisqueDur = static_cast<float>(static_cast<double>(st.f_blocks) * bloc / 1e6);
        if (MaxDisqueDur <= 0.0f) return;
        PourCentReste = static_cast<float>(static_cast<double>(st.f_bavail) * bloc / 1e6 * 100.0 / MaxDisqueDur);
        struct stat sc;
        if (!Existe(M_Corbeille, &sc) || !S_ISDIR(sc.st_mode)) return;
        // Mebibytes, rounded up as a disk-usage count is.
        NbMega = static_cast<int>((Taille(M_Corbeille) + (1 << 20) - 1) >> 20);
        PourCentPoubelle = static_cast<float>(NbMega * 100.0 / MaxDisqueDur);
        if (enTrop) {
            const bool retire = EFFACER_POUBELLE_EN_TROP();
            enTrop = NbMega > 2999;
            if (retire) {
                ++suppressions;
                continuer = suppressions <= 99;
            } else {
                continuer = false;
            }
        } else {
            continuer = suppressions <= 99;
        }
        if (PourCentPoubelle > 20.0f || PourCentReste < 10.0f) enTrop = true;
    } while (enTrop && continuer);
}

void RECUP_POUBELLE() {
    FREE_TABNOMFICHIER();
    std::snprintf(M_Corbeille, sizeof M_Corbeille, "%s/%s", cDisque, M_Recycled);
    const std::string visible = M_Corbeille;
    if (!Existe(visible))
        sys_rename(cCorbeilleCachee, visible.c_str());
    else if (Existe(cCorbeilleCachee))
        Fusionner(cCorbeilleCachee, visible);
    sys_mkdir(visible.c_str(), 0777);
    std::snprintf(ConfBase.DirectoryREC, sizeof ConfBase.DirectoryREC, "/%s/", M_Recycled);
    // The view opens on the trash whatever kind of file the page lists.
    std::snprintf(APPEL_DIRECTORY(), 256, "/%s/", M_Recycled);
    FIXER_DRIVE(0);
    SAUVE_GLOBAL();
    // The calling page is built again: the list alone left its key column empty.
    PositionDansTableau = 0;
    DebutChoixFichier = 0;
    if (LaPremiereDemande != nullptr)
        LaPremiereDemande();
    else
        RECUP_FILE_EXTERNE();
}
