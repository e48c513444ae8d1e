// The event log (see fichier_log.h). Lines are appended in-process: the text never reaches a
// shell.
#include "core/fichier_log.h"

#include <cstdio>
#include <cstring>

#include "acquisition/lecdma.h"
#include "acquisition/structure_partagee.h"
#include "core/date_heure.h"
#include "platform/sysio.h"
#include "ui/contexte_ihm.h"

void AJOUT_FICHIER_LOG(const char* text) {
    FILE* f = sys_fopen(cFichierLog, "a");
    if (f == nullptr) return;
    std::fprintf(f, "%s  \n", text ? text : "");
    sys_fclose(f);
}

void AJOUT_DATE_TEMPS_COURANT() {
    tHorloge h{};
    RECUP_DATE_TEMPS_REEL(&h);
    const struct tm& t = h.tmTR;
    char texte[64];
    std::snprintf(texte, sizeof texte, " %02d/%02d/%04d %02d:%02d:%02d ", t.tm_mday, t.tm_mon + 1,
                  t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    AJOUT_FICHIER_LOG(texte);
}

void CREATE_FILE_LOG() {
    ContexteIHM.TypeIHM = cIHMMenu;
    const structure_partagee* p = Struct_part;
    char texte[64];
    AJOUT_FICHIER_LOG("====");
    const struct {
        const char* nom;
        int32_t valeur;
    } lignes[] = {
        {"Version", p ? p->Version : 0},
        {"NombreErreurConsecutive", p ? p->NombreErreurConsecutive : 0},
        {"NombreBlocFaux", p ? p->NombreBlocFaux : 0},
        {"TypeTransfert", p ? p->TypeTransfert : 0},
        {"NombreLectureBloc", p ? p->NombreLectureBloc : 0},
        {"NombreeErreurTotal", p ? p->NombreErreurTotal : 0},
    };
    for (const auto& l : lignes) {
        std::snprintf(texte, sizeof texte, "%s : %d", l.nom, static_cast<int>(l.valeur));
        AJOUT_FICHIER_LOG(texte);
    }
    Sync();
}
