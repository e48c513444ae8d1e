// File-write timing log. The log is opened only under the file-timing option, which nothing
// switches on yet; while it is closed the entries write nothing.
#include "core/timing.h"

FILE* Fic_Temps_Fichier = nullptr;

void AJOUT_NOM_FICHIER(float duration) {
    if (Fic_Temps_Fichier == nullptr) return;
    std::fprintf(Fic_Temps_Fichier, "D=%5.3f  \n", static_cast<double>(duration));
    std::fflush(Fic_Temps_Fichier);
}
