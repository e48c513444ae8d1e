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
void ARMER_COMPTEUR_MEM(int32_t ratio) {
    *COMPTEUR_MEM() = 2;
    *COMPTEUR_MEM_MAX() = ratio > 0 ? ratio : 1;
}
void INHIBER_TRIGGER(char) { NoteCall("INHIBER_TRIGGER"); }
void LANCER_XIL_FICHIER() { NoteCall("LANCER_XIL_FICHIER"); }
void ARRETER_ACQUISITION_FICHIER() {
    NoteCall("ARRETER_ACQUISITION_FICHIER");
    SAV_AcquisTrans(cAcquisTransArret);
}

uint16_t LIRE_MEMOIRE_ACQ(int64_t n) {
    if (ModeRecuperationFichierREC == 1) return RECUP_VAL_FIC(n);
    if (TabMemoireRAM == nullptr) return 0;
    if (n < 0 || n >= Total_Acquisition_IHM) n = 0;
    return TabMemoireRAM[n];
}

void SAUVEGARDE_SUIVANTE() { NoteCall("SAUVEGARDE_SUIVANTE"); }
void FORCER_DECLENCHEMENT_SAUVE() { NoteCall("FORCER_DECLENCHEMENT_SAUVE"); }

namespace {
int32_t CompteurMemInterim = 2;
int32_t CompteurMemMaxInterim = 1;
int64_t PositionXilInterim = 0;
uint16_t LigneInterim[98];
}  // namespace

int32_t* COMPTEUR_MEM() { return &CompteurMemInterim; }
int32_t* COMPTEUR_MEM_MAX() { return &CompteurMemMaxInterim; }
void ENVELOPPE_ECHANTILLON() {}
// The plain mode of the envelope: the current value of every channel.
void CALCUL_LIGNE_ACQUISE() {
    for (int c = 0; c < 98 && c < cNbTabLecEntree; ++c) LigneInterim[c] = TabLecEntree[c];
}
const uint16_t* LIGNE_ACQUISE() { return LigneInterim; }
bool ACQUISITION_AUTORISEE() { return true; }
int64_t* POSITION_XIL() { return &PositionXilInterim; }
