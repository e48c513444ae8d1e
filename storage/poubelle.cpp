// Deleting a file or folder: moved into the hidden trash folder of the internal disk, or
// destroyed outright on the USB key, the network share and inside the trash view. Main thread.
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "platform/sysio.h"
#include "storage/fichiers.h"
#include "storage/gestionnaire_links.h"
#include "storage/noms.h"

char EffacementTotal;

namespace {

constexpr const char* cCorbeille = "/var/ftp/HD/.Trash";

}  // namespace

void METTRE_DANS_POUBELLE(char* path, char isFolder, char batch) {
    if (path == nullptr || path[0] == '\0') return;
    const std::string nom = CONVERT_NOM_UTF_8(path);
    const bool detruire = path[1] == 'c' || path[1] == 'f' || std::strstr(path, "/Recycled") != nullptr;
    EffacementTotal = detruire ? 1 : 0;
    if (detruire) {
        if (isFolder == 1)
            sys_rmdir(nom.c_str());
        else
            sys_unlink(nom.c_str());
    } else {
        sys_mkdir(cCorbeille, 0777);
        const char* base = std::strrchr(path, '/');
        base = base != nullptr ? base + 1 : path;
        char cible[256];
        std::snprintf(cible, sizeof cible, "%s/%.120s", cCorbeille, base);
        struct stat st;
        if (sys_stat(CONVERT_NOM_UTF_8(cible).c_str(), &st) == 0) {
            // Already one of that name in the trash: the date, then the extension of a file.
            char date[32];
            CALCUL_NOM_PAR_DATE(date, 1, 0);
            const char* point = isFolder == 1 ? nullptr : std::strrchr(base, '.');
            std::snprintf(cible, sizeof cible, "%s/%s%s", cCorbeille, date, point != nullptr ? point : "");
        }
        sys_rename(nom.c_str(), CONVERT_NOM_UTF_8(cible).c_str());
    }
    if (batch != 1) Sync();
}
