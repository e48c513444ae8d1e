// Copy of a finished recording, with every file sharing its base name, to the network share:
// a two-line script /root/TE run in a terminal that shows rsync's progress. Main thread; the
// end-of-acquisition sequence waits on DemandeSauveFileServeurAuxil meanwhile.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/varconf.h"
#include "platform/runner.h"
#include "remote/fichier_sur.h"
#include "remote/services.h"
#include "storage/fichiers.h"
#include "storage/services.h"

std::atomic<char> DemandeSauveFileServeurAuxil{0};

void DEMARRE_SAUVE_SERVEUR() {
    DemandeSauveFileServeurAuxil = 1;
    char chemin[200];
    const size_t n = strnlen(NomFichierCourantAvecDrive, sizeof chemin - 1);
    std::memcpy(chemin, NomFichierCourantAvecDrive, n);
    chemin[n] = '\0';
    // Everything from the last '.' becomes a wildcard: every extension of the same base name.
    char* point = std::strrchr(chemin, '.');
    if (point != nullptr) *point = '\0';
    char dossier[sizeof Config.DirectoryRECTempsReel + 1];
    std::memcpy(dossier, Config.DirectoryRECTempsReel, sizeof Config.DirectoryRECTempsReel);
    dossier[sizeof dossier - 1] = '\0';
    // Both paths are user text: quoted, with the wildcard outside the quotes.
    const std::string commande = "rsync  --progress " + CITER_SHELL(CONVERT_NOM_UTF_8(chemin)) + ".* " +
                                 CITER_SHELL("/folderServer/" + CONVERT_NOM_UTF_8(dossier)) + " ";
    const std::string script = "echo TRANSFERT \n" + commande;
    if (ECRIRE_FICHIER_SUR("/root/TE", script.data(), script.size(), 0700))
        System("gnome-terminal --geometry=100x30+100+200   -e  /root/TE");
    DemandeSauveFileServeurAuxil = 0;
}
