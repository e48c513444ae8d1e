// Pending bodies of what a direct recording asks of the acquisition engine (see
// storage/liens_acquisition.h): the row width of the recorded set as the set-up gives it, the
// software engine, and the calls recorded.
#include "storage/liens_acquisition.h"

#include "acquisition/acquisition_vars.h"
#include "acquisition/loop_hooks.h"
#include "acquisition/mapping.h"
#include "core/config_store.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "platform/calllog.h"
#include "storage/services.h"

int MOTS_LIGNE_ENREG(tOn_Off_7381_1* set) {
    if (set == nullptr) return 1;
    if (NB_ONOFF_ENTREE(*set) == 0 && set->VarVoieSup == 0) AJOUT_ONOFF(set, 0);
    int n = NB_ONOFF_ENTREE(*set);
    if (set->VarVoieSup != 0) n += cNombreLogInt;
    return n > 0 ? n : 1;
}

char MoteurAcquisitionFichier = 0;
int64_t LongueurXilinxFichier = 0;
char MOTEUR_ACQUISITION() { return MoteurAcquisitionFichier; }
int64_t LONGUEUR_ACQUISITION_XILINX() { return LongueurXilinxFichier; }
void LANCER_XIL_FICHIER() { NoteCall("LANCER_XIL_FICHIER"); }
void ARRETER_ACQUISITION_FICHIER() {
    NoteCall("ARRETER_ACQUISITION_FICHIER");
    SAV_AcquisTrans(cAcquisTransArret);
}

void SAUVEGARDE_SUIVANTE() { NoteCall("SAUVEGARDE_SUIVANTE"); }
void FORCER_DECLENCHEMENT_SAUVE() { NoteCall("FORCER_DECLENCHEMENT_SAUVE"); }

namespace {
int64_t PositionXilInterim = 0;
}  // namespace

int64_t* POSITION_XIL() { return &PositionXilInterim; }
